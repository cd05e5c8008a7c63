#include "script/scramble.h"

namespace fp {

namespace {

// The bit mask applied to every byte that is not exempt.
constexpr unsigned char kMask = 0x15;
// Bytes stored unchanged. The set is closed under the mask, so a masked byte never lands in it.
constexpr unsigned char kExempt[] = {0xA3, 0xA3 ^ kMask, 0xA9, 0xA9 ^ kMask};
// Punctuation that reads back as a blank; the packer stores some blanks this way.
constexpr char kReplaced[] = {'`', '~'};

bool IsExempt(unsigned char c) {
  for (unsigned char x : kExempt)
    if (x == c) return true;
  return false;
}

bool IsReplaced(char c) {
  for (char x : kReplaced)
    if (x == c) return true;
  return false;
}

}  // namespace

std::size_t FindUnstorableCharacter(std::string_view plain) {
  for (std::size_t i = 0; i < plain.size(); ++i) {
    const char c = plain[i];
    if (c == '\0' || static_cast<unsigned char>(c) == kMask || c == kScriptLineSeparator ||
        IsReplaced(c))
      return i;
  }
  return std::string_view::npos;
}

std::string ScrambleScriptText(std::string_view plain) {
  std::string out;
  out.reserve(plain.size());
  std::size_t blanks = 0;
  for (char c : plain) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\r') continue;
    if (c == '\0' || u == kMask || c == kScriptLineSeparator || IsReplaced(c)) continue;
    if (c == '\n') c = kScriptLineSeparator;
    // Every second blank goes in as a replaced character, which reads back as a blank.
    if (c == ' ' && (blanks++ & 1u)) c = kReplaced[blanks & 1u];
    if (IsExempt(static_cast<unsigned char>(c))) {
      out.push_back(c);
    } else {
      out.push_back(static_cast<char>(static_cast<unsigned char>(c) ^ kMask));
    }
  }
  return out;
}

std::string UnscrambleScriptText(std::string_view scrambled) {
  std::string out;
  out.reserve(scrambled.size());
  for (char c : scrambled) {
    if (c == '\0') break;
    auto u = static_cast<unsigned char>(c);
    if (!IsExempt(u)) u ^= kMask;
    char plain = static_cast<char>(u);
    if (IsReplaced(plain)) plain = ' ';
    out.push_back(plain);
  }
  return out;
}

bool SplitScriptIntoResources(std::string_view plain, std::vector<std::string>& resources,
                              std::string& error) {
  resources.clear();
  error.clear();
  std::string current;  // plain lines of the resource being filled, joined by '\n'
  std::size_t linesInCurrent = 0;
  std::size_t lineNumber = 0;
  std::size_t pos = 0;
  auto flush = [&]() {
    resources.push_back(ScrambleScriptText(current));
    current.clear();
    linesInCurrent = 0;
  };
  while (pos < plain.size()) {
    std::size_t end = plain.find('\n', pos);
    if (end == std::string_view::npos) end = plain.size();
    std::string_view line = plain.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t bad = FindUnstorableCharacter(line);
    if (bad != std::string_view::npos) {
      error = "line " + std::to_string(lineNumber) + ", column " + std::to_string(bad + 1) +
              ": character code " + std::to_string(static_cast<unsigned char>(line[bad])) +
              " cannot be stored in the built-in script";
      return false;
    }
    if (line.size() > kScriptLineLimit) {
      error = "line " + std::to_string(lineNumber) + " is longer than " +
              std::to_string(kScriptLineLimit) + " characters";
      return false;
    }
    // The separator before this line, plus the line, must still leave the text short enough.
    const std::size_t added = (linesInCurrent == 0 ? 0 : 1) + line.size();
    if (linesInCurrent > 0 && current.size() + added >= kScriptResourceLimit) flush();
    // Empty lines are kept, so that the reader's line numbers match the source.
    if (linesInCurrent > 0) current.push_back('\n');
    current.append(line);
    ++linesInCurrent;
  }
  if (linesInCurrent > 0) flush();
  if (resources.size() > static_cast<std::size_t>(kScriptResourceCount)) {
    error = "the script needs " + std::to_string(resources.size()) +
            " resources; the built-in run has only " + std::to_string(kScriptResourceCount);
    resources.clear();
    return false;
  }
  while (resources.size() < static_cast<std::size_t>(kScriptResourceCount))
    resources.emplace_back();
  return true;
}

}  // namespace fp
