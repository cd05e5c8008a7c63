#pragma once
// Storage of the built-in script as a run of text resources.
//
// The built-in script is packed at build time into the text resources 4000..4089 (the `_strings`
// row of the asset directory). Each resource holds whole lines of the script, separated by one
// control character, scrambled byte by byte and ended by a zero byte. The reader undoes the
// scrambling in place and splits the text at the separator.
//
// This unit depends on nothing but the standard library: the resource packer compiles it too.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fp {

constexpr int kScriptFirstResource = 4000;
constexpr int kScriptResourceCount = 90;
// A resource's text (without its terminating zero) must be shorter than this.
constexpr std::size_t kScriptResourceLimit = 10239;
// Longest script line, without its newline.
constexpr std::size_t kScriptLineLimit = 2046;
// Separates the lines inside one (unscrambled) resource text.
constexpr char kScriptLineSeparator = '\x1e';

// Applies the scrambling to a plain script text: newlines become the separator, carriage returns
// are dropped. The text must pass FindUnstorableCharacter first; a character that cannot be
// stored is dropped.
std::string ScrambleScriptText(std::string_view plain);

// Undoes the scrambling of a resource text up to its first zero byte (or its end). The answer
// keeps the line separators; the reader splits at them.
std::string UnscrambleScriptText(std::string_view scrambled);

// Answers the offset of the first character that the storage cannot carry (a replaced punctuation
// character, the separator, the mask byte or a zero byte), or std::string_view::npos.
std::size_t FindUnstorableCharacter(std::string_view plain);

// Splits a plain script into exactly kScriptResourceCount scrambled resource texts (unused ones
// empty), whole lines per resource, each shorter than kScriptResourceLimit. Fails with a message
// (naming the line) for a character that cannot be stored, a line longer than kScriptLineLimit,
// or a script that does not fit.
bool SplitScriptIntoResources(std::string_view plain, std::vector<std::string>& resources,
                              std::string& error);

}  // namespace fp
