#pragma once
// The long options of the command line, read from a table: every subcommand and the desktop
// options list theirs as {name, whether it takes a value, what it does}. An option with a value
// is written `--name=value` or `--name value`; one without is `--name`. Tables may allow the
// single-dash form (`-name`, as X programs write their options) and a one-letter alias (`-h`).
//
// Adding an option is one more row in the subcommand's table.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fp {

enum class OptionValue { None, Required };

struct LongOption {
  std::string_view name;  // without dashes: "date", "window-id"
  OptionValue value = OptionValue::None;
  // Receives the value ("" for an option without one); answers false with `error` set to refuse
  // it. The error is shown as it is, so it names the option itself.
  std::function<bool(std::string_view value, std::string& error)> apply;
  char letter = '\0';  // a one-letter alias (`-h`), '\0' for none
};

struct OptionSyntax {
  // `-name` is the option as well as `--name`. A single-dash form whose value is missing is not
  // taken for the option (the argument goes to `other`): `-set` alone is no setting.
  bool singleDash = false;
  // Receives every argument that is no option of the table, in order; answers
  // false with `error` set to refuse it. Without it, such an argument is refused: "unknown
  // option" when it begins with a dash, "unexpected argument" otherwise.
  std::function<bool(std::string_view arg, std::string& error)> other;
};

// Reads args (the arguments after the subcommand) against the table, calling each option's
// `apply` in the order given. Answers false with `error` on the first refusal: an unknown
// option, a missing value ("--date needs a value"), a value given to an option without one
// ("--help takes no value"), or a refusal of `apply` or `other`.
bool ParseOptions(const std::vector<std::string_view>& args, std::span<const LongOption> table,
                  const OptionSyntax& syntax, std::string& error);
// The same over an argument vector: argv[first] to argv[argc - 1].
bool ParseOptions(int argc, const char* const* argv, int first, std::span<const LongOption> table,
                  const OptionSyntax& syntax, std::string& error);

// The usual `other` of a subcommand without free arguments.
bool RefuseArgument(std::string_view arg, std::string& error);

}  // namespace fp
