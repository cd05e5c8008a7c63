// Shared set-up of the effects tests: a fresh engine with hand-made frames and surfaces, so that
// the pixie, clock, text, snow and star code can be driven without the script reader.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/engine.h"
#include "gfx/sprite_frame.h"
#include "platform/gdi/gdi.h"
#include "scene/sprite.h"

namespace fp::test {

inline gdi::Bitmap* ColourPicture(int w, int h, gdi::Pixel fill) {
  gdi::Bitmap* b = gdi::CreateBitmap(w, h, 1, 32, nullptr);
  b->Fill(fill);
  return b;
}

inline gdi::Bitmap* MonoPicture(int w, int h, int bit) {
  gdi::Bitmap* b = gdi::CreateBitmap(w, h, 1, 1, nullptr);
  b->Fill(static_cast<gdi::Pixel>(bit));
  return b;
}

// Gives the sprite `count` frames of w x h, frame i (from 1) filled with colour fills[i-1] (or
// the last given), opaque everywhere (mask clear).
inline void GiveFrames(Sprite& s, int count, int w, int h,
                       std::vector<gdi::Pixel> fills = {0xFFFFFF}, bool withMask = true) {
  SpriteFrame* head = nullptr;
  SpriteFrame** tail = &head;
  for (int i = 0; i < count; ++i) {
    auto* f = new SpriteFrame;
    const gdi::Pixel fill =
        fills[static_cast<std::size_t>(i) < fills.size() ? i : fills.size() - 1];
    f->image = ColourPicture(w, h, fill);
    if (withMask) f->mask = MonoPicture(w, h, 0);
    f->width = w;
    f->height = h;
    *tail = f;
    tail = &f->next;
  }
  s.frames = head;
  s.frameCount = count;
  s.loaded = true;
}

// A clock or text sprite's first frame: the source picture in one colour, a blank work image and
// a stroke mask.
inline void GiveWorkFrame(Sprite& s, int w, int h, gdi::Pixel sourceColour) {
  auto* f = new WorkSpriteFrame;
  f->source = ColourPicture(w, h, sourceColour);
  f->image = ColourPicture(w, h, 0);
  f->mask = MonoPicture(w, h, 1);
  f->width = w;
  f->height = h;
  s.frames = f;
  s.frameCount = 1;
  s.loaded = true;
}

// A memory context with its own colour picture (a stand-in for a window or a surface).
class Canvas {
 public:
  Canvas(int w, int h, gdi::Pixel fill = 0) {
    m_dc = gdi::CreateCompatibleDC(nullptr);
    m_picture = ColourPicture(w, h, fill);
    m_previous = gdi::SelectObject(m_dc, m_picture);
  }
  ~Canvas() {
    gdi::SelectClipRgn(m_dc, nullptr);
    gdi::SelectObject(m_dc, m_previous);
    gdi::DeleteDC(m_dc);
    gdi::DeleteObject(m_picture);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  gdi::DC* dc() const { return m_dc; }
  gdi::Bitmap& picture() const { return *m_picture; }
  gdi::Pixel at(int x, int y) const { return m_picture->Get(x, y); }
  int Count(gdi::Pixel value) const {
    int n = 0;
    for (int y = 0; y < m_picture->Height(); ++y)
      for (int x = 0; x < m_picture->Width(); ++x) n += m_picture->Get(x, y) == value;
    return n;
  }

 private:
  gdi::DC* m_dc = nullptr;
  gdi::Bitmap* m_picture = nullptr;
  gdi::Bitmap* m_previous = nullptr;
};

// Collects the trace records of an engine.
struct TraceLog {
  std::vector<std::pair<std::string, std::string>> records;
  void Attach(Engine& e) {
    e.traceSink = [this](std::string_view kind, std::string_view text) {
      records.emplace_back(std::string(kind), std::string(text));
    };
  }
  int Count(const std::string& kind) const {
    int n = 0;
    for (const auto& r : records) n += r.first == kind;
    return n;
  }
  bool Has(const std::string& kind, const std::string& part) const {
    for (const auto& r : records)
      if (r.first == kind && r.second.find(part) != std::string::npos) return true;
    return false;
  }
};

}  // namespace fp::test
