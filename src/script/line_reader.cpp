/*
 * Delivers the script one line at a time, either from a text file or from a run of scrambled text
 * resources. Opening picks the source and records it in fileSource; each later read follows that
 * flag and leaves its line in currentLine. All progress is kept in the engine's ScriptState, so a
 * source must be opened before lines are read. The end of the source is a true return with
 * lineAvailable false, while a false return means failure.
 */
#include "script/line_reader.h"

#include <cstring>

#include "core/engine.h"
#include "gfx/asset_directory.h"
#include "platform/files/file_io.h"
#include "platform/resources.h"
#include "script/field_readers.h"
#include "script/scramble.h"

namespace fp {

namespace {

constexpr const char kDefaultScriptName[] = "Script.txt";

// Matches anywhere in the name and is case-sensitive: "a.txt.old" counts, "A.TXT" does not.
bool ContainsTxt(const std::string& s) { return s.find(".txt") != std::string::npos; }

bool OpenFileSource(Engine& e) {
  ScriptState& st = e.script;
  std::string name;
  const std::string tail = CommandTailName(e);
  if (!st.scriptPathOverride.empty()) {
    name = st.scriptPathOverride;
  } else if (ContainsTxt(tail)) {
    name = tail;
  } else {
    // Nothing is put between the two parts, so a folder needs its own trailing separator: "day/"
    // gives "day/Script.txt", but "day" gives "dayScript.txt". An empty tail gives the plain
    // default name.
    name = tail + kDefaultScriptName;
  }
  // Only a regular file is read: a FIFO or a device under the name is refused, never waited on.
  FileOpenResult result;
  std::string reason;
  std::FILE* f = OpenRegularFileStream(name, result, reason);
  // Only a missing file falls back to the default name. A file that exists but cannot be read, or
  // an explicit override, is reported instead of being silently replaced by another script.
  if (!f && result == FileOpenResult::Missing && st.scriptPathOverride.empty()) {
    name = kDefaultScriptName;
    f = OpenRegularFileStream(name, result, reason);
  }
  st.scriptFileName = name;
  if (!f) {
    st.currentLine = name.substr(0, kMaxLineChars);
    st.showingExpansion = false;
    if (result == FileOpenResult::NotRegular) {
      SetScriptError(e, "is not a regular file!");
    } else if (result == FileOpenResult::Unreadable) {
      SetScriptError(e, ("could not be read (" + reason + ")!").c_str());
    } else {
      SetScriptError(e, "could not be opened!");
    }
    return false;
  }
  st.scriptFile = f;
  return true;
}

bool OpenBuiltInSource(Engine& e) {
  ScriptState& st = e.script;
  int32_t first = 0, count = 0;
  if (!FindAsset("_strings", first, count)) {
    SetScriptError(e, "strings could not be found!");
    return false;
  }
  st.nextResourceId = first;
  // The last id is inclusive: first 100 and count 3 give 102. A count of 0 puts it below first, so
  // the first read reports the end.
  st.lastResourceId = first + count - 1;
  st.scriptFileName.clear();
  // A new reading always starts at the first line of the first resource.
  st.resourceText.clear();
  st.readPosition = 0;
  // An invalid position makes the next GetBuiltInLine load a resource before it looks for a line.
  st.readPositionValid = false;
  return true;
}

// Reads one line of the script file, refusing one that does not fit the line buffer.
bool GetFileLine(Engine& e) {
  ScriptState& st = e.script;
  std::string& line = st.currentLine;
  line.clear();
  for (;;) {
    const int ch = std::getc(st.scriptFile);
    if (ch == EOF) {
      if (std::ferror(st.scriptFile)) {
        SetScriptError(e, "read error");
        return false;
      }
      // Nothing read before the end means there are no more lines, so a file ending in a newline
      // yields no extra empty line.
      if (line.empty()) st.lineAvailable = false;
      if (line.size() > kMaxLineChars) {
        line.resize(kMaxLineChars);
        SetScriptError(e, "line too long (more than 2046 characters)");
        return false;
      }
      return true;  // the last line has no newline
    }
    if (ch == '\n') {
      // The file is text: a carriage return before the newline is not part of the line.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // Checked again once the carriage return is gone: 2046 characters plus '\r' pass, while 2047
      // real characters get this far and fail here.
      if (line.size() > kMaxLineChars) {
        line.resize(kMaxLineChars);
        SetScriptError(e, "line too long (more than 2046 characters)");
        return false;
      }
      line.push_back('\n');
      return true;
    }
    if (line.size() >= kMaxLineChars + 1) {  // room for a carriage return before the newline
      line.resize(kMaxLineChars);
      SetScriptError(e, "line too long (more than 2046 characters)");
      return false;
    }
    line.push_back(static_cast<char>(ch));
  }
}

bool GetBuiltInLine(Engine& e) {
  ScriptState& st = e.script;
  // Loops because an empty resource leaves the position invalid; running past the last id ends the
  // source without an error.
  while (!st.readPositionValid) {
    if (st.nextResourceId > st.lastResourceId) {
      st.lineAvailable = false;
      return true;
    }
    ResourceData data;
    if (!FindResource(ResourceType::Text, st.nextResourceId, data)) {
      SetScriptError(e, "resource load error");
      return false;
    }
    const char* text = reinterpret_cast<const char*>(data.data);
    // The text may fill the resource without a closing NUL, so the search stops at the resource's
    // size.
    const std::size_t length = text ? strnlen(text, data.size) : 0;
    if (length >= kScriptResourceLimit) {
      SetScriptError(e, "resource load error");
      return false;
    }
    ++st.nextResourceId;
    st.resourceText = UnscrambleScriptText(std::string_view(text ? text : "", length));
    st.readPosition = 0;
    st.readPositionValid = !st.resourceText.empty();  // an empty resource gives no line
  }
  const std::size_t sep = st.resourceText.find(kScriptLineSeparator, st.readPosition);
  const std::size_t end = sep == std::string::npos ? st.resourceText.size() : sep;
  if (end - st.readPosition > kMaxLineChars) {
    st.currentLine = st.resourceText.substr(st.readPosition, kMaxLineChars);
    SetScriptError(e, "line too long (more than 2046 characters)");
    return false;
  }
  st.currentLine.assign(st.resourceText, st.readPosition, end - st.readPosition);
  // Gives resource lines the same ending as file lines that were closed by a newline.
  st.currentLine.push_back('\n');
  if (sep == std::string::npos) {
    // No separator is left, so this was the resource's last line and the next call loads the
    // following one. A separator at the very end still yields one empty line first.
    st.readPositionValid = false;
  } else {
    st.readPosition = sep + 1;
  }
  return true;
}

}  // namespace

std::string CommandTailName(const Engine& e) {
  if (!e.app.hasCommandTail) return std::string();
  const std::string& tail = e.app.CommandTail;
  const std::size_t start = tail.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : tail.substr(start);
}

bool OpenScriptSource(Engine& e) {
  ScriptState& st = e.script;
  // Releases a file left open by an earlier reading before its handle can be overwritten.
  CloseScriptSource(e);
  st.sourceLineNumber = 0;
  st.fileSource = e.app.ScreenFiles || !st.scriptPathOverride.empty();
  return st.fileSource ? OpenFileSource(e) : OpenBuiltInSource(e);
}

bool GetNextLine(Engine& e) {
  ScriptState& st = e.script;
  // Once the end is reached, further calls succeed and change nothing.
  if (!st.lineAvailable) return true;
  const bool ok = st.fileSource ? (st.scriptFile ? GetFileLine(e) : false) : GetBuiltInLine(e);
  // The end of the source is not counted, so the number stays at the last line; a line that fails
  // is counted, because lineAvailable is still true.
  if (st.lineAvailable) ++st.sourceLineNumber;
  st.showingExpansion = false;
  st.shownLineNumber = st.sourceLineNumber;
  st.cursor = 0;
  return ok;
}

void CloseScriptSource(Engine& e) {
  if (e.script.scriptFile) {
    std::fclose(e.script.scriptFile);
    // Cleared so that a second close does nothing and GetNextLine fails rather than reading a
    // closed stream.
    e.script.scriptFile = nullptr;
  }
}

}  // namespace fp
