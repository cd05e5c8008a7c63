#pragma once
// Shared helpers of the graphics-asset tests: an engine on a chosen display kind with a
// controllable environment and captured reports, and builders of packed bitmaps and files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/engine.h"
#include "platform/gdi/gdi.h"

namespace fp::test {

// The display a test converts for: a device of the kind, made the default, and a window-style
// context over a screen picture.
class Display {
 public:
  explicit Display(gdi::DeviceKind kind = gdi::DeviceKind::TrueColour)
      : m_device(std::make_unique<gdi::Device>(kind)),
        m_scoped(std::make_unique<gdi::ScopedDefaultDevice>(*m_device)),
        m_screen(std::make_unique<gdi::Bitmap>(64, 64, false)) {
    m_dc = gdi::CreateWindowDC(m_screen.get(), m_device.get());
  }
  ~Display() { gdi::DeleteDC(m_dc); }
  gdi::DC* dc() const { return m_dc; }
  gdi::Device& device() { return *m_device; }

 private:
  std::unique_ptr<gdi::Device> m_device;
  std::unique_ptr<gdi::ScopedDefaultDevice> m_scoped;
  std::unique_ptr<gdi::Bitmap> m_screen;
  gdi::DC* m_dc = nullptr;
};

// An engine whose environment switches and error screen the test sees.
struct TestEngine {
  Engine e;
  std::set<std::string> env;
  std::vector<std::string> errors;  // texts of the error screen (only the first is shown)

  TestEngine() {
    e.gfx.getEnv = [this](const char* name) -> const char* {
      return env.count(name) ? "1" : nullptr;
    };
    e.traceSink = [this](std::string_view kind, std::string_view text) {
      if (kind == "error") errors.emplace_back(text);
    };
    e.app.osKind = OsKind::Other;
  }
  std::string LastError() const { return errors.empty() ? std::string() : errors.back(); }
  // Allows the next report to be shown.
  void ClearError() {
    e.view.ErrorStopped = false;
    e.view.tb = 0;
    errors.clear();
  }
};

inline void Put16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(uint8_t(x));
  v.push_back(uint8_t(x >> 8));
}
inline void Put32(std::vector<uint8_t>& v, uint32_t x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}

struct Rgb {
  uint8_t r, g, b;
};

// A packed bitmap: 40-byte header, the colours given, the pixel bytes given.
inline std::vector<uint8_t> MakeDib(int32_t width, int32_t height, int bits, uint32_t compression,
                                    const std::vector<Rgb>& colours,
                                    const std::vector<uint8_t>& pixels, int32_t clrUsed = -1) {
  std::vector<uint8_t> d;
  Put32(d, 40);
  Put32(d, uint32_t(width));
  Put32(d, uint32_t(height));
  Put16(d, 1);
  Put16(d, uint32_t(bits));
  Put32(d, compression);
  Put32(d, compression != 0 ? uint32_t(pixels.size()) : 0);
  Put32(d, 0);
  Put32(d, 0);
  Put32(d, clrUsed < 0 ? uint32_t(colours.size()) : uint32_t(clrUsed));
  Put32(d, 0);
  for (const Rgb& c : colours) {
    d.push_back(c.b);
    d.push_back(c.g);
    d.push_back(c.r);
    d.push_back(0);
  }
  d.insert(d.end(), pixels.begin(), pixels.end());
  return d;
}

// A bitmap file around a packed bitmap (pixel offset right after the colour table).
inline std::vector<uint8_t> MakeFile(const std::vector<uint8_t>& dib, int32_t colours) {
  std::vector<uint8_t> f{'B', 'M'};
  Put32(f, uint32_t(14 + dib.size()));
  Put32(f, 0);
  Put32(f, uint32_t(14 + 40 + 4 * colours));
  f.insert(f.end(), dib.begin(), dib.end());
  return f;
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A fresh folder below the test's temporary folder, removed afterwards. (A name of its own:
// app/temp_dir.h has a TempDir, and both may be linked into one test program.)
class FrameTempDir {
 public:
  FrameTempDir() {
    // Short names: frame paths must fit the 100-character folder buffer.
    static int counter = 0;
    m_path = std::filesystem::temp_directory_path() /
             ("fpg" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
  }
  ~FrameTempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  const std::filesystem::path& path() const { return m_path; }
  std::string str() const { return m_path.string(); }

 private:
  std::filesystem::path m_path;
};

}  // namespace fp::test
