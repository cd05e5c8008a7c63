/*
 * Explains why a scene item can or cannot be seen at a chosen day and time. RunExplain turns the
 * request into a label, reads the script for each day through CheckScriptDays to list where that
 * label occurs, then runs the engine without a display for a few seconds. A callback gathers names
 * and ids during that run and, on its last call, hands each matching sprite to Explain. Explain
 * prints state, start, ending and place, and its answer decides the exit status. Names have to be
 * gathered as the run goes, because the report also needs them for items that ended earlier.
 */
#include "commands/explain_command.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "commands/render_command.h"
#include "core/engine.h"
#include "gfx/sprite_frame.h"
#include "platform/text.h"
#include "scene/frame_access.h"
#include "scene/sprite.h"
#include "script/interpret.h"

namespace fp {
namespace {

// The label an item line declares: the verb's first field after any attribute group.
std::string LabelOnLine(const std::string& path, int line) {
  // Counts lines from 1. A file that does not open, a line past the end and a line whose first
  // word is no item verb all give an empty label, which RunExplain reports with status 2.
  std::ifstream in(path, std::ios::binary);
  std::string text;
  for (int n = 1; std::getline(in, text); ++n) {
    if (n != line) continue;
    std::istringstream fields(text);
    std::string verb, name;
    fields >> verb >> name;
    if (!IsItemVerb(verb)) return {};
    if (!name.empty() && name[0] == '(') {
      // An attribute group may contain blanks and so span several fields. For "(a b) ball:3" the
      // fields are "(a", "b)" and "ball:3": the loop stops at the one with the bracket, and the
      // next read fetches the label.
      while (name.find(')') == std::string::npos && fields >> name) {}
      fields >> name;
    }
    // Cuts at the first colon, "ball:3" giving "ball"; without a colon the whole field is the
    // label.
    return name.substr(0, name.find(':'));
  }
  return {};
}

// The script file a request reads: the script, --files naming one, or a folder's Script.txt.
std::string ScriptFileOf(const CheckOptions& o) {
  // The script path wins over --files. "scenes" and "scenes/" both give "scenes/Script.txt", and
  // an empty path gives "Script.txt" in the current folder. The suffix must follow at least one
  // other character to count as a file name.
  if (!o.scriptPath.empty()) return o.scriptPath;
  const std::string& f = o.filesPath;
  if (f.size() > 4 && EqualNoCase(std::string_view(f).substr(f.size() - 4), ".txt")) return f;
  return f.empty() || f.back() == '/' ? f + "Script.txt" : f + "/Script.txt";
}

// Hours wrap at a day's end: 90061 seconds is 25 hours, 1 minute and 1 second, and prints as
// 01:01:01.
std::string Clock(int32_t seconds) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600 % 24, seconds / 60 % 60,
                seconds % 60);
  return text;
}

const char* StateText(SpriteState s) {
  switch (s) {
    case Idle:
      return "idle (not started)";
    case Running:
      return "running";
    case Finished:
      return "finished";
    case Frozen:
      return "frozen (shown, not advancing)";
  }
  return "?";
}

const char* KindText(SpriteKind k) {
  switch (k) {
    case Plain:
      return "plain";
    case Simple:
      return "simple";
    case MSimple:
      return "msimple";
    case Static:
      return "static";
    case Pixie:
      return "fly";
    case Control:
      return "control";
    case Modify:
      return "modify";
  }
  return "?";
}

// What the run showed of an item while it still had its names (a finished item gives them up).
struct Seen {
  std::string label;
  std::string set;
};
using SeenItems = std::map<int32_t, Seen>;

// Falls back to the id, as "#12", for an item that was never seen with a label.
std::string NameOf(const SeenItems& seen, int32_t id) {
  auto it = seen.find(id);
  if (it != seen.end() && !it->second.label.empty()) return it->second.label;
  return "#" + std::to_string(id);
}

// The keys a control fires, in its order.
std::string ControlKeys(const Sprite& s) {
  // In a control these fields hold trigger keys, although in other kinds they are positions, fades
  // and counts. Zero means no key, so 5, 0, 7 gives " 5, 7"; the leading blank lets EndText append
  // the list straight to its sentence.
  std::string keys;
  for (int32_t k : {s.creatorTrigger, s.x, s.y, s.fadeIn, s.duration, s.repeatCount, s.fadeOut}) {
    if (k == 0) continue;
    keys += (keys.empty() ? " " : ", ") + std::to_string(k);
  }
  return keys;
}

// Why the item's last run ended, as the engine recorded it.
std::string EndText(const Sprite& s, const SeenItems& seen, int32_t sceneMode) {
  // Answers an empty string when no ending is recorded, and Explain then prints no line for it.
  const RunEnd& end = s.lastEnd;
  switch (end.cause) {
    case RunEndCause::None:
      return {};
    case RunEndCause::RunOver: {
      if (s.kind == Pixie) return "its flight was over";
      // The count may be negative and only its size is printed: passCount 2 with repeatCount -3
      // reads "2 passes of 3". Widening to 64 bits before the minus keeps the lowest 32-bit value
      // from overflowing.
      const int64_t n = s.repeatCount < 0 ? -int64_t(s.repeatCount) : int64_t(s.repeatCount);
      // These two values are not printed as a number of passes, so the text stays without a count.
      if (n == 0 || s.repeatCount == -32766) return "its run was over";
      return "its run was over (" + std::to_string(s.passCount) +
             (s.passCount == 1 ? " pass of " : " passes of ") + std::to_string(n) + ")";
    }
    case RunEndCause::ModeChanged:
      return "the scene mode became " + std::to_string(sceneMode) +
             ", and it takes part only in mode " + std::to_string(s.modeDigit);
    case RunEndCause::KillKey:
      // A zero in end.by stands for the scene start and not for an item, so it must not go through
      // NameOf.
      return "its kill key " + std::to_string(end.key) + " was fired by " +
             (end.by == 0 ? std::string("the scene start") : NameOf(seen, end.by));
    case RunEndCause::SetChanged:
      return "modify " + NameOf(seen, end.by) + " (key " + std::to_string(end.key) +
             ") gave it another set";
    case RunEndCause::Control:
      return "a control, it fired its keys" + ControlKeys(s);
  }
  return {};
}

// Turns scene coordinates into screen coordinates; right and bottom lie one past the last pixel. A
// 32 by 32 frame drawn at 10,20 with a scene offset of 100,0 covers 110,20 to 142,52. Both callers
// make sure that frames is not null first.
gdi::RECT RectOf(const Engine& e, const Sprite& s) {
  const int w = FrameWidth(s.frames), h = FrameHeight(s.frames);
  const int x = e.view.SceneOffsetX + s.drawX, y = e.view.SceneOffsetY + s.drawY;
  return gdi::RECT{x, y, x + w, y + h};
}

// Answers whether the item can be seen: shown, on the screen and not wholly behind a nearer one.
bool Explain(const Engine& e, const Sprite& s, const SeenItems& seen, const std::string& days,
             std::ostream& out) {
  const auto self = seen.find(s.id);
  // The sprite's own label comes first, then the one remembered from earlier in the run, then the
  // id. The set name below follows the same order but ends in an empty string, which leaves the
  // set out of the heading.
  const std::string label = !s.label.empty()     ? s.label
                            : self != seen.end() ? self->second.label
                                                 : "#" + std::to_string(s.id);
  const std::string set = !s.setName.empty()   ? s.setName
                          : self != seen.end() ? self->second.set
                                               : "";
  out << "item " << label << " (" << KindText(s.kind);
  if (s.kind != Control && s.kind != Modify && !set.empty()) out << ", set " << set;
  out << ")\n";
  out << "  " << days << "\n";
  out << "  state: " << StateText(s.state) << "\n";
  char start[64];
  // startTime is a clock time for an absolute start and a number of seconds after the scene start
  // for the relative ones, hence the different formats.
  if (s.absRel == TimingMode::Absolute) {
    std::snprintf(start, sizeof start, "at %s", Clock(s.startTime).c_str());
  } else if (s.absRel == TimingMode::Triggered) {
    std::snprintf(start, sizeof start, "when trigger key %d fires", s.triggerIndex);
  } else {
    std::snprintf(start, sizeof start, "%d s after the scene start (mode %c)", s.startTime,
                  s.absRel != TimingMode::None ? TimingLetter(s.absRel) : '?');
  }
  out << "  start: " << start << "\n";
  if (s.state == Idle && s.absRel == TimingMode::Triggered)
    out << "  waits for trigger key " << s.triggerIndex << "\n";
  if (s.killTrigger != 0) out << "  kill key: " << s.killTrigger << "\n";
  const std::string end = EndText(s, seen, e.scene.SceneMode);
  if (!end.empty()) {
    // The recorded ending can belong to a run before the present one, so the wording follows the
    // current state. A running item counts as fading out only while its fade step is not zero.
    const char* when = s.state == Finished                        ? "ended at "
                       : s.state == Frozen                        ? "held since "
                       : s.state == Running && s.fadeOutStep != 0 ? "fading out since "
                                                                  : "last run ended at ";
    out << "  " << when << Clock(s.lastEnd.clock) << ": " << end << "\n";
  }
  // Controls and modifies have no place to report and count as not seen, so a request for one of
  // them ends with status 1 even when it worked as written.
  if (s.state == Finished || s.kind == Control || s.kind == Modify) return false;
  if (s.state == Idle) {
    out << "  not shown: it has not started\n";
    return false;
  }
  if (s.frames == nullptr) {
    out << "  no pictures loaded\n";
    return false;
  }
  // From here on shown can only go from true to false; each test below adds its own line of
  // explanation.
  bool shown = s.IsVisible();
  const gdi::RECT r = RectOf(e, s);
  out << "  place: " << r.left << "," << r.top << " to " << r.right << "," << r.bottom
      << " on the screen\n";
  const gdi::RECT screen{0, 0, e.app.ScreenWidth, e.app.ScreenHeight};
  gdi::RECT onScreen{};
  if (!gdi::IntersectRect(&onScreen, &r, &screen)) {
    out << "  off screen\n";
    shown = false;
  }
  // Nearer items drawn over the whole of it.
  for (const Sprite* o = s.next; o != nullptr; o = o->next) {
    // Only items with a strictly greater zOrder can hide this one; equal depth does not count.
    if (!o->IsVisible() || o->frames == nullptr || o->zOrder <= s.zOrder) continue;
    const gdi::RECT c = RectOf(e, *o);
    // One item has to enclose the whole rectangle by itself. For an item from 10 to 42 across, a
    // cover from 0 to 50 is enough in that direction, while two covers of half the width each are
    // not.
    if (c.left <= r.left && c.top <= r.top && c.right >= r.right && c.bottom >= r.bottom) {
      out << "  behind " << (o->label.empty() ? "#" + std::to_string(o->id) : o->label)
          << " (depth " << o->zOrder << " over " << s.zOrder << ")\n";
      // The loop goes on after a hit, so all the covering items are named.
      shown = false;
    }
  }
  return shown;
}

}  // namespace

// The label list and the engine run are independent: the first tells on which days the line is
// read, the second what happened at the chosen moment. Both take the script path worked out here,
// so they speak of the same file.
int RunExplain(const ExplainRequest& request, std::ostream& out, std::ostream& err) {
  const std::string& what = request.item;
  const std::string script = ScriptFileOf(request.check);
  std::string label = what;
  if (std::all_of(what.begin(), what.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    label = LabelOnLine(script, std::atoi(what.c_str()));
    if (label.empty()) {
      err << "frostpane check: line " << what << " of " << script << " declares no item\n";
      return 2;
    }
  }

  // The days it is read on: the script read for every day of its calendar, as check reads it.
  CheckOptions readings = request.check;
  readings.scriptPath = script;  // read as the run reads it: the pictures beside the script
  readings.filesPath.clear();
  readings.pictures = false;
  readings.labels = true;
  std::vector<DayCheck> results;
  int32_t calendarMode = 0;
  std::string why;
  std::vector<int32_t> readOn;
  bool readToday = false;
  std::string days;
  if (!CheckScriptDays(readings, results, calendarMode, why)) {
    // Not being able to list the days does not end the command; the reason goes into the text and
    // the engine run still takes place.
    days = "read on: not listed (" + why + ")";
  } else {
    std::vector<int32_t> failing;
    for (const DayCheck& r : results) {
      if (!r.ok) failing.push_back(r.day);
      const bool has = std::any_of(r.labels.begin(), r.labels.end(),
                                   [&](const std::string& l) { return EqualNoCase(l, label); });
      if (!has) continue;
      readOn.push_back(r.day);
      // Kept apart from the list because the callback needs it to tell a line that was not read
      // from one that was read but left out.
      if (r.day == request.day) readToday = true;
    }
    days = readOn.empty() ? "read on no day of the calendar" : "read on " + DayListText(readOn);
    if (!failing.empty())
      days += " (the script does not read on " + DayListText(failing) + ": see frostpane check)";
  }

  RenderOptions o;
  o.mode = Test;
  o.ticks = 30;  // three seconds from the chosen time; the items are looked at after them
  o.haveSeed = true;
  o.testDay = request.day;
  o.testTime = true;
  o.testHours = request.check.hours;
  o.testMinutes = request.check.minutes;
  o.haveFiles = true;
  o.files = script;  // the command tail of a script file: its pictures are in images/ beside it
  // A finished item gives up its label: the run's items are followed by their ids, kept with
  // their names while they had them (ids are given again when a day change reads the script).
  SeenItems seen;
  std::set<int32_t> ids;
  int32_t seenDay = -1;
  bool found = false, shows = false, inspected = false;
  std::ostringstream log;
  RunRender(o, log, [&](const Engine& e, bool last) {
    // Ids gathered on another day could now belong to other items, so both collections start
    // again. The initial -1 makes the first call take this branch for any day from 0 up.
    if (e.view.CurrentDay != seenDay) {
      seenDay = e.view.CurrentDay;
      seen.clear();
      ids.clear();
    }
    for (const Sprite* s = e.scene.SceneList.next; s != nullptr; s = s->next) {
      if (s->label.empty()) continue;
      auto& known = seen[s->id];
      if (known.label.empty()) known = Seen{s->label, s->setName};
      // Several items may carry the same label; all their ids are kept, and each gets its own
      // explanation.
      if (EqualNoCase(s->label, label)) ids.insert(s->id);
    }
    if (!last) return;
    inspected = true;
    out << "day " << e.view.CurrentDay << " at " << Clock(e.view.ClockSeconds) << "\n";
    if (e.view.ErrorStopped)
      out << "the scene stopped with an error:\n" << e.view.lastFatalText << "\n";
    for (const Sprite* s = e.scene.SceneList.next; s != nullptr; s = s->next) {
      // Matches by id, since the label of an item that has ended is already empty here.
      if (ids.count(s->id) == 0) continue;
      found = true;
      // One visible item among those with the label is enough for status 0.
      if (Explain(e, *s, seen, days, out)) shows = true;
    }
    if (found) return;
    out << "no item " << label << " in the scene at this moment: ";
    if (!readToday) {
      out << "its line is not read on day " << e.view.CurrentDay << "\n  " << days << "\n";
    } else {
      out << "its line is read on day " << e.view.CurrentDay
          << ", but the reading left it out (an item whose start time had passed and whose run "
             "would be over)\n  "
          << days << "\n";
    }
  });
  // The last call never came, so nothing was explained. Only in this case is the run's log shown;
  // otherwise it is dropped.
  if (!inspected) {
    err << "frostpane check: the scene could not be run\n" << log.str();
    return 1;
  }
  return found && shows ? 0 : 1;
}

}  // namespace fp
