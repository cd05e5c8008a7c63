#pragma once
// Texts of the program (script, messages) are bytes of code page 1252, as the fonts draw them.
// One conversion to Unicode serves the fonts and everything that shows the texts elsewhere
// (traces, terminals).
#include <string>
#include <string_view>

namespace fp {

// Bytes 0x80 to 0x9F are the code page's own (0x80 the euro sign); the five it leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) and every other byte stand for the same code point.
char32_t Cp1252ToUnicode(unsigned char byte);
// The text in UTF-8.
std::string Cp1252ToUtf8(std::string_view text);
// Appends one code point of the Basic Multilingual Plane in UTF-8.
void AppendUtf8(std::string& out, char32_t code);

}  // namespace fp
