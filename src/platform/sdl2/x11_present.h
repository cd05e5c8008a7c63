#pragma once
// Showing a picture's rectangles in an X window from the picture's own rows (kept apart: the X
// headers' macros clash with ours). SDL's window surface would be a second copy of the whole
// window in our memory. Here, with the shared-memory extension (a local server), the rectangles
// pass through a small shared segment, packed row after row, a part at a time; without it they
// are sent in the requests themselves.
#include <cstdint>
#include <vector>

namespace fp {

class X11Present {
 public:
  X11Present() = default;
  X11Present(const X11Present&) = delete;
  X11Present& operator=(const X11Present&) = delete;
  ~X11Present() { Close(); }

  // Takes the window (an X Display* and window id) when the server shows its pixels as the
  // picture holds them: 32 bits a pixel, red, green and blue in bytes 2, 1, 0. False otherwise
  // (nothing is kept and the caller presents another way).
  bool Open(void* display, uint64_t window);
  bool IsOpen() const { return m_gc != nullptr; }
  // Whether the shared segment is there (made on the first question).
  bool Shared();
  // Sends rectangles (x, y, width, height each, clipped to the picture) of the picture's rows.
  // The server reads the shared segment later; it is written again only once the server has
  // read it (known from an event it sends, or by waiting for it when the segment is full).
  void Put(const uint8_t* bits, int32_t width, int32_t height, int32_t pitch,
           const std::vector<int32_t>& rects);
  // A frame made piece by piece in the shared segment (Shared() only): Area answers room for a
  // piece of width x height pixels (rows of `width`, waiting for the server when the segment is
  // full), nullptr when the segment cannot hold it; Send shows the last piece with its top-left
  // corner at (x, y); Finish sends what is left of the frame (without waiting for the server).
  static int64_t AreaBytes();
  uint8_t* Area(int32_t width, int32_t height);
  void Send(int32_t x, int32_t y);
  void Finish();
  // Frees the server's drawing state; the display must still be open.
  void Close();

 private:
  bool OpenStrip();
  void CloseStrip();
  void PutShared(const uint8_t* bits, int32_t width, int32_t pitch,
                 const std::vector<int32_t>& rects);
  void Wait();
  void Issue(bool tell);
  bool Taken(bool readNow);
  void PutInRequests(const uint8_t* bits, int32_t width, int32_t height, int32_t pitch,
                     const std::vector<int32_t>& rects);

  void* m_display = nullptr;  // Display*
  uint64_t m_window = 0;
  void* m_gc = nullptr;  // GC
  void* m_visual = nullptr;
  int m_depth = 0;
  bool m_canShare = false;
  // Requests carrying the pixels: an XImage over the last picture's rows (not ours to free).
  void* m_image = nullptr;
  const uint8_t* m_bits = nullptr;
  int32_t m_width = 0, m_height = 0, m_pitch = 0;
  // Shared memory: the segment and an image header that is set to each rectangle sent.
  void* m_strip = nullptr;      // XImage*
  void* m_stripInfo = nullptr;  // XShmSegmentInfo*
  int64_t m_used = 0;           // bytes of the segment given to pieces not yet waited for
  uint8_t* m_area = nullptr;    // the last piece
  int32_t m_areaWidth = 0, m_areaHeight = 0;
  // The last piece, sent with the next one or when the frame is finished (then with the
  // server's answer when it has handled it), and the sequence number of the last piece sent.
  bool m_holding = false;
  uint8_t* m_held = nullptr;
  int32_t m_heldWidth = 0, m_heldHeight = 0, m_heldX = 0, m_heldY = 0;
  unsigned long m_lastPut = 0;
};

}  // namespace fp
