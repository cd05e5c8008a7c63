#pragma once
// Case-insensitive comparison of names (set names, labels, weekday names, settings keys and
// sections, key names, command-line switches). ASCII only: 'A'..'Z' match 'a'..'z' and every
// other byte matches only itself, as strcasecmp does in the C locale. A const char* argument is
// read up to its terminating zero.
#include <cstddef>
#include <string_view>

namespace fp {

constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

constexpr bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace fp
