/*
 * Runs the script of one day, from opening its source to finishing the scene. InterpretTextFile
 * opens the source, StartReading resets the reader's state and begins the scene, and ReadLines
 * then takes line after line: the verb, a macro expansion if asked for, the attribute group, and
 * the verb's function from kVerbs. That function reads the remaining fields through the shared
 * cursor and reaches the scene through SceneDoor. A failure returns false up the chain, with the
 * reason left in the script state for FormatScriptError.
 */
#include "script/interpret.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/engine.h"
#include "core/error_report.h"
#include "script/field_readers.h"
#include "script/line_reader.h"
#include "script/scene_door.h"
#include "script/verbs.h"

namespace fp {

namespace {

struct VerbEntry {
  const char* name;
  VerbFunction run;
};

// Verbs matched by their whole lower-case token. Item verbs come last; any other verb that
// begins with "pixie" also declares a pixie.
constexpr VerbEntry kVerbs[] = {
    {"palette", VerbPalette},
    {"size", VerbSize},
    {"options", VerbOptions},
    {"splash", VerbSplash},
    {"backdrop", VerbBackdrop},
    {"window", VerbWindow},
    {"fadepat", VerbFadePat},
    {"truemask", VerbTrueMask},
    {"smallmask", VerbTrueMask},
    {"days", VerbDays},
    {"origin", VerbOrigin},
    {"viewport", VerbViewport},
    {"current", VerbCurrent},
    {"prepare", VerbPrepare},
    {"gravity", VerbGravity},
    {"msimpleends", VerbMSimpleEnds},
    {"snow", VerbSnow},
    {"day", VerbDay},
    {"date", VerbDate},
    {"data", VerbData},
    {"pixiepath", VerbPixiePath},
    {"dataset", VerbDataset},
    {"text", VerbText},
    {"sound", VerbSound},
    {"simple", VerbItem},
    {"clock", VerbItem},
    {"msimple", VerbItem},
    {"static", VerbItem},
    {"fly", VerbItem},
    {"control", VerbItem},
    {"modify", VerbItem},
};

// Whole names are tried first, so "pixiepath" reaches its own function before the prefix rule can
// claim it, while a name such as "pixie2" becomes an item. An unknown verb gives nullptr.
VerbFunction FindVerb(const std::string& verb) {
  for (const VerbEntry& v : kVerbs)
    if (verb == v.name) return v.run;
  if (verb.rfind("pixie", 0) == 0) return VerbItem;
  return nullptr;
}

// The trace has no switch of its own: one special value of the TrueSaverDelay setting turns it on.
bool DebugTraceOn(const Engine& e) { return e.app.settings.TrueSaverDelay == kDebugTraceDelay; }

// Expands the `u` line at the cursor into the macro template. Each "$" of the template takes the
// next word of the line, written over the template from the "$" on; a template reserves room for
// its words with blanks after the "$".
bool ExpandMacro(Engine& e) {
  ScriptState& st = e.script;
  const std::string& line = st.currentLine;
  std::size_t c = st.cursor;
  std::string out = st.MacroText;
  std::size_t scan = 0;
  bool substituting = true;
  while (substituting) {
    // The search resumes behind the word just written, so a "$" inside a word is not replaced in
    // turn.
    const std::size_t dollar = out.find('$', scan);
    if (dollar == std::string::npos) break;
    while (c < line.size() && (line[c] == ' ' || line[c] == '\t')) ++c;
    if (c >= line.size()) break;  // no word left: the "$" stays
    std::size_t at = dollar;
    for (;;) {
      if (c >= line.size()) {
        substituting = false;
        break;
      }
      const char ch = line[c++];
      // The newline ends the substitution; if no word stood before it, the "$" stays.
      if (ch == '\n') {
        substituting = false;
        break;
      }
      // A comma does not end a word, so one word such as "10,20" can bring several fields.
      if (ch == ' ') break;
      if (at >= kMacroBufferSize - 1) {
        SetScriptError(e, "macro expansion too long (more than 511 characters)");
        return false;
      }
      // A word that runs past the end of the template lengthens the expansion.
      if (at < out.size() && out[at] != '\n') {
        // Overwriting keeps the template's columns: "fly $    5" with the word "dog" gives "fly
        // dog  5". A word longer than its blanks runs over the text behind them.
        out[at] = ch;
      } else if (at < out.size()) {
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), ch);
      } else {
        out.push_back(ch);
      }
      ++at;
    }
    scan = at;
  }
  // ReadToken accepts the last token only with a newline after it, so the expansion must end in
  // one.
  if (out.empty() || out.back() != '\n') out.push_back('\n');
  if (out.size() > kMacroBufferSize - 1) {
    SetScriptError(e, "macro expansion too long (more than 511 characters)");
    return false;
  }
  // The expansion is shown only once it has passed the checks; after a failure the error message
  // still shows the line as written.
  st.expansion = out;
  st.showingExpansion = true;
  st.cursor = 0;
  return true;
}

// Takes the parenthesised attribute group at the cursor, if any.
bool ReadAttributes(Engine& e) {
  ScriptState& st = e.script;
  // Cleared even when the line has no group, so that an item does not inherit the letters of an
  // earlier line.
  st.Attributes.clear();
  const std::string& s = ShownLine(e);
  std::size_t& c = st.cursor;
  // ReadToken has already skipped the blanks after the verb. A "(" joined to the verb would have
  // become part of its token.
  if (c >= s.size() || s[c] != '(') return true;
  ++c;
  while (c < s.size() && s[c] != ')') {
    if (st.Attributes.size() >= kAttributesBufferSize - 1) {
      SetScriptError(e, "attribute group too long (more than 55 characters)");
      return false;
    }
    st.Attributes.push_back(s[c++]);
  }
  if (c < s.size()) ++c;  // the ")"
  while (c < s.size() && (s[c] == ' ' || s[c] == '\t')) ++c;
  return true;
}

// Reached by the "end" verb or when the lines run out. The scene is finished only if it has a
// backdrop or a nonzero size, and a prepare count.
bool EndOfScript(Engine& e) {
  ScriptState& st = e.script;
  TraceF(e, "\n     : at %ld Done script read loop", 0L);
  CloseScriptSource(e);
  if (!st.backdropTaken && (e.view.SceneWidth == 0 || e.view.SceneHeight == 0)) {
    // The fault lies in the script as a whole, so the line is cleared and the message does not
    // blame the last one read.
    st.currentLine.clear();
    st.showingExpansion = false;
    st.shownLineNumber = 0;
    SetScriptError(e, "no Backdrop or size/background specified");
    return false;
  }
  if (!st.prepareGiven) {
    st.currentLine.clear();
    st.showingExpansion = false;
    st.shownLineNumber = 0;
    SetScriptError(e, "no Prepare frame count!");
    return false;
  }
  SceneDoor(e).FinishScene();
  return true;
}

void StartReading(Engine& e, gdi::DC* dc, bool isRepeat) {
  ScriptState& st = e.script;
  st.isRepeat = isRepeat;
  // Until a day verb says otherwise, the lines apply to the current day.
  st.ActiveDaysFirst = st.ActiveDaysLast = e.view.CurrentDay;
  st.skipping = false;
  st.backdropTaken = st.prepareGiven = st.maskTaken = st.splashShown = false;
  st.datasetSlot = 0;
  st.CurrentText.clear();
  // The hands kept by the last scene's clocks would stop a new clock showing the same minute
  // (a day change at midnight) from ever drawing its hands.
  SceneDoor scene(e);
  scene.ResetClockHands();
  scene.BeginScene();
  // Must be set before the first line is read, because PickByColours chooses between "a:b" names
  // by it.
  st.colourCount = ScriptColourCount(e, dc);
  for (PlacementAxis& a : st.placement.axes) {
    a.O = 0;
    a.C = 0;
  }
  st.lineAvailable = true;
  st.showingExpansion = false;
  st.cursor = 0;
}

bool ReadLines(Engine& e, gdi::DC* dc) {
  ScriptState& st = e.script;
  SceneDoor scene(e);
  for (;;) {
    // Returns true because this is no script error: the caller must not report one. The scene is
    // not finished.
    if (e.view.ErrorStopped) return true;
    if (!GetNextLine(e)) return false;
    if (!st.lineAvailable) return EndOfScript(e);
    ++st.LineCount;
    SkipBlanks(e);
    // An empty line must be left out here, since ReadToken would fail on its newline.
    if (st.cursor < st.currentLine.size() && st.currentLine[st.cursor] == '\n') continue;
    std::string verb;
    if (!ReadToken(e, verb)) return false;
    // An empty verb comes from a line that begins with a tab or a comma.
    if (verb == "verb" || verb.empty() || verb[0] == '#') continue;
    if (DebugTraceOn(e)) TraceF(e, "     : line %2d = %s\n", st.LineCount, verb.c_str());
    // Both words are tested before the skipping flag, or "resume" could not be seen inside a
    // skipped part. Macro templates and "end" come after it and are passed over there.
    if (verb == "skip") {
      st.skipping = true;
      continue;
    }
    if (verb == "resume") {
      st.skipping = false;
      continue;
    }
    if (st.skipping) continue;
    if (verb == "m") {
      // The template is the rest of the line with its case and newline kept.
      st.MacroText.assign(st.currentLine, st.cursor, std::string::npos);
      if (st.MacroText.size() > kMacroBufferSize - 1) {
        st.MacroText.clear();
        SetScriptError(e, "macro template too long (more than 511 characters)");
        return false;
      }
      continue;
    }
    if (verb == "u") {
      if (!ExpandMacro(e)) return false;
      // The verb is now the first word of the expansion. The tests above are not repeated, so an
      // expansion cannot itself begin with "m", "u" or "skip"; "end" still works.
      if (!ReadToken(e, verb)) return false;
    }
    if (!ReadAttributes(e)) return false;
    if (verb == "end") return EndOfScript(e);
    const VerbFunction run = FindVerb(verb);
    if (!run) {
      if (DayBeforeRange(e)) continue;  // ignored unread, like an item line outside the range
      SetScriptError(e, "verb not recognised.");
      return false;
    }
    VerbCall call{e, scene, dc, verb};
    if (!run(call)) return false;
  }
}

}  // namespace

// Both ends belong to the range; when the first day lies after the last, no day is in it.
bool DayInRange(const Engine& e) {
  return e.script.ActiveDaysFirst <= e.view.CurrentDay &&
         e.view.CurrentDay <= e.script.ActiveDaysLast;
}

// Days after the range are not covered: VerbItem treats those separately, because an MSimple item
// may run on past the last day.
bool DayBeforeRange(const Engine& e) { return e.view.CurrentDay < e.script.ActiveDaysFirst; }

void BuildImagesFolder(Engine& e) {
  std::string folder;
  const std::string tail = CommandTailName(e);
  if (!tail.empty()) {
    // A tail with ".txt" names a script file, and the images lie beside it: "/a/b/day.txt" gives
    // "/a/b/images/". Without a slash the folder is relative to the working directory.
    if (tail.find(".txt") != std::string::npos) {
      const std::size_t slash = tail.find_last_of("/\\");
      folder = slash == std::string::npos ? std::string() : tail.substr(0, slash + 1);
    } else {
      folder = tail;  // expected to end with a separator
    }
  } else {
    std::error_code ec;
    // On Linux this link leads to the running program. If it cannot be read, the folder stays the
    // relative "images/".
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) folder = exe.parent_path().string() + "/";
  }
  folder += "images/";
  // An overlong name is only traced; it is still stored whole.
  if (folder.size() > kImagesFolderSize - 1) {
    TraceF(e, "\n     : images folder name longer than %d characters: %s",
           static_cast<int>(kImagesFolderSize - 1), folder.c_str());
  }
  e.script.ImagesFolder = folder;
}

bool IsItemVerb(std::string verb) {
  for (char& c : verb)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  // Comparing the function keeps this in step with kVerbs and the "pixie" prefix rule, with no
  // second list of names.
  return FindVerb(verb) == VerbItem;
}

bool InterpretTextFile(Engine& e, gdi::DC* dc, bool firstBuild) {
  if (!OpenScriptSource(e)) return false;
  StartReading(e, dc, !firstBuild);
  if (DebugTraceOn(e)) TraceF(e, "\n     : line %2d \n", e.script.LineCount);
  const bool ok = ReadLines(e, dc);
  // EndOfScript may have closed the source already, so closing must bear a second call; the other
  // ways out of ReadLines leave it to this one.
  CloseScriptSource(e);
  return ok;
}

std::string FormatScriptError(const Engine& e) {
  const ScriptState& st = e.script;
  const char* text = st.ScriptErrorTextSet ? st.ScriptErrorText.c_str() : "(missing parameter?)";
  char message[1024];
  // The message is cut at 1023 characters, so a very long line can push out the closing words.
  std::snprintf(message, sizeof message, "Error in script.txt: %s\n(%s)\nPress a Key to abort!",
                text, ShownLine(e).c_str());
  return message;
}

void ReportScriptError(Engine& e) { ShowFatal(e, FormatScriptError(e).c_str()); }

}  // namespace fp
