/*
 * Lists, changes or password-protects the saver's settings from a terminal, with results returned
 * as process exit codes. RunConfigCommand strips the program and subcommand names and passes the
 * real streams to RunConfigCommandWith, which fills an Engine with the company key and the
 * settings folder before anything else. With no arguments it goes to List; otherwise the parsed
 * options choose between usage, SetPassword and Set. List and Set open the store from that Engine
 * and address the same section, so a listing shows what an earlier change wrote.
 */
#include "commands/config_command.h"

#include <termios.h>
#include <unistd.h>

#include <iostream>

#include "app/password.h"
#include "app/password_hash.h"
#include "app/settings.h"
#include "app/startup.h"
#include "core/engine.h"
#include "platform/option_table.h"
#include "platform/settings/settings_store.h"

namespace fp {

namespace {

void Usage(std::ostream& out) {
  out << "usage: frostpane config                  list the settings and where they are kept\n"
         "       frostpane config Name=Value ...  change settings\n"
         "       frostpane config --password      set the saver password\n"
         "settings:";
  for (const SettingInfo& info : kSettingsTable) out << ' ' << info.name;
  out << '\n';
}

// Turns the terminal's echo off for its lifetime.
class NoEcho {
 public:
  // m_active becomes true only when the old state was read and the quiet one was set. The
  // destructor therefore puts back only a state that was really saved, and does nothing for piped
  // input.
  explicit NoEcho(bool terminal) {
    if (!terminal || tcgetattr(STDIN_FILENO, &m_saved) != 0) return;
    termios quiet = m_saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // TCSAFLUSH also drops input typed but not yet read, so keys pressed before the prompt do not
    // become part of the password.
    m_active = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
  }
  ~NoEcho() {
    if (m_active) tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved);
  }
  NoEcho(const NoEcho&) = delete;
  NoEcho& operator=(const NoEcho&) = delete;

 private:
  termios m_saved{};
  bool m_active = false;
};

// Answers false when no line could be read, as at the end of input. An empty line is a successful
// read with empty text, which SetPassword needs to tell "remove the password" from "nothing
// given".
bool ReadSecret(std::istream& in, std::ostream& err, bool terminal, const char* prompt,
                std::string& out) {
  err << prompt << std::flush;
  NoEcho quiet(terminal);
  bool ok = static_cast<bool>(std::getline(in, out));
  // With echo off the user's Enter does not move the cursor, so the line break is written here.
  if (terminal) err << '\n';
  // getline removes only the newline; piped text with CRLF ends, "abc\r\n", would otherwise give a
  // password of four characters.
  if (!out.empty() && out.back() == '\r') out.pop_back();
  return ok;
}

int List(Engine& e, std::ostream& out) {
  SettingsStore store = OpenSettingsStore(e);
  std::string key = ProfileKeyPath(e, kConfigSection);
  std::string file, section;
  store.Locate(key, file, section);
  if (!store.Readable(key)) {
    // Not the defaults: the file is there and cannot be read.
    out << "Settings in " << file << ": unreadable\n";
    std::cerr << "frostpane config: cannot read " << store.LastError() << '\n';
    return 1;
  }
  out << "Settings in " << file << ", section [" << section << "]:\n";
  for (const SettingInfo& info : kSettingsTable) {
    // A setting with no stored value shows its default and the mark; one stored with a value equal
    // to the default shows no mark.
    std::optional<int32_t> stored = store.ReadInt(key, info.name);
    out << "  " << info.name << '=' << stored.value_or(info.defaultValue);
    if (!stored) out << "  (default)";
    out << '\n';
  }
  std::string desktopFile, desktopSection;
  store.Locate(kDesktopKey, desktopFile, desktopSection);
  // What the password does here: the saver asks for it only on a desktop that has its savers
  // check the password (the desktop's password option); no Linux desktop does.
  out << "Password: "
      << (HasStoredPassword(e) ? "set, stored as a salted hash (never the password itself)"
                               : "not set")
      << "; the desktop's password option is " << (PasswordOptionOn(e) ? "on" : "off") << " ("
      << desktopFile << ")\n"
      << "  The password is used only where the desktop's password option applies, on desktops "
         "that\n"
         "  have the saver ask for it; Linux desktops do not, so the saver ends without asking.\n"
         "  Frostpane does not lock the screen: locking belongs to the desktop's own locker.\n";
  return 0;
}

// Works in two passes: every argument is parsed first, and the store is opened only when all of
// them are good. With one valid and one bad argument the answer is 2 and the file is untouched.
int Set(Engine& e, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  struct Change {
    const SettingInfo* info;
    int32_t value;
  };
  std::vector<Change> changes;
  for (const std::string& arg : args) {
    const SettingInfo* info = nullptr;
    int32_t value = 0;
    std::string error;
    if (!ParseSettingAssignment(arg, info, value, error)) {
      err << "frostpane config: " << error << '\n';
      // The usage text, which ends with the setting names, follows only when parsing left info
      // null; otherwise the error text stands alone.
      if (info == nullptr) Usage(err);
      return 2;
    }
    changes.push_back({info, value});
  }
  // All the settings in one write of the file: all of them land or none.
  std::vector<std::pair<std::string, int32_t>> values;
  for (const Change& c : changes) values.emplace_back(c.info->name, c.value);
  SettingsStore store = OpenSettingsStore(e);
  const std::string key = ProfileKeyPath(e, kConfigSection);
  if (!store.WriteInts(key, values)) {
    std::string file, section;
    store.Locate(key, file, section);
    err << "frostpane config: could not write "
        << (store.LastError().empty() ? file : store.LastError()) << '\n';
    return 1;
  }
  // The new values are echoed only after the write succeeded, so this output can be taken as what
  // was stored.
  for (const Change& c : changes) out << c.info->name << '=' << c.value << '\n';
  return 0;
}

// Each step runs only while result is still 0, and there is no early return, so all paths reach
// the wiping at the end. A new step should keep to that pattern. An empty new password, confirmed
// by a second empty line, goes to StorePassword like any other and is reported as removed.
int SetPassword(Engine& e, std::istream& in, std::ostream& out, std::ostream& err, bool terminal) {
  std::string oldText, newText, confirm;
  int result = 0;
  if (HasStoredPassword(e)) {
    if (!ReadSecret(in, err, terminal, "Old password: ", oldText) ||
        !StoredPasswordMatches(e, oldText)) {
      err << "frostpane config: the old password is not correct\n";
      result = 1;
    }
  }
  if (result == 0 && (!ReadSecret(in, err, terminal, "New password: ", newText) ||
                      !ReadSecret(in, err, terminal, "Confirm new password: ", confirm))) {
    err << "frostpane config: no password given\n";
    result = 1;
  }
  if (result == 0 && newText != confirm) {
    err << "frostpane config: the new password and its confirmation do not match\n";
    result = 1;
  }
  if (result == 0 && !StorePassword(e, newText)) {
    err << "frostpane config: the password could not be saved\n";
    result = 1;
  }
  if (result == 0) {
    out << (newText.empty() ? "Password removed.\n" : "Password changed.\n");
  }
  WipeText(oldText);
  WipeText(newText);
  WipeText(confirm);
  return result;
}

}  // namespace

int RunConfigCommandWith(const std::vector<std::string>& args, const std::string& configRoot,
                         std::istream& in, std::ostream& out, std::ostream& err, bool terminal) {
  Engine e;
  e.app.companyKey = LoadCompanyKey();
  e.app.configRoot = configRoot;
  if (args.empty()) return List(e, out);
  bool help = false, password = false;
  std::vector<std::string> assignments;
  const LongOption options[] = {
      {"help", OptionValue::None, [&](std::string_view, std::string&) { return help = true; }, 'h'},
      {"password", OptionValue::None,
       [&](std::string_view, std::string&) { return password = true; }},
  };
  OptionSyntax syntax;
  syntax.other = [&](std::string_view arg, std::string& error) {
    // A lone "-" is not refused as an option; it goes on as an assignment and is judged by Set.
    if (arg.size() > 1 && arg[0] == '-') return RefuseArgument(arg, error);
    assignments.emplace_back(arg);
    return true;
  };
  // The views point into the strings of args, which must stay unchanged until parsing is done.
  std::vector<std::string_view> views(args.begin(), args.end());
  std::string error;
  if (!ParseOptions(views, options, syntax, error)) {
    err << "frostpane config: " << error << '\n';
    Usage(err);
    return 2;
  }
  if (help) {
    Usage(out);
    return 0;
  }
  // Help has already won over this option. A password change mixed with assignments is a usage
  // error, so neither of the two is carried out.
  if (password) {
    if (!assignments.empty()) {
      Usage(err);
      return 2;
    }
    return SetPassword(e, in, out, err, terminal);
  }
  return Set(e, assignments, out, err);
}

int RunConfigCommand(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 2; i < argc; ++i) args.emplace_back(argv[i]);
  return RunConfigCommandWith(args, {}, std::cin, std::cout, std::cerr, isatty(STDIN_FILENO) != 0);
}

}  // namespace fp
