/*
 * Parses the arguments of the idle subcommand, then does one of four things: writes the autostart
 * entry, removes it, prints the session's idle state, or waits for idleness and runs the saver as
 * a child. An afterSeconds of 0 stands for the stored setting, which works because the parser
 * refuses a typed 0. Enabling and disabling are handled before that setting is read. The launcher
 * takes a per-session lock before it opens an idle source, and holds it while it waits.
 */
#include "commands/idle_command.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/idle_launcher.h"
#include "app/settings.h"
#include "app/startup.h"
#include "core/engine.h"
#include "platform/idle/launcher_process.h"
#include "platform/idle/session_idle.h"
#include "platform/option_table.h"
#include "platform/settings/settings_store.h"

namespace fp {

namespace {

// Enabling and disabling both build their path from this name. If it changed, --disable would no
// longer find entries written under the old one.
constexpr const char* kAutostartName = "frostpane-idle.desktop";

// The 600 is plain text here, while the delay really used comes from the setting's table row, so a
// new default has to be changed in both places.
const char kIdleUsage[] =
    "usage: frostpane idle [--after SECONDS]          show the saver when the session has been "
    "idle\n"
    "       frostpane idle --status                   the idle source, the idle time, inhibited, "
    "locked\n"
    "       frostpane idle --enable [--after SECONDS] start the launcher with every session (XDG "
    "autostart)\n"
    "       frostpane idle --disable                  remove the autostart entry\n"
    "The saver (frostpane /s) starts after SECONDS idle (default: the IdleDelay setting, 600), "
    "never\n"
    "while a program inhibits it or the session is locked, and stops when the session locks.\n"
    "Idle time from org.gnome.Mutter.IdleMonitor (GNOME), org.freedesktop.ScreenSaver (KDE Plasma "
    "and\n"
    "others) or the X screen-saver extension, the first the session offers.\n";

bool ParseSeconds(const std::string& text, int32_t& value) {
  // INT32_MAX (2147483647) has ten digits, and the limit keeps v at 9999999999 or less, so the sum
  // below cannot overflow. Leading zeros count towards the ten.
  if (text.empty() || text.size() > 10) return false;
  long long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  // Zero is refused because afterSeconds uses it to mean that no --after was given.
  if (v < 1 || v > INT32_MAX) return false;
  value = static_cast<int32_t>(v);
  return true;
}

std::string ConfigRoot(const std::string& configRoot) {
  return configRoot.empty() ? SettingsStore::DefaultRoot() : configRoot;
}

// This program's own path, as the child and the autostart entry start it.
std::string ProgramPath(const char* argv0) {
  std::error_code ec;
  // The link gives an absolute path however the program was started, so the autostart entry does
  // not depend on the current folder or PATH. If it cannot be read, argv0 has to do.
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && !self.empty()) return self.string();
  return argv0;
}

// The IdleDelay setting in seconds; a stored value below 1 counts as the default.
int32_t StoredIdleDelay(std::ostream& err) {
  Engine e;
  e.app.companyKey = LoadCompanyKey();
  // The row supplies both the key and the fallback, so the name must stay in the settings table.
  const SettingInfo* info = FindSetting("IdleDelay");
  const int32_t delay = GetProfileInt(e, kConfigSection, info->name, info->defaultValue);
  if (delay >= 1) return delay;
  err << "frostpane idle: IdleDelay=" << delay << " is not a number of seconds; using "
      << info->defaultValue << '\n';
  return info->defaultValue;
}

// One launcher per session: a lock on a file in the session's runtime folder. Answers false
// when another launcher holds it. Without XDG_RUNTIME_DIR there is no guard.
bool TakeSessionLock(int& fd) {
  fd = -1;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // A relative path counts as unset, since it would name a different lock file in each working
  // folder.
  if (runtime == nullptr || *runtime != '/') return true;
  const std::string path = std::string(runtime) + "/frostpane-idle.lock";
  // O_CLOEXEC matters for the lock: flock belongs to the open file, so a child that inherited the
  // descriptor could keep it held after the launcher has gone. O_NOFOLLOW refuses a symbolic link
  // in place of the file.
  fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  // The lock is only a convenience: when the file cannot be opened the launcher still runs, with
  // fd at -1 and no guard.
  if (fd < 0) return true;
  // LOCK_NB makes a second launcher give up at once instead of waiting. The lock lasts as long as
  // fd is open, so a file left behind by an ended launcher blocks nobody.
  return flock(fd, LOCK_EX | LOCK_NB) == 0;
}

int Status(int32_t delaySeconds, bool fromSetting, std::ostream& out, std::ostream& err) {
  std::string lookedFor;
  std::unique_ptr<SessionIdle> session = OpenSessionIdle(lookedFor);
  if (!session) {
    err << "frostpane idle: this session offers no idle time. Looked for:\n" << lookedFor;
    return 1;
  }
  uint64_t idleMs = 0;
  if (!session->IdleTime(idleMs)) {
    err << "frostpane idle: " << session->SourceName() << " did not answer\n";
    return 1;
  }
  std::string inhibitedBy, lockedBy;
  const bool inhibited = session->Inhibited(&inhibitedBy);
  const bool locked = session->Locked(&lockedBy);
  // The name tells two kinds of "no" apart: an empty one means that no source could be asked, a
  // filled one names the source that said no.
  auto said = [](bool value, const std::string& by) {
    if (value) return std::string("yes (") + by + ")";
    return by.empty() ? std::string("no (nothing reports it)") : "no (asked " + by + ")";
  };
  // The idle time is cut to whole seconds, so 59999 ms prints as 59 s.
  out << "Idle source: " << session->SourceName() << '\n'
      << "Idle for: " << idleMs / 1000 << " s\n"
      << "Inhibited: " << said(inhibited, inhibitedBy) << '\n'
      << "Locked: " << said(locked, lockedBy) << '\n'
      << "The saver starts after: " << delaySeconds << " s idle"
      << (fromSetting ? " (IdleDelay)" : " (--after)") << '\n';
  return 0;
}

int Launch(int32_t delaySeconds, const std::string& program) {
  int lockFd = -1;
  if (!TakeSessionLock(lockFd)) {
    std::cerr << "frostpane idle: a launcher already runs in this session\n";
    // A launcher is already doing the job, so this counts as success.
    return 0;
  }
  std::string lookedFor;
  std::unique_ptr<SessionIdle> session = OpenSessionIdle(lookedFor);
  if (!session) {
    std::cerr << "frostpane idle: this session offers no idle time. Looked for:\n" << lookedFor;
    return 1;
  }
  std::unique_ptr<LauncherWait> wait = MakeLauncherWait();
  std::unique_ptr<ChildProcess> saver = MakeChildProcess({program, "/s"});
  // Widened before the multiplication: the largest delay, 2147483647 s, is 2147483647000 ms and
  // would overflow 32 bits.
  IdlePolicy policy(static_cast<uint64_t>(delaySeconds) * 1000);
  const int code = RunIdleLauncher(*session, policy, *saver, *wait, std::cerr);
  if (lockFd >= 0) close(lockFd);
  return code;
}

}  // namespace

bool ParseIdleOptions(const std::vector<std::string>& args, IdleOptions& options,
                      std::string& error) {
  options = IdleOptions{};
  auto flag = [](bool& target) {
    // The assignment sets the field and also yields true, which tells the option parser that the
    // argument was accepted.
    return [&target](std::string_view, std::string&) { return target = true; };
  };
  const LongOption table[] = {
      {"status", OptionValue::None, flag(options.status)},
      {"enable", OptionValue::None, flag(options.enable)},
      {"disable", OptionValue::None, flag(options.disable)},
      {"after", OptionValue::Required,
       [&](std::string_view value, std::string& why) {
         if (ParseSeconds(std::string(value), options.afterSeconds)) return true;
         why = "--after takes a whole number of seconds from 1, not \"" + std::string(value) + "\"";
         return false;
       }},
  };
  OptionSyntax syntax;
  syntax.other = RefuseArgument;
  const std::vector<std::string_view> views(args.begin(), args.end());
  if (!ParseOptions(views, table, syntax, error)) return false;
  // The flags add up as 0 or 1 each, so a sum of 2 or 3 means that conflicting actions were given.
  if (options.status + options.enable + options.disable > 1) {
    error = "--status, --enable and --disable go alone";
    return false;
  }
  if ((options.status || options.disable) && options.afterSeconds != 0) {
    error = "--after goes with the launcher or --enable";
    return false;
  }
  return true;
}

std::string AutostartEntryPath(const std::string& configRoot) {
  return ConfigRoot(configRoot) + "/autostart/" + kAutostartName;
}

std::string DesktopExecWord(const std::string& word) {
  bool plain = !word.empty();
  for (char c : word) {
    // The percent sign is listed because Exec lines use it for field codes such as %f. An empty
    // word is quoted too, or it would vanish from the line.
    if (std::strchr(" \t\n\"'\\><~|&;$*?#()`=%", c) != nullptr) plain = false;
  }
  std::string out;
  if (plain) return word;
  out += '"';
  for (char c : word) {
    // Inside quotes these take a backslash, and the entry's string escaping doubles every backslash.
    if (c == '\\') out += "\\\\\\\\";
    else if (c == '"' || c == '`' || c == '$') out += std::string("\\\\") + c;
    else if (c == '%') out += "%%";
    else out += c;
  }
  out += '"';
  return out;
}

std::string AutostartEntryText(const std::string& program, int32_t afterSeconds) {
  std::string exec = DesktopExecWord(program) + " idle";
  // With 0 the option is left out, so the launcher looks up the setting at every session start and
  // follows later changes to it.
  if (afterSeconds != 0) exec += " --after " + std::to_string(afterSeconds);
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Frostpane idle launcher\n"
         "Comment=Shows the Frostpane screen saver when the session has been idle\n"
         "Exec=" +
         exec +
         "\n"
         "Icon=frostpane\n"
         "NoDisplay=true\n"
         "X-GNOME-Autostart-enabled=true\n"
         "X-KDE-autostart-phase=2\n";
}

int EnableIdleAutostart(const std::string& configRoot, const std::string& program,
                        int32_t afterSeconds, std::ostream& out, std::ostream& err) {
  const std::filesystem::path path = AutostartEntryPath(configRoot);
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  // The text goes to a neighbour file first and is then renamed over the entry, so a failed write
  // leaves an existing entry as it was. Being in the same folder keeps the rename within one file
  // system.
  const std::filesystem::path temp = path.string() + ".new";
  {
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    file << AutostartEntryText(program, afterSeconds);
    // Closing flushes the buffer, so the test below also catches errors that show up only then,
    // such as a full disk.
    file.close();
    if (!file) {
      err << "frostpane idle: could not write " << temp.string() << '\n';
      std::filesystem::remove(temp, ec);
      return 1;
    }
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    err << "frostpane idle: could not write " << path.string() << ": " << ec.message() << '\n';
    // This reuses ec, so it must come after the message that prints the rename's error.
    std::filesystem::remove(temp, ec);
    return 1;
  }
  out << "Enabled: " << path.string() << " starts the launcher with your next session.\n"
      << "Start it now with: frostpane idle &\n";
  return 0;
}

int DisableIdleAutostart(const std::string& configRoot, std::ostream& out, std::ostream& err) {
  const std::filesystem::path path = AutostartEntryPath(configRoot);
  std::error_code ec;
  // A missing entry gives false without setting ec, so disabling twice still answers 0.
  const bool removed = std::filesystem::remove(path, ec);
  if (ec) {
    err << "frostpane idle: could not remove " << path.string() << ": " << ec.message() << '\n';
    return 1;
  }
  if (removed) out << "Disabled: removed " << path.string() << ".\n";
  else out << "Not enabled: there is no " << path.string() << ".\n";
  out << "A running launcher keeps running until the session ends; the systemd user unit is\n"
         "separate: systemctl --user disable --now frostpane-idle\n";
  return 0;
}

int RunIdleCommand(int argc, char** argv) {
  // Needs argc to be at least 2, as the program and the subcommand are skipped.
  std::vector<std::string> args(argv + 2, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kIdleUsage, stdout);
    return 0;
  }
  IdleOptions options;
  std::string error;
  if (!ParseIdleOptions(args, options, error)) {
    std::fprintf(stderr, "frostpane idle: %s\n%s", error.c_str(), kIdleUsage);
    return 2;
  }
  const std::string program = ProgramPath(argv[0]);
  if (options.enable)
    return EnableIdleAutostart({}, program, options.afterSeconds, std::cout, std::cerr);
  if (options.disable) return DisableIdleAutostart({}, std::cout, std::cerr);
  const bool fromSetting = options.afterSeconds == 0;
  const int32_t delay = fromSetting ? StoredIdleDelay(std::cerr) : options.afterSeconds;
  if (options.status) return Status(delay, fromSetting, std::cout, std::cerr);
  return Launch(delay, program);
}

}  // namespace fp
