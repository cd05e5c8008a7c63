#pragma once
// The readers every verb shares. They work on the shown line of the reader (the current line or
// the macro expansion) at its cursor, move the cursor on, and report a failure by setting
// ScriptErrorText and answering false.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/state/script_state.h"

namespace fp {

struct Engine;

// Sets ScriptErrorText (the one slot that holds the last error text).
void SetScriptError(Engine& e, const char* text);

// The text the readers work on and its cursor.
const std::string& ShownLine(const Engine& e);
// True while the cursor is neither at the end of the shown line nor on its newline.
bool MoreOnLine(const Engine& e);
// Skips blanks (spaces only).
void SkipBlanks(Engine& e);

// The next token, lower-cased; "bad line" at the end of the line or when no newline follows.
bool ReadToken(Engine& e, std::string& token);
// The next comma-separated, possibly quoted field; may continue over line ends inside quotes.
// A field beyond the buffer also sets e.script.fieldTooLong: a failure that no verb may take for
// the end of its fields.
bool ReadField(Engine& e, std::string& text);
// Leading white space, optional sign, decimal digits; no digits give 0; never fails.
int32_t ScriptInteger(std::string_view text);
// hhmmss (1 to 6 characters, optional leading '-') into seconds.
bool ParseTime(Engine& e, std::string_view token, int32_t& seconds);
// A coordinate token on one axis of the placement: "n", "+n", "-n", "@n", optional "=" to store.
int32_t ConvertCoordinate(Engine& e, Axis axis, std::string_view token);
// "a:b" gives b on a 16-colour display and a otherwise.
std::string PickByColours(const Engine& e, std::string_view token);

// Convenience for verbs: read a required token and convert it.
bool ReadInteger(Engine& e, int32_t& value);
bool ReadCoordinate(Engine& e, Axis axis, int32_t& value);

}  // namespace fp
