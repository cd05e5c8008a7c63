/*
 * Reads command-line arguments against a table of options and runs the action of each one found.
 * The argv form gathers its arguments, leaving out null pointers, and hands them to the vector
 * form, which resolves each through Match. What matches no row goes to `other`, or to
 * RefuseArgument when that is unset. Actions run while reading, so those before a refused argument
 * have already taken effect.
 */
#include "platform/option_table.h"

namespace fp {

namespace {

// The row an argument names, with the value attached after '=' if any. Answers nullptr when the
// argument is no option of the table.
const LongOption* Match(std::string_view arg, std::span<const LongOption> table, bool singleDash,
                        bool& attached, std::string_view& value, bool& oneDash) {
  attached = false;
  oneDash = false;
  std::string_view body;
  if (arg.size() > 2 && arg.substr(0, 2) == "--") {
    body = arg.substr(2);
  } else if (arg.size() > 1 && arg[0] == '-' && arg[1] != '-') {
    oneDash = true;
    // A letter alias works even without singleDash; with it, a letter that fits no alias is still
    // looked up as a name.
    if (arg.size() == 2) {
      for (const LongOption& o : table)
        if (o.letter != '\0' && o.letter == arg[1]) return &o;
    }
    if (!singleDash) return nullptr;
    body = arg.substr(1);
  } else {
    // A lone `-`, a lone `--` and the empty string end here too.
    return nullptr;
  }
  std::string_view name = body;
  const std::size_t eq = body.find('=');
  if (eq != std::string_view::npos) {
    name = body.substr(0, eq);
    value = body.substr(eq + 1);
    attached = true;
  }
  for (const LongOption& o : table)
    if (o.name == name) return &o;
  return nullptr;
}

}  // namespace

bool RefuseArgument(std::string_view arg, std::string& error) {
  if (arg.size() > 1 && arg[0] == '-') error = "unknown option " + std::string(arg);
  else error = "unexpected argument \"" + std::string(arg) + "\"";
  return false;
}

bool ParseOptions(const std::vector<std::string_view>& args, std::span<const LongOption> table,
                  const OptionSyntax& syntax, std::string& error) {
  error.clear();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    bool attached = false, oneDash = false;
    std::string_view value;
    const LongOption* o = Match(arg, table, syntax.singleDash, attached, value, oneDash);
    // The length test spares two-character aliases: a final `-d` still reports its missing value.
    if (o != nullptr && o->value == OptionValue::Required && !attached && i + 1 >= args.size() &&
        oneDash && arg.size() > 2) {
      o = nullptr;  // `-set` alone: not the option
    }
    if (o == nullptr) {
      const bool ok = syntax.other ? syntax.other(arg, error) : RefuseArgument(arg, error);
      if (!ok) return false;
      continue;
    }
    const std::string shown = "--" + std::string(o->name);
    if (o->value == OptionValue::None) {
      if (attached) return (error = shown + " takes no value", false);
      value = {};
    } else if (!attached) {
      if (i + 1 >= args.size()) return (error = shown + " needs a value", false);
      // The next argument is the value whatever it looks like: `--date --help` gives date the
      // value `--help`.
      value = args[++i];
    }
    if (o->apply && !o->apply(value, error)) return false;
  }
  return true;
}

bool ParseOptions(int argc, const char* const* argv, int first, std::span<const LongOption> table,
                  const OptionSyntax& syntax, std::string& error) {
  std::vector<std::string_view> args;
  for (int i = first; i < argc; ++i)
    if (argv[i] != nullptr) args.emplace_back(argv[i]);
  return ParseOptions(args, table, syntax, error);
}

}  // namespace fp
