#pragma once
// Animated PNG output: a clip of pictures of one size, each shown for the same time, that every
// browser plays and plain PNG readers show as its first picture. After the first, each frame
// carries only the rectangle around what changed from the one before, its unchanged pixels
// transparent, blended over the picture before (nothing disposed), so a quiet scene stays
// small.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/files/file_io.h"
#include "platform/gdi/gdi.h"

namespace fp::gdi {

class ApngWriter {
 public:
  ApngWriter() = default;
  ~ApngWriter();
  ApngWriter(const ApngWriter&) = delete;
  ApngWriter& operator=(const ApngWriter&) = delete;

  // Starts the file; every frame is shown for delayNum / delayDen seconds and the clip loops.
  bool Open(const std::string& path, int width, int height, uint16_t delayNum, uint16_t delayDen);
  // Adds a picture of the opened size (a colour picture; monochrome as black and white).
  bool AddFrame(const Bitmap& picture);
  // Writes the end and the frame count; false when anything failed or no frame was added. The
  // clip is written under a temporary name and appears under its own only when whole.
  bool Close();
  // Why the writing failed ("<path>: <reason>"), when the system gave a reason.
  const std::string& Error() const { return m_writer.Error(); }

  int FrameCount() const { return m_frames; }

 private:
  bool WriteChunk(const char type[4], const std::vector<uint8_t>& data);
  bool WriteFrameData(const std::vector<uint32_t>& rgb, const RECT& r, bool first);

  FileWriter m_writer;
  std::FILE* m_file = nullptr;  // the writer's stream while open
  long m_actlOffset = 0;
  int m_width = 0, m_height = 0;
  uint16_t m_delayNum = 1, m_delayDen = 10;
  uint32_t m_sequence = 0;
  int m_frames = 0;
  bool m_failed = false;
  std::vector<uint32_t> m_previous;  // 0x00RRGGBB, the picture after the last frame
};

}  // namespace fp::gdi
