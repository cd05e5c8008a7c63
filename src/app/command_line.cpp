/*
 * Turns the command line into a run mode and the values that go with it, and names the operating
 * system kind. The argument vector is joined into one text, and that text is matched against the
 * switches in a fixed order where the first match wins.
 */
#include "app/command_line.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "platform/text.h"

namespace fp {
namespace {

// Matches only the beginning, in either case and after '/' or '-', so "/dd" also counts as "/d".
bool StartsWithSwitch(const std::string& text, const char* letters) {
  return StartsWithNoCase(text, std::string("/") + letters) ||
         StartsWithNoCase(text, std::string("-") + letters);
}

// The decimal reading of a C library's atol: leading blanks, a sign, digits up to the first
// non-digit; no digits give 0. Saturates instead of overflowing.
int64_t ReadDecimal(const std::string& text, std::size_t from) {
  std::size_t i = from;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int64_t value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    // Tested before multiplying: up to this bound, ten times the value plus 9 still fits. Negating
    // the saturated value is also in range.
    if (value > (INT64_MAX - 9) / 10) {
      value = INT64_MAX;
      break;
    }
    value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

}  // namespace

// A null argument counts as empty but keeps its blank. Quoting is not restored, so an argument
// with blanks inside cannot be told from several.
std::string JoinArguments(int argc, const char* const* argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i] != nullptr ? argv[i] : "";
  }
  return text;
}

// The order of the tests carries meaning: no arguments comes first whatever the text says, and "c"
// is the one letter accepted without a switch sign.
CommandLineChoice ParseCommandLine(const std::string& text, int argumentCount,
                                   const char* secondArgument) {
  CommandLineChoice c;
  if (argumentCount <= 1) {
    c.runMode = NoSwitch;
  } else if (StartsWithSwitch(text, "c") || (!text.empty() && (text[0] == 'c' || text[0] == 'C'))) {
    // "/c:1234" as the host sends it, and anything beginning with the letter c.
    c.runMode = Configure;
  } else if (StartsWithSwitch(text, "s")) {
    c.runMode = Saver;
    c.hasCommandTail = true;
    // Only the switch is removed, so "/s abc" leaves " abc" with its blank.
    c.CommandTail = text.substr(2);
  } else if (StartsWithSwitch(text, "dd")) {
    // Tried before "/d".
    c.runMode = Test;
    c.bottomMargin = 75;
    c.hasCommandTail = true;
    c.CommandTail = text.substr(3);
  } else if (StartsWithSwitch(text, "d")) {
    c.runMode = Test;
    c.hasCommandTail = true;
    c.CommandTail = text.substr(2);
  } else if (StartsWithSwitch(text, "p") || StartsWithSwitch(text, "l")) {
    c.runMode = Preview;
    // Skips the sign, the letter and one separator: "/p:1234" and "/p 1234" both give 1234, and a
    // bare "/p" gives 0.
    int64_t parent = text.size() > 3 ? ReadDecimal(text, 3) : 0;
    c.parent = static_cast<uint64_t>(parent);
  } else if (StartsWithSwitch(text, "a")) {
    c.runMode = ChangePassword;
    if (argumentCount >= 3 && secondArgument != nullptr) {
      // A C integer literal: decimal, 0x hexadecimal or leading-0 octal.
      errno = 0;
      char* end = nullptr;
      unsigned long long v = std::strtoull(secondArgument, &end, 0);
      // No digits, or a number too large, leaves ownerGiven false. "0x1F" gives 31 and "010" gives
      // 8.
      if (end != secondArgument && errno == 0) {
        c.ownerGiven = true;
        c.owner = static_cast<uint64_t>(v);
      }
    }
  } else {
    c.runMode = NoSwitch;
  }
  return c;
}

CommandLineChoice ParseCommandLine(int argc, const char* const* argv) {
  // The third element is read only when argc says it exists.
  return ParseCommandLine(JoinArguments(argc, argv), argc, argc >= 3 ? argv[2] : nullptr);
}

// A clear top bit means the NT family; otherwise the low byte, the major version, decides:
// 0x80000004 gives Windows 95.
OsKind OsKindFromVersion(uint32_t version) {
  if ((version & 0x80000000u) == 0) return OsKind::WindowsNT;
  switch (version & 0xFFu) {
    case 4:
      return OsKind::Windows95;
    case 3:
      return OsKind::Win32s;
    default:
      return OsKind::Other;
  }
}

// Other leaves the switch and shares the final return with values outside the enumeration.
const char* OsKindName(OsKind kind) {
  switch (kind) {
    case OsKind::WindowsNT:
      return "Windows NT";
    case OsKind::Win32s:
      return "Win32s";
    case OsKind::Windows95:
      return "Windows 95";
    case OsKind::Other:
      break;
  }
  return "Unknown OS";
}

}  // namespace fp
