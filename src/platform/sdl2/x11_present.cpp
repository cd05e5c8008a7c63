#include "platform/sdl2/x11_present.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>

namespace fp {
namespace {

// The shared segment's size: a typical frame's rectangles on a large screen, enlarged, in one
// pass (so the server is not waited for while the frame is sent), a whole screen in a few.
constexpr int64_t kStripBytes = 4 << 20;

// Attaching shared memory fails with an error (a server that cannot reach our memory); it is
// caught here while the attachment is tried, and never reaches the process's handlers.
bool g_attachFailed = false;
int AttachErrorHandler(Display*, XErrorEvent*) {
  g_attachFailed = true;
  return 0;
}

// Shared memory reaches only a server on this machine.
bool LocalDisplay(Display* d) {
  const char* name = DisplayString(d);
  return name != nullptr && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0);
}

}  // namespace

bool X11Present::Open(void* display, uint64_t window) {
  Close();
  auto* d = static_cast<Display*>(display);
  if (d == nullptr || window == 0) return false;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(d, static_cast<Window>(window), &attributes) == 0) return false;
  const Visual* v = attributes.visual;
  if (v == nullptr || v->c_class != TrueColor || v->red_mask != 0xFF0000 ||
      v->green_mask != 0xFF00 || v->blue_mask != 0xFF ||
      (attributes.depth != 24 && attributes.depth != 32)) {
    return false;
  }
  // The depth's pixels must be 32 bits wide.
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(d, &count);
  bool wide = false;
  for (int i = 0; i < count; ++i)
    if (formats[i].depth == attributes.depth) wide = formats[i].bits_per_pixel == 32;
  if (formats != nullptr) XFree(formats);
  if (!wide) return false;
  GC gc = XCreateGC(d, static_cast<Window>(window), 0, nullptr);
  if (gc == nullptr) return false;
  m_display = d;
  m_window = window;
  m_gc = gc;
  m_visual = attributes.visual;
  m_depth = attributes.depth;
  m_canShare = LocalDisplay(d) && XShmQueryExtension(d) == True;
  return true;
}

bool X11Present::OpenStrip() {
  CloseStrip();
  auto* d = static_cast<Display*>(m_display);
  auto* info = new XShmSegmentInfo{};
  // One image over the whole segment; each rectangle sent is made its own image in place.
  XImage* strip = XShmCreateImage(d, static_cast<Visual*>(m_visual),
                                  static_cast<unsigned>(m_depth), ZPixmap, nullptr, info, 1, 1);
  if (strip == nullptr || strip->bits_per_pixel != 32) {
    if (strip != nullptr) XDestroyImage(strip);
    delete info;
    return false;
  }
  info->shmid = shmget(IPC_PRIVATE, static_cast<size_t>(kStripBytes), IPC_CREAT | 0600);
  if (info->shmid < 0) {
    XDestroyImage(strip);
    delete info;
    return false;
  }
  info->shmaddr = static_cast<char*>(shmat(info->shmid, nullptr, 0));
  info->readOnly = False;
  bool attached = false;
  if (info->shmaddr != reinterpret_cast<char*>(-1)) {
    strip->data = info->shmaddr;
    g_attachFailed = false;
    XErrorHandler before = XSetErrorHandler(AttachErrorHandler);
    const bool sent = XShmAttach(d, info) == True;
    XSync(d, False);
    XSetErrorHandler(before);
    attached = sent && !g_attachFailed;
  }
  // The segment goes when both sides have let it go.
  shmctl(info->shmid, IPC_RMID, nullptr);
  if (!attached) {
    if (info->shmaddr != reinterpret_cast<char*>(-1)) shmdt(info->shmaddr);
    strip->data = nullptr;
    XDestroyImage(strip);
    delete info;
    return false;
  }
  strip->byte_order = LSBFirst;
  m_strip = strip;
  m_stripInfo = info;
  return true;
}

void X11Present::CloseStrip() {
  auto* d = static_cast<Display*>(m_display);
  auto* info = static_cast<XShmSegmentInfo*>(m_stripInfo);
  if (auto* strip = static_cast<XImage*>(m_strip)) {
    if (d != nullptr && info != nullptr) XShmDetach(d, info);
    if (info != nullptr) shmdt(info->shmaddr);
    strip->data = nullptr;
    XDestroyImage(strip);
  }
  delete info;
  m_strip = nullptr;
  m_stripInfo = nullptr;
}

void X11Present::Put(const uint8_t* bits, int32_t width, int32_t height, int32_t pitch,
                     const std::vector<int32_t>& rects) {
  if (m_gc == nullptr || bits == nullptr || rects.empty()) return;
  if (m_canShare && m_strip == nullptr && !OpenStrip()) m_canShare = false;
  if (m_strip != nullptr) {
    PutShared(bits, width, pitch, rects);
  } else {
    PutInRequests(bits, width, height, pitch, rects);
  }
  Finish();
}

int64_t X11Present::AreaBytes() { return kStripBytes; }

bool X11Present::Shared() {
  if (m_canShare && m_strip == nullptr && !OpenStrip()) m_canShare = false;
  return m_strip != nullptr;
}

void X11Present::Wait() {
  if (m_holding) Issue(false);
  XSync(static_cast<Display*>(m_display), False);
  m_used = 0;
}

void X11Present::Issue(bool tell) {
  auto* strip = static_cast<XImage*>(m_strip);
  auto* d = static_cast<Display*>(m_display);
  m_holding = false;
  strip->data = reinterpret_cast<char*>(m_held);
  strip->width = m_heldWidth;
  strip->height = m_heldHeight;
  strip->bytes_per_line = m_heldWidth * 4;
  XShmPutImage(d, static_cast<Window>(m_window), static_cast<GC>(m_gc), strip, 0, 0, m_heldX,
               m_heldY, static_cast<unsigned>(m_heldWidth), static_cast<unsigned>(m_heldHeight),
               tell ? True : False);
  m_lastPut = NextRequest(d) - 1;
  strip->data = static_cast<XShmSegmentInfo*>(m_stripInfo)->shmaddr;
}

// Whether the server has handled the last piece sent (and so read all of the segment): it
// answers a frame's last piece with an event, which SDL's event loop reads in passing, and
// what has arrived is read here too, without waiting.
bool X11Present::Taken(bool readNow) {
  if (m_holding) return false;
  auto* d = static_cast<Display*>(m_display);
  auto handled = [&] {
    return static_cast<int64_t>(LastKnownRequestProcessed(d) - m_lastPut) >= 0;
  };
  if (handled()) return true;
  if (!readNow) return false;
  XEventsQueued(d, QueuedAfterReading);
  return handled();
}

uint8_t* X11Present::Area(int32_t width, int32_t height) {
  m_area = nullptr;
  if (m_strip == nullptr || width < 1 || height < 1) return nullptr;
  const int64_t bytes = static_cast<int64_t>(width) * height * 4;
  if (bytes > kStripBytes) return nullptr;
  // A new frame starts at the segment's start when the server has read the last one; within a
  // frame, a full segment waits for the server.
  if (m_used > 0 && Taken(m_used + bytes > kStripBytes)) m_used = 0;
  if (m_used + bytes > kStripBytes) Wait();
  m_area = reinterpret_cast<uint8_t*>(static_cast<XShmSegmentInfo*>(m_stripInfo)->shmaddr) + m_used;
  m_used += bytes;
  m_areaWidth = width;
  m_areaHeight = height;
  return m_area;
}

// Each piece is sent when the next one is (or the frame is finished): the last one is then known.
void X11Present::Send(int32_t x, int32_t y) {
  if (m_strip == nullptr || m_area == nullptr) return;
  if (m_holding) Issue(false);
  m_holding = true;
  m_held = m_area;
  m_heldWidth = m_areaWidth;
  m_heldHeight = m_areaHeight;
  m_heldX = x;
  m_heldY = y;
  m_area = nullptr;
}

void X11Present::Finish() {
  if (m_display == nullptr) return;
  if (m_holding) Issue(true);
  XFlush(static_cast<Display*>(m_display));
}

// Each rectangle's rows, as many as the segment holds at a time, copied into a piece and sent.
void X11Present::PutShared(const uint8_t* bits, int32_t width, int32_t pitch,
                           const std::vector<int32_t>& rects) {
  const int64_t capacity = kStripBytes;
  for (size_t i = 0; i + 3 < rects.size(); i += 4) {
    const int32_t x = rects[i];
    const int32_t w = std::min(rects[i + 2], width - x);
    int32_t y = rects[i + 1];
    int32_t left = rects[i + 3];
    if (x < 0 || w <= 0) continue;
    const int64_t rowBytes = static_cast<int64_t>(w) * 4;
    while (left > 0) {
      if (m_used > 0 && Taken(false)) m_used = 0;
      int64_t room = (capacity - m_used) / rowBytes;
      if (room == 0) {
        if (Taken(true)) m_used = 0;
        else Wait();
        room = capacity / rowBytes;
      }
      const auto n = static_cast<int32_t>(std::min<int64_t>(left, room));
      uint8_t* out = Area(w, n);
      if (out == nullptr) return;
      for (int32_t k = 0; k < n; ++k)
        std::memcpy(out + k * rowBytes,
                    bits + static_cast<ptrdiff_t>(y + k) * pitch + static_cast<ptrdiff_t>(x) * 4,
                    static_cast<size_t>(rowBytes));
      Send(x, y);
      y += n;
      left -= n;
    }
  }
}

void X11Present::PutInRequests(const uint8_t* bits, int32_t width, int32_t height, int32_t pitch,
                               const std::vector<int32_t>& rects) {
  auto* d = static_cast<Display*>(m_display);
  auto* image = static_cast<XImage*>(m_image);
  if (image == nullptr || bits != m_bits || width != m_width || height != m_height ||
      pitch != m_pitch) {
    if (image != nullptr) {
      image->data = nullptr;
      XDestroyImage(image);
    }
    image = XCreateImage(d, static_cast<Visual*>(m_visual), static_cast<unsigned>(m_depth),
                         ZPixmap, 0, const_cast<char*>(reinterpret_cast<const char*>(bits)),
                         static_cast<unsigned>(width), static_cast<unsigned>(height), 32, pitch);
    m_image = image;
    m_bits = bits;
    m_width = width;
    m_height = height;
    m_pitch = pitch;
    if (image == nullptr) return;
    // The rows are the processor's 32-bit words.
    image->byte_order = LSBFirst;
  }
  if (image->bits_per_pixel != 32) return;
  for (size_t i = 0; i + 3 < rects.size(); i += 4) {
    const int x = rects[i];
    const int y = rects[i + 1];
    XPutImage(d, static_cast<Window>(m_window), static_cast<GC>(m_gc), image, x, y, x, y,
              static_cast<unsigned>(rects[i + 2]), static_cast<unsigned>(rects[i + 3]));
  }
}

void X11Present::Close() {
  auto* d = static_cast<Display*>(m_display);
  CloseStrip();
  if (auto* image = static_cast<XImage*>(m_image)) {
    image->data = nullptr;
    XDestroyImage(image);
  }
  if (d != nullptr && m_gc != nullptr) XFreeGC(d, static_cast<GC>(m_gc));
  m_display = nullptr;
  m_window = 0;
  m_gc = nullptr;
  m_image = nullptr;
  m_visual = nullptr;
  m_bits = nullptr;
  m_canShare = false;
  m_used = 0;
  m_area = nullptr;
  m_holding = false;
  m_lastPut = 0;
}

}  // namespace fp
