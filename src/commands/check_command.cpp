#include "commands/check_command.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <new>

#include "commands/explain_command.h"
#include "core/engine.h"
#include "core/error_report.h"
#include "core/time_base.h"
#include "gfx/asset_directory.h"
#include "gfx/dib.h"
#include "gfx/dib_loading.h"
#include "gfx/frame_files.h"
#include "platform/option_table.h"
#include "platform/resources.h"
#include "scene/dataset.h"
#include "scene/sprite.h"
#include "script/calendar.h"
#include "script/field_readers.h"
#include "script/interpret.h"
#include "sound/sound.h"

namespace fp {

namespace {

const char kUsage[] =
    "usage: frostpane check [SCRIPT | --files PATH] [--time HH:MM] [--days A-B]\n"
    "       frostpane check --explain LABEL_OR_LINE [SCRIPT | --files PATH] --day N --time HH:MM\n"
    "  SCRIPT        a script file; pictures come from the images/ folder beside it when there\n"
    "                is one (as the saver reads discrete files), else from the built-in ones\n"
    "  --files PATH  discrete files: PATH is a script file or a folder with Script.txt and "
    "images/\n"
    "  --time HH:MM  the time of day of the readings (default 12:00)\n"
    "  --days A-B    the days to check (required for an Absolute calendar)\n"
    "  --explain LABEL_OR_LINE\n"
    "                why the item of that label (or declared on that line of the script) does\n"
    "                or does not show on day N (--day) at HH:MM: the days it is read on, its\n"
    "                state, start, trigger and kill key, what ended its run and when, its place\n"
    "                and what covers it, from a headless run of the scene from that moment\n"
    "  --day N       the day of --explain\n"
    "With no script, the built-in script is checked. Every frame of every set a day uses is read\n"
    "and checked the way the saver loads it; each failing picture is named once with its days.\n"
    "--explain exits 0 when the item shows at that moment and 1 when it does not.\n"
    "An option's value follows it after a blank or an = sign.\n";

bool ParseTimeOption(const char* text, int32_t& hours, int32_t& minutes) {
  int h = 0, m = 0;
  char extra = 0;
  if (std::sscanf(text, "%d:%d%c", &h, &m, &extra) != 2) return false;
  if (h < 0 || h > 23 || m < 0 || m > 59) return false;
  hours = h;
  minutes = m;
  return true;
}

bool ParseDaysOption(const char* text, int32_t& first, int32_t& last) {
  long a = 0, b = 0;
  char extra = 0;
  const int n = std::sscanf(text, "%ld-%ld%c", &a, &b, &extra);
  if (n == 1) b = a;
  else if (n != 2) return false;
  if (a < 1 || b < a || b > 32000) return false;
  first = static_cast<int32_t>(a);
  last = static_cast<int32_t>(b);
  return true;
}

// The folder part of a path, with its separator; "./" for a bare name.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

// Whether the loader would take a set, checked without a display: every frame file read (or
// resource found) and its header checked the way the conversion checks it, and run-length data
// decoded, since only decoding tells whether the stream is whole.

// One frame that would not load.
struct FrameFault {
  std::string where;  // the frame file's full path, or "BMid = N" for a built-in frame
  std::string text;   // what the loader says is wrong
  int32_t frame = 0;  // 1-based frame number in the set
};

// The fault of one packed picture (a resource or the body of a file); empty when it converts.
// The engine's pending problem code is left as it was.
std::string PictureFault(Engine& e, const uint8_t* dib, std::size_t size) {
  DibLayout layout;
  const DibProblem problem = CheckDIB(dib, size, layout);
  if (problem != DibProblem::None) return DibProblemText(problem);
  if (!layout.rle) return std::string();  // uncompressed pixels of the full size cannot fail
  std::unique_ptr<uint8_t[]> out(new (std::nothrow) uint8_t[layout.decodedBytes]);
  if (!out) return "no memory to decode the picture";
  const RleResult decoding =
      DecodeRLE(dib + layout.pixelOffset, layout.pixelBytes, out.get(), layout.decodedBytes,
                static_cast<int32_t>(layout.header.biCompression), layout.width, layout.stride,
                layout.height);
  if (decoding.ok()) return std::string();
  const int32_t code = decoding.problem;
  // Recorded as a conversion would (ZVTSTRICT reports it at once); the engine's pending code is
  // kept as it was.
  const int32_t pending = e.view.tb;
  Checktb(e, code);
  e.view.tb = pending;
  char text[80];
  std::snprintf(text, sizeof text, "Bitmap run-length data broken (RLE decompressor code %d)",
                code);
  return text;
}

// The faults of a set's frames as LoadFrames would meet them (it stops at the first; this goes on
// through every frame, up to the first missing file). Discrete files: `frameCount` frames below
// the images folder; built-in pictures: the directory decides, and a set it does not hold is one
// fault with the loader's text.
std::vector<FrameFault> CheckSetFrames(Engine& e, const std::string& setName, int32_t frameCount) {
  std::vector<FrameFault> faults;
  if (e.app.ScreenFiles) {
    std::string name, path;
    FirstFrameFileName(e.script.ImagesFolder, name, setName);
    std::vector<uint8_t> packed;
    for (int32_t i = 0; i < frameCount; ++i) {
      if (i > 0) NextFrameFileName(name);
      const bool fits = FramePath(e.script.ImagesFolder, name, path);
      const char* why = nullptr;
      std::string text;
      if (!fits) {
        text = kFramePathTooLong;
      } else if (!ReadBitmapFile(path, packed, &why)) {
        text = why != nullptr ? why : "Bitmap file cannot be read";
      } else {
        text = PictureFault(e, packed.data(), packed.size());
      }
      if (!text.empty()) faults.push_back({path, text, i + 1});
      if (why == kBitmapFileMissing) break;  // the later names are not there either
    }
    return faults;
  }
  int32_t firstId = 0, count = 0;
  if (!FindAsset(setName.c_str(), firstId, count)) {
    faults.push_back({std::string(), "Unable to to get baseID for " + setName + ".", 0});
    return faults;
  }
  for (int32_t i = 0; i < count; ++i) {
    const int32_t id = firstId + i;
    ResourceData data;
    std::string text;
    if (!FindResource(ResourceType::Bitmap, id, data) || data.data == nullptr) {
      text = "Resource missing";
    } else {
      text = PictureFault(e, data.data, data.size);
    }
    if (!text.empty()) faults.push_back({"BMid = " + std::to_string(id), text, i + 1});
  }
  return faults;
}

// Where the script and the pictures come from: --files as the saver's command tail; a script
// beside an images folder is an author's scene of discrete files, read as the saver would read
// it; any other script takes the built-in pictures.
void UseSources(const CheckOptions& o, Engine& e) {
  if (!o.filesPath.empty()) {
    e.app.ScreenFiles = true;
    e.app.hasCommandTail = true;
    e.app.CommandTail = o.filesPath;
    return;
  }
  if (o.scriptPath.empty()) return;
  e.script.scriptPathOverride = o.scriptPath;
  const std::string folder = FolderOf(o.scriptPath);
  std::error_code ec;
  if (std::filesystem::is_directory(folder + "images", ec)) {
    e.app.ScreenFiles = true;
    e.app.hasCommandTail = true;
    e.app.CommandTail = folder;
  }
}

// Every set the scene just read would load: those the setup verbs loaded, the fade patterns,
// the true-saver picture, and the frames of every item that shows pictures.
std::vector<SetUse> SetsOfTheScene(Engine& e) {
  std::vector<SetUse> sets;
  auto add = [&](const std::string& name, int32_t frames) {
    if (name.empty()) return;
    for (const SetUse& u : sets)
      if (u.set == name && u.frames == frames) return;
    sets.push_back({name, frames});
  };
  for (const auto& [name, frames] : e.script.checkedSets) add(name, frames);
  add(e.script.fadePatternSetName, kFadeBrushCount);
  if (e.script.maskTaken && e.effects.star.variant == StarVariant::Picture)
    add(e.scene.SaverList.setName, e.scene.SaverList.frameCount);
  for (const Sprite* list : {&e.scene.SceneList, &e.scene.SaverList}) {
    for (const Sprite* s = list->next; s != nullptr; s = s->next) {
      // Control and modify items show nothing; a "+" name lists items, not a set.
      if (s->kind == Control || s->kind == Modify || s->setName.find('+') != std::string::npos)
        continue;
      add(s->setName, s->frameCount);
    }
  }
  return sets;
}

// One reading of the script for one day, in a fresh engine without a window.
DayCheck ReadForDay(const CheckOptions& o, int32_t day, int32_t& calendarMode) {
  auto e = std::make_unique<Engine>();
  e->app.runMode = Test;  // keeps the chosen day when the script picks its calendar
  e->app.testChoice.realTime = false;
  e->app.testChoice.hours = o.hours;
  e->app.testChoice.minutes = o.minutes;
  e->app.settings.TrueSaverEnabled = 1;
  UseSources(o, *e);
  e->script.checkOnly = true;
  e->view.CurrentDay = day;
  e->view.StartDay = day;
  BuildImagesFolder(*e);
  SelectDayAndRestartClock(*e);
  AdvanceClock(*e);

  DayCheck r;
  r.day = day;
  r.ok = InterpretTextFile(*e, nullptr, /*firstBuild=*/true);
  calendarMode = e->view.CalendarMode;
  r.file = e->script.fileSource ? e->script.scriptFileName : "builtin";
  if (r.ok) r.sets = SetsOfTheScene(*e);
  if (r.ok && o.labels) {
    for (const Sprite* s = e->scene.SceneList.next; s != nullptr; s = s->next)
      r.labels.push_back(s->label);
  }
  if (!r.ok) {
    const ScriptState& st = e->script;
    r.line = st.shownLineNumber;
    r.message = st.ScriptErrorTextSet ? st.ScriptErrorText : "(missing parameter?)";
    r.lineText = ShownLine(*e);
    while (!r.lineText.empty() && (r.lineText.back() == '\n' || r.lineText.back() == '\r'))
      r.lineText.pop_back();
  }
  ClearList(e->scene.SceneList);
  ClearList(e->scene.SaverList);
  FreeSounds(e->sound);
  ReleaseDatasets(*e);
  return r;
}

}  // namespace

std::string DayListText(const std::vector<int32_t>& days) {
  std::string out = days.size() == 1 ? "day " : "days ";
  for (std::size_t i = 0; i < days.size();) {
    std::size_t j = i;
    while (j + 1 < days.size() && days[j + 1] == days[j] + 1) ++j;
    if (i > 0) out += ", ";
    out += std::to_string(days[i]);
    if (j > i) out += "\u2013" + std::to_string(days[j]);
    i = j + 1;
  }
  return out;
}

namespace {

// Checks the frames of every set the days use, each set once, and gives every day the faults of
// its sets.
void CheckPictures(const CheckOptions& o, std::vector<DayCheck>& results) {
  // An engine set up like the readings' (mode and images folder), for the loader's checks.
  auto e = std::make_unique<Engine>();
  UseSources(o, *e);
  BuildImagesFolder(*e);
  std::map<std::string, std::vector<FrameFault>> checked;
  for (DayCheck& r : results) {
    for (const SetUse& u : r.sets) {
      // With the built-in pictures the directory decides the frames.
      const std::string key = e->app.ScreenFiles ? u.set + '\n' + std::to_string(u.frames) : u.set;
      auto it = checked.find(key);
      if (it == checked.end()) it = checked.emplace(key, CheckSetFrames(*e, u.set, u.frames)).first;
      for (const FrameFault& f : it->second)
        r.pictures.push_back({f.where, f.text, u.set, f.frame});
    }
  }
}

}  // namespace

bool CheckScriptDays(const CheckOptions& o, std::vector<DayCheck>& results, int32_t& calendarMode,
                     std::string& error) {
  results.clear();
  int32_t first = o.firstDay, last = o.lastDay;
  // The first reading tells which calendar the script chose.
  calendarMode = Season;
  DayCheck probe = ReadForDay(o, first > 0 ? first : 1, calendarMode);
  if (first == 0) {
    if (calendarMode == Absolute) {
      error = "the script counts days from 1 January 1970: give the days to check with --days A-B";
      return false;
    }
    first = 1;
    last = DayCountFor(calendarMode);
  }
  results.push_back(probe);
  for (int32_t day = first + 1; day <= last; ++day) {
    int32_t mode = calendarMode;
    results.push_back(ReadForDay(o, day, mode));
  }
  if (o.pictures) CheckPictures(o, results);
  return true;
}

int PrintCheckReport(std::ostream& out, const std::vector<DayCheck>& results) {
  // Failures that are alike (same place, text and line) are reported once with their days.
  struct Group {
    const DayCheck* sample;
    std::vector<int32_t> days;
  };
  std::vector<Group> groups;
  std::map<std::string, std::size_t> byKey;
  // Each failing picture once, with the days that use it.
  struct PictureGroup {
    const DayCheck* sample;
    const PictureFailure* failure;
    std::vector<int32_t> days;
  };
  std::vector<PictureGroup> pictures;
  std::map<std::string, std::size_t> byPicture;
  int failing = 0;
  for (const DayCheck& r : results) {
    if (!r.Failed()) continue;
    ++failing;
    for (const PictureFailure& p : r.pictures) {
      const std::string key = p.where + '\n' + p.set + '\n' + p.text;
      auto it = byPicture.find(key);
      if (it == byPicture.end()) {
        byPicture.emplace(key, pictures.size());
        pictures.push_back({&r, &p, {r.day}});
      } else if (pictures[it->second].days.back() != r.day) {
        pictures[it->second].days.push_back(r.day);
      }
    }
    if (r.ok) continue;
    const std::string key =
        r.file + '\n' + std::to_string(r.line) + '\n' + r.message + '\n' + r.lineText;
    auto it = byKey.find(key);
    if (it == byKey.end()) {
      byKey.emplace(key, groups.size());
      groups.push_back({&r, {r.day}});
    } else {
      groups[it->second].days.push_back(r.day);
    }
  }
  for (const Group& g : groups) {
    const DayCheck& r = *g.sample;
    out << r.file;
    if (r.line > 0) out << ':' << r.line;
    out << ": " << r.message << " (" << DayListText(g.days) << ")\n";
    out << "    " << r.lineText << "\n";
  }
  for (const PictureGroup& g : pictures) {
    const PictureFailure& p = *g.failure;
    // A set the built-in directory lacks has no file: it is named under the script.
    out << (p.where.empty() ? g.sample->file : p.where) << ": " << p.text << " ("
        << DayListText(g.days) << ")\n";
    if (p.frame > 0) {
      out << "    frame " << p.frame << " of set " << p.set << "\n";
    } else {
      out << "    set " << p.set << "\n";
    }
  }
  return failing;
}

int RunCheckCommand(int argc, char** argv) {
  CheckOptions o;
  int first = 1;
  if (first < argc && std::strcmp(argv[first], "check") == 0) ++first;
  bool help = false;
  std::string explain;
  int32_t day = 0;
  bool timeGiven = false;
  const LongOption options[] = {
      {"help", OptionValue::None, [&](std::string_view, std::string&) { return help = true; }, 'h'},
      {"explain", OptionValue::Required,
       [&](std::string_view v, std::string& why) {
         if (v.empty()) return (why = "--explain needs an item's label or line", false);
         return (explain = v, true);
       }},
      {"day", OptionValue::Required,
       [&](std::string_view v, std::string& why) {
         const std::string t(v);
         char* end = nullptr;
         const long d = std::strtol(t.c_str(), &end, 10);
         if (t.empty() || *end != '\0' || d < 1 || d > 32000)
           return (why = "--day wants a day number from 1 to 32000, not " + t, false);
         day = static_cast<int32_t>(d);
         return true;
       }},
      {"files", OptionValue::Required,
       [&](std::string_view v, std::string&) { return (o.filesPath = v, true); }},
      {"time", OptionValue::Required,
       [&](std::string_view v, std::string& why) {
         if (ParseTimeOption(std::string(v).c_str(), o.hours, o.minutes)) return timeGiven = true;
         return (why = "--time wants HH:MM, not " + std::string(v), false);
       }},
      {"days", OptionValue::Required,
       [&](std::string_view v, std::string& why) {
         if (ParseDaysOption(std::string(v).c_str(), o.firstDay, o.lastDay)) return true;
         return (why = "--days wants A-B with 1 <= A <= B <= 32000, not " + std::string(v), false);
       }},
  };
  OptionSyntax syntax;
  syntax.other = [&](std::string_view arg, std::string& why) {
    if (arg.size() > 1 && arg[0] == '-') return RefuseArgument(arg, why);
    if (!o.scriptPath.empty()) return (why = "more than one script given", false);
    o.scriptPath = arg;
    return true;
  };
  std::string why;
  if (!ParseOptions(argc, argv, first, options, syntax, why)) {
    std::cerr << "frostpane check: " << why << "\n" << kUsage;
    return 2;
  }
  if (help) {
    std::cout << kUsage;
    return 0;
  }
  if (!o.scriptPath.empty() && !o.filesPath.empty()) {
    std::cerr << "frostpane check: give a SCRIPT or --files PATH, not both\n" << kUsage;
    return 2;
  }
  if (!explain.empty()) {
    if (day == 0 || !timeGiven || (o.scriptPath.empty() && o.filesPath.empty())) {
      std::cerr << "frostpane check: --explain needs a script, --day and --time\n" << kUsage;
      return 2;
    }
    ExplainRequest request;
    request.item = explain;
    request.day = day;
    request.check = o;
    return RunExplain(request, std::cout, std::cerr);
  }
  if (day != 0) {
    std::cerr << "frostpane check: --day is the day of --explain\n" << kUsage;
    return 2;
  }
  std::vector<DayCheck> results;
  int32_t mode = 0;
  std::string error;
  if (!CheckScriptDays(o, results, mode, error)) {
    std::cerr << "frostpane check: " << error << "\n";
    return 2;
  }
  const int failing = PrintCheckReport(std::cout, results);
  if (failing == 0) {
    std::cout << "ok: " << results.size() << (results.size() == 1 ? " day" : " days") << " read\n";
    return 0;
  }
  return 1;
}

}  // namespace fp
