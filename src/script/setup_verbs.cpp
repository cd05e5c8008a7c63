// The verbs that set up the scene as a whole: size and colours, backdrop, window picture, fade
// patterns, splash, palette, the true-saver opening, the coordinate context, the prepare count.
#include <cstdlib>

#include "core/engine.h"
#include "effects/snow.h"
#include "effects/star.h"
#include "script/field_readers.h"
#include "script/outside.h"
#include "script/scene_door.h"
#include "script/verbs.h"

namespace fp {

namespace {

// A colour written as a C numeric literal: "0x" hexadecimal, a leading "0" octal, else decimal.
bool ParseColourLiteral(const std::string& token, uint32_t& colour) {
  // Base 0 picks the radix from the prefix: "0x10" gives 16, "010" gives 8 and "10" gives 10.
  // Parsing stops at the first character that does not fit, so a token is refused only when no
  // number can be read at its start.
  const char* begin = token.c_str();
  char* end = nullptr;
  const long long v = std::strtoll(begin, &end, 0);
  if (end == begin) return false;
  // Keeps the low 32 bits, so "-1" becomes 0xFFFFFFFF.
  colour = static_cast<uint32_t>(v);
  return true;
}

// The window position check: a position is refused when (1 if it is 0, else 0) differs from the
// sum of the axis' viewport offset and origin; without origin and viewport every non-zero
// position passes and 0 is refused.
bool WindowCoordinateValid(int32_t v, const PlacementAxis& a) {
  // The sum is taken in 64 bits, because two large 32-bit values could overflow.
  return (v == 0 ? 1 : 0) == int64_t(a.V) + int64_t(a.O);
}

// Without a colon, find answers npos and substr returns the whole token; "a:b" gives "a".
std::string SetNameBeforeColon(const std::string& token) {
  return token.substr(0, token.find(':'));
}

// The placement values wrap like the coordinate conversion (written by hand, not range-checked).
int32_t WrappedDifference(int32_t a, int32_t b) {
  // Unsigned subtraction wraps by definition, where signed overflow would be undefined: the
  // smallest int32_t minus 1 gives the largest.
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

}  // namespace

bool VerbPalette(VerbCall& c) {
  std::string name;
  if (!ReadToken(c.e, name)) return false;
  if (!c.scene.LoadPalette(c.dc, name)) return false;
  // Taken again after the load, since PickByColours chooses by this count in later lines. A failed
  // load leaves the old count in place.
  c.e.script.colourCount = ScriptColourCount(c.e, c.dc);
  return true;
}

bool VerbSize(VerbCall& c) {
  Engine& e = c.e;
  // Outside the active days the line counts as handled with its fields unread, so an earlier size
  // stays in force.
  if (!DayInRange(e)) return true;
  int32_t v = 0;
  if (!ReadInteger(e, v)) return false;
  c.scene.SetSceneWidth(v);
  if (!ReadInteger(e, v)) return false;
  c.scene.SetSceneHeight(v);
  if (MoreOnLine(e)) {
    std::string token;
    if (!ReadToken(e, token)) return false;
    // The third field switches to a plain background even when it does not parse as a number; the
    // background colour is then left as it was.
    c.scene.SetPlainBackground();
    uint32_t colour = 0;
    if (ParseColourLiteral(token, colour)) c.scene.SetBackgroundColour(colour);
  }
  return true;
}

bool VerbOptions(VerbCall& c) {
  std::string word;
  if (!ReadToken(c.e, word)) return false;
  c.scene.SetFreezeUnderStar();
  return true;
}

bool VerbSplash(VerbCall& c) {
  Engine& e = c.e;
  ScriptState& st = e.script;
  // At most one splash is shown, and none on a repeat; the rest of the line is then neither read
  // nor checked.
  if (st.isRepeat || st.splashShown) return true;
  std::string token;
  if (!ReadToken(e, token)) return false;
  const std::string name = PickByColours(e, token);
  const std::string& line = ShownLine(e);
  // The seconds are optional and recognised by a digit at the cursor. Anything else there, a minus
  // sign included, already belongs to the text.
  if (st.cursor < line.size() && line[st.cursor] >= '0' && line[st.cursor] <= '9') {
    int32_t seconds = 0;
    if (!ReadInteger(e, seconds)) return false;
    c.scene.SetSplashSeconds(e.app.runMode == Preview ? 0 : seconds);
  }
  std::string text;
  // The text is the whole rest of the line, spaces included, without its newline.
  if (st.cursor < line.size()) text = line.substr(st.cursor);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  if (!ScriptShowSplash(e, c.dc, text, name)) return false;
  st.splashShown = true;
  return true;
}

bool VerbBackdrop(VerbCall& c) {
  Engine& e = c.e;
  std::string name;
  if (!ReadToken(e, name)) return false;
  // The first backdrop that loads wins. The name is read before this test, so a later line without
  // a readable name still fails.
  if (e.script.backdropTaken) return true;
  if (!c.scene.LoadBackdrop(PickByColours(e, name), c.dc)) {
    SetScriptError(e, "invalid/No resource for Backdrop bitmap.");
    return false;
  }
  e.script.backdropTaken = true;
  return true;
}

bool VerbWindow(VerbCall& c) {
  Engine& e = c.e;
  std::string name;
  if (!ReadToken(e, name)) return false;
  // The picture is always loaded under the first name; frames already loaded are kept, so a
  // later window line moves the window but keeps its picture.
  if (!c.scene.LoadWindowPicture(PickByColours(e, name), SetNameBeforeColon(name), c.dc)) {
    SetScriptError(e, "Error in / No resource for Window bitmap.");
    return false;
  }
  // Each coordinate is stored before it is checked, so a refused value stays in the state. The
  // check uses the placement as earlier lines left it, which makes the order of origin, viewport
  // and window lines matter.
  ScriptState& st = e.script;
  if (!ReadInteger(e, st.WindowX)) return false;
  if (!WindowCoordinateValid(st.WindowX, st.placement[Axis::X])) {
    SetScriptError(e, "invalid window x coord.");
    return false;
  }
  if (!ReadInteger(e, st.WindowY)) return false;
  if (!WindowCoordinateValid(st.WindowY, st.placement[Axis::Y])) {
    SetScriptError(e, "invalid window y coord.");
    return false;
  }
  // Reached only when the picture has loaded and both coordinates have passed.
  c.scene.StartWindow();
  return true;
}

bool VerbFadePat(VerbCall& c) {
  Engine& e = c.e;
  ScriptState& st = e.script;
  std::string name;
  if (!ReadToken(e, name)) return false;
  st.fadePatternSetName = name;
  if (!ReadInteger(e, st.fadePatternWidth)) return false;
  // Only 0 is refused here; a negative size passes. The set name has already been stored by then.
  if (st.fadePatternWidth == 0) {
    SetScriptError(e, "invalid fadePattern x.");
    return false;
  }
  if (!ReadInteger(e, st.fadePatternHeight)) return false;
  if (st.fadePatternHeight == 0) {
    SetScriptError(e, "invalid fadePattern y.");
    return false;
  }
  return true;
}

bool VerbTrueMask(VerbCall& c) {
  Engine& e = c.e;
  ScriptState& st = e.script;
  if (!e.app.settings.TrueSaverEnabled || st.maskTaken) return true;
  const bool small = c.verb == "smallmask";
  // smallmask counts only in Preview and truemask only in the other run modes. The line that does
  // not apply is skipped unread and leaves maskTaken alone, so the matching one can still be
  // taken.
  if (small != (e.app.runMode == Preview)) return true;
  std::string token;
  if (!ReadToken(e, token)) return false;
  std::string name = PickByColours(e, token);
  // The last decimal digit of the delay chooses the variant or the picture set: a delay of 23
  // gives 3.
  const int32_t d = e.app.settings.TrueSaverDelay % 10;
  StarVariant variant;
  int32_t stepX = 8, stepY = 8;
  // Tested on the token as written, not on the name picked by colours. Any token with a leading
  // underscore other than "_oldstar" means the new star.
  if (!token.empty() && token[0] == '_') {
    variant = token == "_oldstar" ? StarVariant::OldStar : StarVariant::NewStar;
  } else if (d < 2 && !name.empty() && name.back() == '_') {
    // A name ending in an underscore leaves the choice to the digit: 0 is the old star, 1 the new
    // one, and 2 to 9 fall through to a picture.
    variant = d == 0 ? StarVariant::OldStar : StarVariant::NewStar;
  } else {
    variant = StarVariant::Picture;
    stepX = stepY = 4;
    // The digit replaces the underscore with a letter: with d = 3, "mask_" becomes "maskd".
    if (!name.empty() && name.back() == '_') name.back() = static_cast<char>('a' + d);
    c.scene.SetSaverFrameCount(0);
  }
  c.scene.SetSaverSetName(name);
  // Step x, step y and the gate are optional but positional, so each can be given only after the
  // one before it. Missing steps keep their defaults, 4 for a picture and 8 for a star.
  if (MoreOnLine(e)) {
    if (!ReadInteger(e, stepX)) return false;
    if (MoreOnLine(e)) {
      if (!ReadInteger(e, stepY)) return false;
      if (MoreOnLine(e)) {
        std::string gate;
        if (!ReadToken(e, gate)) return false;
        c.scene.SetStarGate(gate);
      }
    }
  }
  // The name is checked before it is used to look for frame files. Only pictures have frames to
  // count, so a star skips this.
  if (variant == StarVariant::Picture && e.app.ScreenFiles) {
    if (!ScriptSetNameValid(e, name)) return false;
    const int32_t frames = ScriptCountFrameFiles(e, name);
    c.scene.SetSaverFrameCount(frames);
    if (frames == 0) {
      SetScriptError(e, "empty sprite directory!");
      return false;
    }
  }
  // Set only after every check has passed. Both star flags false in the next call means a picture.
  st.maskTaken = true;
  c.scene.SetStar(variant == StarVariant::OldStar, variant == StarVariant::NewStar, stepX, stepY);
  return true;
}

bool VerbOrigin(VerbCall& c) {
  Engine& e = c.e;
  Placement& p = e.script.placement;
  std::string t;
  if (!ReadToken(e, t)) return false;
  // The old origin is taken off the converted value: 150 converted with an old origin of 100
  // stores 50.
  p[Axis::X].O = WrappedDifference(ConvertCoordinate(e, Axis::X, t), p[Axis::X].O);
  if (!ReadToken(e, t)) return false;
  p[Axis::Y].O = WrappedDifference(ConvertCoordinate(e, Axis::Y, t), p[Axis::Y].O);
  // Cleared only after both conversions, so x and y are converted with the current point still in
  // place.
  p[Axis::X].C = 0;
  p[Axis::Y].C = 0;
  // z and t are optional; an axis that is not given keeps its origin and current point.
  for (Axis a : {Axis::Z, Axis::T}) {
    if (!MoreOnLine(e)) break;
    if (!ReadToken(e, t)) return false;
    p[a].O = WrappedDifference(ConvertCoordinate(e, a, t), p[a].O);
    p[a].C = 0;
  }
  return true;
}

bool VerbViewport(VerbCall& c) {
  Engine& e = c.e;
  if (!DayInRange(e)) return true;
  Placement& p = e.script.placement;
  // Cleared before converting, so the old viewport cannot enter the new one. If a token cannot be
  // read, the axes not yet set stay 0.
  p[Axis::X].V = 0;
  p[Axis::Y].V = 0;
  std::string t;
  if (!ReadToken(e, t)) return false;
  p[Axis::X].V = ConvertCoordinate(e, Axis::X, t);
  if (!ReadToken(e, t)) return false;
  p[Axis::Y].V = ConvertCoordinate(e, Axis::Y, t);
  return true;
}

bool VerbCurrent(VerbCall& c) {
  Engine& e = c.e;
  Placement& p = e.script.placement;
  int index = 0;
  for (Axis a : {Axis::X, Axis::Y, Axis::Z, Axis::T}) {
    // x and y are required, z and t optional.
    if (index++ >= 2 && !MoreOnLine(e)) break;
    std::string t;
    if (!ReadToken(e, t)) return false;
    // The old current point is cleared first so that it cannot enter its own replacement. The
    // result is stored relative to the origin: 130 converted with an origin of 100 gives 30.
    p[a].C = 0;
    p[a].C = WrappedDifference(ConvertCoordinate(e, a, t), p[a].O);
  }
  return true;
}

bool VerbPrepare(VerbCall& c) {
  Engine& e = c.e;
  int32_t frames = 0;
  if (!ReadInteger(e, frames)) return false;
  // Only 0 is refused. On failure prepareGiven and the earlier count stay untouched.
  if (frames == 0) {
    SetScriptError(e, "Prepare frame count.");
    return false;
  }
  e.script.PrepareFrames = frames;
  e.script.prepareGiven = true;
  return true;
}

// Unlike the counts of the neighbouring verbs, 0 is accepted here.
bool VerbGravity(VerbCall& c) {
  int32_t gravity = 0;
  if (!ReadInteger(c.e, gravity)) return false;
  c.scene.SetGravity(gravity);
  return true;
}

bool VerbMSimpleEnds(VerbCall& c) {
  Engine& e = c.e;
  int32_t day = 0;
  if (!ReadInteger(e, day)) return false;
  // Zero is an error and leaves the stored MSimpleEnds unchanged.
  if (day == 0) {
    SetScriptError(e, "MSimpleEnds count.");
    return false;
  }
  e.script.MSimpleEnds = day;
  return true;
}

bool VerbSnow(VerbCall& c) {
  Engine& e = c.e;
  int32_t maximum = 0, start = 0, minDuration = 0, maxDuration = 0, minLapse = 0, maxLapse = 0;
  if (!ReadInteger(e, maximum)) return false;
  if (maximum == 0) {
    SetScriptError(e, "max no. of snow flakes invalid.");
    return false;
  }
  // Too many flakes is a warning: the error text is set but reading goes on with the limit.
  // Callers must therefore judge failure by the returned value, not by the text.
  if (maximum > kSnowFlakeLimit) {
    maximum = kSnowFlakeLimit;
    SetScriptError(e,
                   "Maximum available snow flakes exceeded, proceeding with less than requested.");
  }
  std::string t;
  if (!ReadToken(e, t)) return false;
  if (!ParseTime(e, t, start)) {
    SetScriptError(e, "invalid Snow start time).");
    return false;
  }
  // A negative start is relative to the scene start: -30 with a scene start of 1000 gives 1030.
  if (start < 0) start = e.view.SceneStartSeconds - start;
  struct Check {
    int32_t* value;
    const char* text;
  };
  // The table order is the order of the fields on the line. Reading stops at the first zero, with
  // that field's own message.
  const Check checks[] = {{&minDuration, "min snow duration invalid."},
                          {&maxDuration, "max snow duration invalid."},
                          {&minLapse, "min snow lapse invalid."},
                          {&maxLapse, "max snow lapse invalid."}};
  for (const Check& k : checks) {
    if (!ReadInteger(e, *k.value)) return false;
    if (*k.value == 0) {
      SetScriptError(e, k.text);
      return false;
    }
  }
  c.scene.SetSnow(maximum, start, minDuration, maxDuration, minLapse, maxLapse);
  return true;
}

}  // namespace fp
