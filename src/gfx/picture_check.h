#pragma once
// Whether the loader would take a sprite set, checked without a display: every frame file read
// (or resource found) and its header checked the way the conversion checks it, and run-length
// data decoded, since only decoding tells whether the stream is whole. The checker of scripts
// asks this for every set a day uses.
#include <cstdint>
#include <string>
#include <vector>

namespace fp {

struct Engine;

// One frame that would not load.
struct FrameFault {
  std::string where;  // the frame file's full path, or "BMid = N" for a built-in frame
  std::string text;   // what the loader says is wrong
  int32_t frame = 0;  // 1-based frame number in the set
};

// The faults of a set's frames, as LoadFrames would meet them (it stops at the first; this goes
// on through every frame, up to the first missing file). In the discrete-file mode `frameCount` frames are read from below the
// images folder; with the built-in resources the directory decides the frames, and a set that is
// not in it is one fault whose text is the loader's. `e` is only used to decode (its problem code
// is left as it was).
std::vector<FrameFault> CheckSetFrames(Engine& e, const std::string& setName, int32_t frameCount);

// The fault of one packed picture (a resource or the body of a file); empty when it converts.
std::string PictureFault(Engine& e, const uint8_t* dib, std::size_t size);

}  // namespace fp
