#include "app/hack_options.h"

#include <cstring>

#include "app/settings.h"

namespace fp {
namespace {

// "-name", "--name", and with a value attached "--name=value" (attached answers the value).
bool IsOption(std::string_view arg, std::string_view name, std::string_view* attached = nullptr) {
  std::size_t dashes = 0;
  while (dashes < arg.size() && dashes < 2 && arg[dashes] == '-') ++dashes;
  if (dashes == 0) return false;
  std::string_view body = arg.substr(dashes);
  if (body == name) return true;
  if (attached != nullptr && body.size() > name.size() && body.substr(0, name.size()) == name &&
      body[name.size()] == '=') {
    *attached = body.substr(name.size() + 1);
    return true;
  }
  return false;
}

bool ParseDecimal(std::string_view text, int64_t low, int64_t high, int64_t& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  int64_t v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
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
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    std::string_view digits = text.substr(2);
    if (digits.size() > 8) {
      // Leading zeros are harmless; more than 32 bits are not.
      std::size_t zeros = 0;
      while (zeros < digits.size() - 8 && digits[zeros] == '0') ++zeros;
      digits = digits.substr(zeros);
      if (digits.size() > 8) return false;
    }
    for (char c : digits) {
      int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (d < 0) return false;
      v = v * 16 + static_cast<uint64_t>(d);
    }
  } else {
    int64_t d = 0;
    if (text.empty() || text[0] == '-' || text[0] == '+' || !ParseDecimal(text, 0, 0xFFFFFFFFLL, d)) return false;
    v = static_cast<uint64_t>(d);
  }
  if (v == 0 || v > 0xFFFFFFFFu) return false;
  id = v;
  return true;
}

bool ParseHackOptions(int argc, const char* const* argv, const char* environmentWindow,
                      HackOptions& out, std::string& error) {
  out = HackOptions{};
  if (argc > 0 && argv[0] != nullptr) out.rest.emplace_back(argv[0]); else out.rest.emplace_back("frostpane");
  bool root = false;
  bool windowId = false;
  bool plainWindow = false;
  // A value is the attached one (--name=value) or the next argument.
  auto value = [&](int& i, std::string_view attached, bool hasAttached, const char* name,
                   std::string_view& result) {
    if (hasAttached) {
      result = attached;
      return true;
    }
    if (i + 1 >= argc || argv[i + 1] == nullptr) {
      error = std::string(name) + " needs a value";
      return false;
    }
    result = argv[++i];
    return true;
  };
  for (int i = 1; i < argc; ++i) {
    if (argv[i] == nullptr) continue;
    std::string_view arg = argv[i];
    std::string_view attached;
    if (IsOption(arg, "root")) {
      root = true;
    } else if (IsOption(arg, "window-id", &attached)) {
      std::string_view text;
      if (!value(i, attached, arg.find('=') != std::string_view::npos, "--window-id", text)) return false;
      if (!ParseWindowId(text, out.windowId)) {
        error = "--window-id needs a window id (decimal or 0x hexadecimal), not \"" + std::string(text) + "\"";
        return false;
      }
      windowId = true;
    } else if (IsOption(arg, "window")) {
      plainWindow = true;
    } else if (IsOption(arg, "scale", &attached)) {
      std::string_view text;
      if (!value(i, attached, arg.find('=') != std::string_view::npos, "--scale", text)) return false;
      int64_t n = 0;
      if (!ParseDecimal(text, 0, 8, n)) {
        error = "--scale needs a whole number from 0 (automatic) to 8, not \"" + std::string(text) + "\"";
        return false;
      }
      out.scale = static_cast<int32_t>(n);
    } else if (IsOption(arg, "fps")) {
      out.showFrameRate = true;
    } else if (IsOption(arg, "set", &attached)) {
      std::string_view text;
      if (!value(i, attached, arg.find('=') != std::string_view::npos, "--set", text)) return false;
      std::size_t eq = text.find('=');
      if (eq == std::string_view::npos || eq == 0) {
        error = "--set needs Name=Value, not \"" + std::string(text) + "\"";
        return false;
      }
      const SettingInfo* info = FindSetting(text.substr(0, eq));
      if (info == nullptr) {
        error = "--set: unknown setting \"" + std::string(text.substr(0, eq)) + "\"";
        return false;
      }
      int64_t n = 0;
      if (!ParseDecimal(text.substr(eq + 1), INT32_MIN, INT32_MAX, n)) {
        error = std::string("--set: ") + info->name + " needs an integer, not \"" + std::string(text.substr(eq + 1)) + "\"";
        return false;
      }
      out.settings.emplace_back(info->name, static_cast<int32_t>(n));
    } else {
      out.rest.emplace_back(arg);
    }
  }
  if (static_cast<int>(root) + static_cast<int>(windowId) + static_cast<int>(plainWindow) > 1) {
    error = "only one of --root, --window-id and --window can be given";
    return false;
  }
  const bool hackTarget = root || windowId || plainWindow;
  if (hackTarget && HasSwitch(out.rest)) {
    error = "\"" + out.rest[1] + "\" cannot be combined with --root, --window-id or --window";
    return false;
  }
  uint64_t environmentId = 0;
  const bool environmentUsable = environmentWindow != nullptr && ParseWindowId(environmentWindow, environmentId);
  if (windowId) {
    out.target = HackTarget::WindowId;
  } else if (plainWindow) {
    out.target = HackTarget::PlainWindow;
  } else if (environmentUsable && (root || !HasSwitch(out.rest))) {
    out.target = HackTarget::WindowId;
    out.windowId = environmentId;
    out.fromEnvironment = true;
  } else if (root) {
    out.target = HackTarget::Root;
  }
  return true;
}

}  // namespace fp
