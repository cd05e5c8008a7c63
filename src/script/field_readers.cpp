/*
 * Cuts script lines into tokens and quoted fields and converts them to integers, times and
 * placement coordinates. ReadToken and ReadField advance one shared cursor past the separators
 * that follow, so a verb must call them in the order of its fields. The converters work on text
 * already read and leave the cursor alone; of these, ParseTime is the one that can refuse its
 * input. ReadInteger and ReadCoordinate join ReadToken to a converter.
 */
#include "script/field_readers.h"

#include "core/engine.h"

namespace fp {

// A later call replaces the text, so a verb can put its own message over that of a reader. A set
// text does not by itself mean failure: VerbData goes on after the one that ends its fields.
void SetScriptError(Engine& e, const char* text) {
  e.script.ScriptErrorText = text;
  e.script.ScriptErrorTextSet = true;
}

const std::string& ShownLine(const Engine& e) {
  // The result is a reference into the reader's state; take it again after GetNextLine or a change
  // of showingExpansion.
  return e.script.showingExpansion ? e.script.expansion : e.script.currentLine;
}

static char At(const Engine& e, std::size_t i) {
  const std::string& s = ShownLine(e);
  return i < s.size() ? s[i] : '\0';
}

bool MoreOnLine(const Engine& e) {
  const std::size_t c = e.script.cursor;
  return c < ShownLine(e).size() && At(e, c) != '\n';
}

void SkipBlanks(Engine& e) {
  const std::string& s = ShownLine(e);
  while (e.script.cursor < s.size() && s[e.script.cursor] == ' ') ++e.script.cursor;
}

// The whole run of separators after the token is passed, so "a,,b" gives two tokens. A tab or
// comma at the cursor, or spaces before the newline, give an empty token and still succeed.
bool ReadToken(Engine& e, std::string& token) {
  token.clear();
  const std::string& s = ShownLine(e);
  std::size_t& c = e.script.cursor;
  if (c >= s.size() || s[c] == '\n') {
    SetScriptError(e, "bad line");
    return false;
  }
  SkipBlanks(e);
  bool endOfText = true;
  while (c < s.size()) {
    const char ch = s[c++];
    if (ch == '\t' || ch == '\n' || ch == ' ' || ch == ',') {
      endOfText = false;
      break;
    }
    // A token cannot outgrow its line; the bound only guards the copy.
    if (token.size() < kMaxTokenChars)
      token.push_back(ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch);
  }
  if (endOfText) {
    // The last token of a line counts only when a newline follows it.
    SetScriptError(e, "bad line");
    return false;
  }
  while (c < s.size() && (s[c] == ' ' || s[c] == '\t' || s[c] == '\n' || s[c] == ',')) ++c;
  return true;
}

bool GetNextLine(Engine& e);  // line_reader.cpp

// Unlike ReadToken this keeps the case of letters and the spaces inside a field, and can give
// empty fields.
bool ReadField(Engine& e, std::string& text) {
  text.clear();
  e.script.fieldTooLong = false;
  std::size_t& c = e.script.cursor;
  {
    const std::string& s = ShownLine(e);
    if (c >= s.size() || s[c] == '\n') {
      SetScriptError(e, "No more data line");
      return false;
    }
  }
  SkipBlanks(e);
  bool inQuotes = false;
  for (;;) {
    // Taken anew in each round, because a quoted field may have moved on to another line.
    const std::string& s = ShownLine(e);
    if (c >= s.size()) {
      if (!inQuotes) {
        SetScriptError(e, "unmatched \"");
        return false;
      }
      // The field can go on only if the line ended in a newline, which stays in the text as part
      // of the field.
      if (text.empty() || text.back() != '\n') {
        SetScriptError(e, "Unexpected end of line in \"s");
        return false;
      }
      // The quoted field goes on on the next line; the shown line becomes that line.
      e.script.showingExpansion = false;
      // GetNextLine can succeed without a line at the end of the script, so both results are
      // tested.
      if (!GetNextLine(e) || !e.script.lineAvailable) {
        SetScriptError(e, "Cannot extend end of line in \"s");
        return false;
      }
      c = 0;
      continue;
    }
    const char ch = s[c++];
    if (!inQuotes && (ch == '\n' || ch == '\r')) break;
    // Escapes work inside and outside quotes. They are handled before the quote and comma tests,
    // so the character after a backslash does not end the field.
    if (ch == '\\') {
      const char nextCh = c < s.size() ? s[c] : '\0';
      if (c < s.size()) ++c;
      char stored = '\\';
      if (nextCh == '\\') stored = '\\';
      else if (nextCh == 'n') stored = '\n';
      else if (nextCh == 't') stored = '\t';
      text.push_back(stored);
    } else if (!inQuotes && ch == ',') {
      break;
    } else if (ch == '"') {
      // A doubled quote inside a quoted field stands for one quote: "a""b" gives a"b.
      if (c < s.size() && s[c] == '"') {
        ++c;
        text.push_back('"');
      } else {
        inQuotes = !inQuotes;
      }
    } else {
      text.push_back(ch);
    }
    if (text.size() > kMaxTokenChars) {
      SetScriptError(e, "quoted field too long (more than 2047 characters)");
      e.script.fieldTooLong = true;
      return false;
    }
  }
  // Commas are not skipped here, so "a,,b" has an empty second field, while a comma just before
  // the newline adds none.
  const std::string& s = ShownLine(e);
  while (c < s.size() && (s[c] == ' ' || s[c] == '\t' || s[c] == '\n')) ++c;
  return true;
}

int32_t ScriptInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint32_t v = 0;  // wraps like the C library's conversion; overflow is not detected
  while (i < text.size() && text[i] >= '0' && text[i] <= '9')
    v = v * 10u + uint32_t(text[i++] - '0');
  // Negating the unsigned value avoids signed overflow for -2147483648.
  if (negative) v = 0u - v;
  return static_cast<int32_t>(v);
}

bool ParseTime(Engine& e, std::string_view token, int32_t& seconds) {
  bool negative = false;
  if (!token.empty() && token[0] == '-') {
    negative = true;
    token.remove_prefix(1);
  }
  if (token.empty() || token.size() > 6) {
    SetScriptError(e, "invalid number of characters for time.");
    return false;
  }
  // Zeros on the left let short tokens count from the seconds: "130" becomes "000130", 1 minute 30
  // seconds, so 90. The parts have no upper check: "90" is 90 seconds too.
  std::string padded(6 - token.size(), '0');
  padded.append(token);
  const int64_t hh = ScriptInteger(std::string_view(padded).substr(0, 2));
  const int64_t mm = ScriptInteger(std::string_view(padded).substr(2, 2));
  const int64_t ss = ScriptInteger(std::string_view(padded).substr(4, 2));
  int64_t t = hh * 3600 + mm * 60 + ss;
  if (negative) t = -t;
  seconds = static_cast<int32_t>(t);
  return true;
}

int32_t ConvertCoordinate(Engine& e, Axis axis, std::string_view token) {
  PlacementAxis& a = e.script.placement[axis];
  bool store = false;
  if (!token.empty() && token.back() == '=') {
    token.remove_suffix(1);
    store = true;
  }
  // Wrapping arithmetic: the values are written by hand and overflow is not checked.
  const uint32_t n = token.empty() ? 0u : uint32_t(ScriptInteger(token.substr(1)));
  uint32_t v;
  if (token.empty()) v = 0;
  else if (token[0] == '+') v = uint32_t(a.C) + n;
  else if (token[0] == '-') v = uint32_t(a.C) - n;
  else if (token[0] == '@') v = n - uint32_t(a.O);
  else v = uint32_t(ScriptInteger(token));
  // The stored value is the one before O and V are applied, so a later "+n" counts from it. With O
  // 100, C 20 and V 0, "+5=" stores 25 and gives 125; "@5" gives 5, since O cancels out.
  if (store) a.C = static_cast<int32_t>(v);
  return static_cast<int32_t>(uint32_t(a.O) + v - uint32_t(a.V));
}

std::string PickByColours(const Engine& e, std::string_view token) {
  const std::size_t colon = token.find(':');
  if (colon == std::string_view::npos) return std::string(token);
  if (e.script.colourCount == 16) return std::string(token.substr(colon + 1));
  return std::string(token.substr(0, colon));
}

// A token without digits gives 0 and still succeeds; a verb that cannot take 0 must test for it.
// On failure value is left as it was.
bool ReadInteger(Engine& e, int32_t& value) {
  std::string t;
  if (!ReadToken(e, t)) return false;
  value = ScriptInteger(t);
  return true;
}

bool ReadCoordinate(Engine& e, Axis axis, int32_t& value) {
  std::string t;
  if (!ReadToken(e, t)) return false;
  value = ConvertCoordinate(e, axis, t);
  return true;
}

}  // namespace fp
