/*
 * Sorts a command line into options for drawing in a host's window, the root window or a plain
 * window, and leftovers for the screen-saver switches. ParseHackOptions hands its option table to
 * ParseOptions, whose callbacks fill the result and set local flags; only afterwards are the
 * combinations checked and the target chosen. ParseWindowId reads ids from the command line and
 * the environment alike, and ParseDecimal serves both decimal ids and scales.
 */
#include "app/hack_options.h"

#include "app/settings.h"
#include "platform/option_table.h"

namespace fp {
namespace {

// Takes an optional sign and decimal digits only; empty text or a lone sign fails, and value is
// left untouched on failure.
bool ParseDecimal(std::string_view text, int64_t low, int64_t high, int64_t& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  int64_t v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
    // Stopping past 2^40 keeps the next v * 10 far from int64_t overflow, however long the text
    // is.
    if (v > (int64_t{1} << 40)) return false;
  }
  if (negative) v = -v;
  if (v < low || v > high) return false;
  value = v;
  return true;
}

// Does the rest of the command line carry a screen-saver switch (anything at all)?
bool HasSwitch(const std::vector<std::string>& rest) { return rest.size() > 1; }

}  // namespace

bool ParseWindowId(std::string_view text, uint64_t& id) {
  uint64_t v = 0;
  // A bare "0x" is too short for this branch and fails in the decimal one at the x.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    std::string_view digits = text.substr(2);
    if (digits.size() > 8) {
      // Leading zeros are harmless; more than 32 bits are not.
      std::size_t zeros = 0;
      while (zeros < digits.size() - 8 && digits[zeros] == '0') ++zeros;
      // At most size - 8 zeros are dropped: 0x000000002a has ten digits, loses two and keeps
      // 0000002a.
      digits = digits.substr(zeros);
      if (digits.size() > 8) return false;
    }
    for (char c : digits) {
      int d = c >= '0' && c <= '9'   ? c - '0'
              : c >= 'a' && c <= 'f' ? c - 'a' + 10
              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                     : -1;
      if (d < 0) return false;
      v = v * 16 + static_cast<uint64_t>(d);
    }
  } else {
    int64_t d = 0;
    // Signs are refused here because ParseDecimal would accept them, turning +5 into 5.
    if (text.empty() || text[0] == '-' || text[0] == '+' || !ParseDecimal(text, 0, 0xFFFFFFFFLL, d))
      return false;
    v = static_cast<uint64_t>(d);
  }
  if (v == 0 || v > 0xFFFFFFFFu) return false;
  id = v;
  return true;
}

bool ParseHackOptions(int argc, const char* const* argv, const char* environmentWindow,
                      HackOptions& out, std::string& error) {
  out = HackOptions{};
  // rest gets a first entry even without argv[0], so the first switch is at index 1, where
  // HasSwitch and the error message below expect it.
  if (argc > 0 && argv[0] != nullptr) out.rest.emplace_back(argv[0]);
  else out.rest.emplace_back("frostpane");
  bool root = false;
  bool windowId = false;
  bool plainWindow = false;
  const LongOption options[] = {
      {"root", OptionValue::None, [&](std::string_view, std::string&) { return root = true; }},
      {"window-id", OptionValue::Required,
       [&](std::string_view text, std::string& why) {
         if (ParseWindowId(text, out.windowId)) return windowId = true;
         why = "--window-id needs a window id (decimal or 0x hexadecimal), not \"" +
               std::string(text) + "\"";
         return false;
       }},
      {"window", OptionValue::None,
       [&](std::string_view, std::string&) { return plainWindow = true; }},
      {"scale", OptionValue::Required,
       [&](std::string_view text, std::string& why) {
         int64_t n = 0;
         if (text == "fit") {
           n = kScaleFill;
         } else if (!ParseDecimal(text, kScaleFill, 8, n)) {
           why =
               "--scale needs fit (or -1: fill the screen), 0 (the largest whole factor) or a "
               "factor from 1 to 8, "
               "not \"" +
               std::string(text) + "\"";
           return false;
         }
         out.scale = static_cast<int32_t>(n);
         return true;
       }},
      {"fps", OptionValue::None,
       [&](std::string_view, std::string&) { return out.showFrameRate = true; }},
      {"set", OptionValue::Required,
       [&](std::string_view text, std::string& why) {
         const SettingInfo* info = nullptr;
         int32_t value = 0;
         // The comma expression puts the option's name before the reason and still returns false.
         if (!ParseSettingAssignment(text, info, value, why)) return (why = "--set: " + why, false);
         // Repeats are kept in order, and since ApplySettingOverrides applies them one by one, the
         // last value for a name wins.
         out.settings.emplace_back(info->name, value);
         return true;
       }},
  };
  // Everything else is left for the screen-saver switches: "-sfoo" is the saver with the tail
  // "foo", "--" alone the configuration dialog.
  OptionSyntax syntax;
  syntax.singleDash = true;
  syntax.other = [&](std::string_view arg, std::string&) {
    out.rest.emplace_back(arg);
    return true;
  };
  if (!ParseOptions(argc, argv, 1, options, syntax, error)) return false;
  // A window id wins over --root: XScreenSaver's settings program adds its preview's window to
  // the command of the settings page, which already says --root.
  if (plainWindow && (root || windowId)) {
    error = "--window cannot be combined with --root or --window-id";
    return false;
  }
  const bool hackTarget = root || windowId || plainWindow;
  if (hackTarget && HasSwitch(out.rest)) {
    error = "\"" + out.rest[1] + "\" cannot be combined with --root, --window-id or --window";
    return false;
  }
  uint64_t environmentId = 0;
  // An unusable value counts as no value rather than as a usage error.
  const bool environmentUsable =
      environmentWindow != nullptr && ParseWindowId(environmentWindow, environmentId);
  if (windowId) {
    out.target = HackTarget::WindowId;
  } else if (plainWindow) {
    out.target = HackTarget::PlainWindow;
  } else if (environmentUsable && (root || !HasSwitch(out.rest))) {
    // With the variable at 0x2a and no arguments, the target is window 42; with a switch such as
    // -s it stays None. --root takes this branch too and becomes Root only without a usable
    // variable.
    out.target = HackTarget::WindowId;
    out.windowId = environmentId;
    out.fromEnvironment = true;
  } else if (root) {
    out.target = HackTarget::Root;
  }
  return true;
}

}  // namespace fp
