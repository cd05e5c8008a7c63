#include "commands/explain_command.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "commands/render_command.h"
#include "core/engine.h"
#include "gfx/sprite_frame.h"
#include "platform/headless/headless_backend.h"
#include "platform/option_table.h"
#include "platform/window/window.h"
#include "scene/frame_access.h"
#include "scene/sprite.h"

namespace fp {
namespace {

const char kUsage[] =
    "usage: frostpane check --explain LABEL_OR_LINE DIR/Script.txt --day N --time HH:MM\n"
    "  why the item of that label (or declared on that line of the script) does or does not\n"
    "  show on day N at HH:MM: its state, start, trigger, place and what covers it, from a\n"
    "  headless run of the scene on test time\n";

// The label an item line declares: the verb's first field after any attribute group.
std::string LabelOnLine(const std::string& path, int line) {
  std::ifstream in(path, std::ios::binary);
  std::string text;
  for (int n = 1; std::getline(in, text); ++n) {
    if (n != line) continue;
    std::istringstream fields(text);
    std::string verb, name;
    fields >> verb >> name;
    if (!name.empty() && name[0] == '(') {
      while (name.find(')') == std::string::npos && fields >> name) {
      }
      fields >> name;
    }
    return name.substr(0, name.find(':'));
  }
  return {};
}

const char* StateText(SpriteState s) {
  switch (s) {
    case Idle: return "idle (not started)";
    case Running: return "running";
    case Finished: return "finished";
    case Frozen: return "frozen (shown, not advancing)";
  }
  return "?";
}

gdi::RECT RectOf(const Engine& e, const Sprite& s) {
  const int w = FrameWidth(s.frames), h = FrameHeight(s.frames);
  const int x = e.view.SceneOffsetX + s.drawX, y = e.view.SceneOffsetY + s.drawY;
  return gdi::RECT{x, y, x + w, y + h};
}

// Answers whether the item can be seen: shown, on the screen and not wholly behind a nearer one.
bool Explain(const Engine& e, const Sprite& s, std::ostream& out) {
  out << "item " << (s.label.empty() ? "#" + std::to_string(s.id) : s.label) << " (set " << s.setName << ")\n";
  out << "  state: " << StateText(s.state) << "\n";
  char start[64];
  if (s.absRel == TimingMode::Absolute) {
    std::snprintf(start, sizeof start, "at %02d:%02d:%02d", s.startTime / 3600, s.startTime / 60 % 60, s.startTime % 60);
  } else if (s.absRel == TimingMode::Triggered) {
    std::snprintf(start, sizeof start, "when trigger key %d fires", s.triggerIndex);
  } else {
    std::snprintf(start, sizeof start, "%d s after the scene start (mode %c)", s.startTime,
                  s.absRel != TimingMode::None ? TimingLetter(s.absRel) : '?');
  }
  out << "  start: " << start << "\n";
  if (s.state == Idle && s.absRel == TimingMode::Triggered)
    out << "  waits for trigger key " << s.triggerIndex << "\n";
  if (s.killTrigger != 0) out << "  ended by trigger key " << s.killTrigger << "\n";
  if (s.state == Finished) {
    out << "  ended" << (s.killTrigger != 0 ? " (its kill key fired, or its run was over)" : " (its run was over)") << "\n";
  }
  if (s.frames == nullptr) {
    out << "  no pictures loaded\n";
    return false;
  }
  bool seen = s.IsVisible();
  const gdi::RECT r = RectOf(e, s);
  out << "  place: " << r.left << "," << r.top << " to " << r.right << "," << r.bottom << " on the screen\n";
  const gdi::RECT screen{0, 0, e.app.ScreenWidth, e.app.ScreenHeight};
  gdi::RECT onScreen{};
  if (!gdi::IntersectRect(&onScreen, &r, &screen)) {
    out << "  off screen\n";
    seen = false;
  }
  // Nearer items drawn over the whole of it.
  for (const Sprite* o = s.next; o != nullptr; o = o->next) {
    if (!o->IsVisible() || o->frames == nullptr || o->zOrder <= s.zOrder) continue;
    const gdi::RECT c = RectOf(e, *o);
    if (c.left <= r.left && c.top <= r.top && c.right >= r.right && c.bottom >= r.bottom) {
      out << "  behind " << (o->label.empty() ? "#" + std::to_string(o->id) : o->label) << " (depth " << o->zOrder
          << " over " << s.zOrder << ")\n";
      seen = false;
    }
  }
  return seen;
}

}  // namespace

int RunExplainCommand(int argc, char** argv, std::ostream& out) {
  std::string what, script;
  RenderOptions o;
  o.mode = Test;
  o.ticks = 30;
  o.haveSeed = true;
  bool dayGiven = false, timeGiven = false;
  const LongOption options[] = {
      {"explain", OptionValue::Required, [&](std::string_view v, std::string&) { return (what = v, true); }},
      {"day", OptionValue::Required,
       [&](std::string_view v, std::string& why) {
         const std::string t(v);
         char* end = nullptr;
         const long d = std::strtol(t.c_str(), &end, 10);
         if (t.empty() || *end != '\0' || d < 1 || d > 32000) return (why = "bad --day \"" + t + "\"", false);
         o.testDay = static_cast<int32_t>(d);
         return dayGiven = true;
       }},
      {"time", OptionValue::Required,
       [&](std::string_view v, std::string& why) {
         const std::string t(v);
         int h = 0, m = 0;
         char tail = 0;
         if (std::sscanf(t.c_str(), "%d:%d%c", &h, &m, &tail) != 2 || h < 0 || h > 23 || m < 0 || m > 59)
           return (why = "bad --time \"" + t + "\" (HH:MM)", false);
         o.testTime = true;
         o.testHours = h;
         o.testMinutes = m;
         return timeGiven = true;
       }},
  };
  OptionSyntax syntax;
  syntax.other = [&](std::string_view arg, std::string& why) {
    if (arg.size() > 1 && arg[0] == '-') return RefuseArgument(arg, why);
    if (!script.empty()) return (why = "more than one script given", false);
    script = arg;
    return true;
  };
  std::string why;
  if (!ParseOptions(argc, argv, 2, options, syntax, why) || what.empty() || script.empty() || !dayGiven || !timeGiven) {
    std::cerr << "frostpane check: " << (why.empty() ? "--explain needs an item, a script, --day and --time" : why)
              << "\n" << kUsage;
    return 2;
  }
  std::string label = what;
  if (!what.empty() && std::all_of(what.begin(), what.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    label = LabelOnLine(script, std::atoi(what.c_str()));
    if (label.empty()) {
      std::cerr << "frostpane check: line " << what << " of " << script << " declares no item\n";
      return 2;
    }
  }
  o.haveFiles = true;
  o.files = script;
  // The scene runs three seconds from the chosen time; the items are looked at after it.
  bool found = false, shows = false;
  std::ostringstream log;
  bool inspected = false;
  RunRender(o, log, [&](const Engine& e) {
    inspected = true;
    out << "day " << e.view.CurrentDay << " at ";
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", e.view.ClockSeconds / 3600 % 24, e.view.ClockSeconds / 60 % 60,
                  e.view.ClockSeconds % 60);
    out << clock << "\n";
    if (e.view.ErrorStopped) out << "the scene stopped with an error:\n" << e.view.lastFatalText << "\n";
    for (const Sprite* s = e.scene.SceneList.next; s != nullptr; s = s->next) {
      if (s->label != label) continue;
      found = true;
      if (Explain(e, *s, out)) shows = true;
    }
    if (!found) {
      out << "no item " << label << " in the scene at this moment: its line is not read on day " << e.view.CurrentDay
          << " (its day range), or it has ended and left the scene\n";
    }
  });
  if (!inspected) {
    std::cerr << "frostpane check: the scene could not be run\n" << log.str();
    return 1;
  }
  return found && shows ? 0 : 1;
}

}  // namespace fp
