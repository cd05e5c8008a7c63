// The script reader (every day of the calendar, as `check` reads, pictures not decoded) and a whole
// discrete-file scene (a script and its frames, read and run for a few ticks headless).
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "commands/check_command.h"
#include "commands/render_command.h"
#include "fuzz_targets.h"

namespace fp::fuzz {

int FuzzScript(const uint8_t* data, std::size_t size) {
  const std::string path = ScratchFolder() + "/script.txt";
  PutFile(path, data, size);
  CheckOptions o;
  o.scriptPath = path;
  o.pictures = false;  // the built-in pictures are the same for every input
  std::vector<DayCheck> results;
  int32_t calendarMode = 0;
  std::string error;
  if (!CheckScriptDays(o, results, calendarMode, error)) return 0;
  std::ostringstream report;
  PrintCheckReport(report, results);
  return 0;
}

// The input: the script, then frames of the set "f" (images/f/f1.bmp, f2.bmp, ...) and last the
// wave "w.wav", each part after a line "#frame" (or "#wave").
int FuzzScene(const uint8_t* data, std::size_t size) {
  const std::string folder = ScratchFolder() + "/scene";
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  std::vector<bool> waves;
  for (;;) {
    const std::size_t frame = input.find("\n#frame\n", start);
    const std::size_t wave = input.find("\n#wave\n", start);
    const std::size_t next = std::min(frame, wave);
    parts.push_back(input.substr(
        start, next == std::string_view::npos ? std::string_view::npos : next - start));
    if (next == std::string_view::npos || parts.size() > 8) break;
    waves.push_back(next == wave);
    start = next + (next == wave ? 7 : 8);
  }
  auto put = [&](const std::string& path, std::string_view bytes) {
    PutFile(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  };
  put(folder + "/Script.txt", parts[0]);
  int frames = 0;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    if (waves[i - 1]) {
      put(folder + "/images/wav/w.wav", parts[i]);
    } else {
      ++frames;
      put(folder + "/images/f/f" + std::to_string(frames) + ".bmp", parts[i]);
    }
  }
  RenderOptions o;
  o.haveFiles = true;
  o.files = folder + "/";
  o.screenWidth = 200;
  o.screenHeight = 150;
  o.haveSeed = true;
  o.seed = 1;
  o.ticks = 4;
  o.settings.push_back({"SoundEnabled", 1});
  std::ostringstream log;
  RunRender(o, log);
  return 0;
}

}  // namespace fp::fuzz
