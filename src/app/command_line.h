#pragma once
// The screen-saver switches: which run mode a command line selects, with its command tail,
// bottom margin, preview parent and password owner.
#include <cstdint>
#include <string>

#include "core/app_state.h"

namespace fp {

struct CommandLineChoice {
  RunMode runMode = NoSwitch;
  bool hasCommandTail = false;
  std::string CommandTail;   // the text after /s, /d or /dd, unchanged
  int32_t bottomMargin = 0;  // 75 after /dd
  uint64_t parent = 0;       // /p, /l: the parent window (0: none)
  bool ownerGiven = false;   // /a: a second argument could be read as a number
  uint64_t owner = 0;        // /a: that number
};

// text is the command line after the program's own name; argumentCount counts the program too
// (1: no arguments at all). secondArgument is the third element of the argument vector, or
// nullptr.
CommandLineChoice ParseCommandLine(const std::string& text, int argumentCount,
                                   const char* secondArgument);
// The same from the argument vector: the arguments after the program's name joined by blanks.
CommandLineChoice ParseCommandLine(int argc, const char* const* argv);
// The arguments after the program's name joined by single blanks.
std::string JoinArguments(int argc, const char* const* argv);

// The OS kind from the platform's version number, and its display name.
OsKind OsKindFromVersion(uint32_t version);
const char* OsKindName(OsKind kind);

}  // namespace fp
