// Device kinds, palettes, fault injection and PNG output.
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <unistd.h>

#include "gdi_test_util.h"

namespace fp::gdi::test {
namespace {

// The context points at the picture and the device. The picture is declared first and so outlives
// the context, which the destructor deletes; the device must be created before this object for the
// same reason.
struct WindowOn {
  Bitmap screen{16, 16, false};
  HDC dc;
  explicit WindowOn(Device& d) : dc(CreateWindowDC(&screen, &d)) {}
  ~WindowOn() { DeleteDC(dc); }
};

TEST(GdiDevice, CapabilitiesPerDeviceKind) {
  // A true-colour device answers -1 for NUMCOLORS and has no system palette entries. The palette
  // device counts only its 20 static colours there, although its palette has 256 places.
  struct Case {
    DeviceKind kind;
    bool palette;
    int sizePalette, numColors, bits, systemEntries;
  } cases[] = {{DeviceKind::TrueColour, false, 0, -1, 32, 0},
               {DeviceKind::Palette256, true, 256, 20, 8, 256},
               {DeviceKind::Colour16, false, 0, 16, 4, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind));
    Device device(c.kind);
    WindowOn w(device);
    EXPECT_EQ((GetDeviceCaps(w.dc, RASTERCAPS) & RC_PALETTE) != 0, c.palette);
    EXPECT_EQ(GetDeviceCaps(w.dc, SIZEPALETTE), c.sizePalette);
    EXPECT_EQ(GetDeviceCaps(w.dc, NUMCOLORS), c.numColors);
    EXPECT_EQ(GetDeviceCaps(w.dc, BITSPIXEL), c.bits);
    // Room for the largest answer, since 256 entries are requested from each kind of device.
    PALETTEENTRY entries[256];
    EXPECT_EQ(int(GetSystemPaletteEntries(w.dc, 0, 256, entries)), c.systemEntries);
  }
}

TEST(GdiDevice, TrueColourDrawsExactColours) {
  Device device;
  WindowOn w(device);
  SetPixel(w.dc, 0, 0, RGB(17, 34, 51));
  // Red is the high byte of a stored pixel: 17, 34, 51 is 0x11, 0x22, 0x33.
  EXPECT_EQ(w.screen.Get(0, 0), 0x112233u);
}

TEST(GdiDevice, PaletteDeviceMapsToRealisedPalette) {
  Device device(DeviceKind::Palette256);
  WindowOn w(device);
  LOGPALETTE lp;
  lp.palNumEntries = 3;
  lp.palPalEntry[0] = {0, 0, 0, 0};
  lp.palPalEntry[1] = {200, 10, 10, 0};
  lp.palPalEntry[2] = {10, 10, 200, 0};
  HPALETTE pal = CreatePalette(&lp);
  ASSERT_NE(pal, nullptr);
  PALETTEENTRY back[3];
  EXPECT_EQ(GetPaletteEntries(pal, 0, 3, back), 3u);
  EXPECT_EQ(back[1].peRed, 200);
  HPALETTE old = SelectPalette(w.dc, pal, FALSE);
  ASSERT_NE(old, nullptr);
  // The result counts entries newly placed in the system palette, so black, which is already
  // there, leaves 2 of the 3.
  EXPECT_EQ(RealizePalette(w.dc), 2u) << "black is already a static colour";
  // The nearest realised colour is (200, 10, 10), off by 20, 30 and 20, so the pixel is stored as
  // 0xC80A0A and not as the colour asked for.
  SetPixel(w.dc, 0, 0, RGB(180, 40, 30));
  EXPECT_EQ(w.screen.Get(0, 0), 0xC80A0Au);
  // The realised colours are now in the system palette.
  PALETTEENTRY sys[256];
  GetSystemPaletteEntries(w.dc, 0, 256, sys);
  // The first ten places hold static colours, so the two new entries land in 10 and 11 in palette
  // order.
  EXPECT_EQ(sys[10].peRed, 200);
  EXPECT_EQ(sys[11].peBlue, 200);
  // A context without the palette realised maps to the nearest system colour.
  HDC mem = CreateCompatibleDC(w.dc);
  HBITMAP pic = CreateCompatibleBitmap(w.dc, 2, 2);
  HBITMAP prev = SelectObject(mem, pic);
  // Red 250 is 5 away from pure red and 50 away from the realised 200, so the static colour is
  // taken.
  SetPixel(mem, 0, 0, RGB(250, 0, 0));
  EXPECT_EQ(pic->Get(0, 0), 0xFF0000u);
  SelectObject(mem, prev);
  DeleteObject(pic);
  DeleteDC(mem);
  // The old palette is selected again before the new one is deleted, so the context does not keep
  // a deleted object.
  SelectPalette(w.dc, old, TRUE);
  DeleteObject(pal);
}

TEST(GdiDevice, PictureDrawnThroughRealisedPaletteKeepsItsColours) {
  Device device(DeviceKind::Palette256);
  WindowOn w(device);
  // A two-colour palette and a 2 x 1 8-bit picture using it, plus one index outside it.
  LOGPALETTE lp;
  lp.palNumEntries = 2;
  lp.palPalEntry[0] = {0, 0, 0, 0};
  lp.palPalEntry[1] = {33, 99, 201, 0};
  HPALETTE pal = CreatePalette(&lp);
  HDC mem = CreateCompatibleDC(w.dc);
  HBITMAP pic = CreateCompatibleBitmap(w.dc, 3, 1);
  HBITMAP oldPic = SelectObject(mem, pic);
  // The palette is selected and realised in the memory context, because that is where the picture
  // is drawn.
  HPALETTE oldPal = SelectPalette(mem, pal, FALSE);
  RealizePalette(mem);
  // Header, colour table and pixels lie one after another, the layout in which a packed DIB is
  // read. Three 8-bit pixels take 24 bits and a row is padded to 32, hence four pixel bytes.
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD colours[3];
    std::uint8_t pixels[4];
  } dib{};
  dib.h.biWidth = 3;
  dib.h.biHeight = 1;
  dib.h.biBitCount = 8;
  dib.h.biClrUsed = 3;
  dib.colours[1] = {201, 99, 33, 0};   // blue, green, red
  // As red, green, blue this is (40, 100, 190), off by 7, 1 and 11 from palette entry 1, so pixels
  // 0 and 1 end up the same colour.
  dib.colours[2] = {190, 100, 40, 0};  // near entry 1
  dib.pixels[0] = 1;
  dib.pixels[1] = 2;
  dib.pixels[2] = 0;
  // The answer is the number of rows drawn, here 1.
  ASSERT_EQ(StretchDIBits(mem, 0, 0, 3, 1, 0, 0, 3, 1, dib.pixels,
                          reinterpret_cast<const BITMAPINFO*>(&dib), DIB_RGB_COLORS, SRCCOPY),
            1);
  EXPECT_EQ(pic->Get(0, 0), 0x2163C9u);
  EXPECT_EQ(pic->Get(1, 0), 0x2163C9u) << "mapped to the nearest palette colour";
  EXPECT_EQ(pic->Get(2, 0), 0u);
  SelectPalette(mem, oldPal, TRUE);
  SelectObject(mem, oldPic);
  DeleteObject(pic);
  DeleteDC(mem);
  DeleteObject(pal);
}

TEST(GdiDevice, SixteenColourDeviceUsesStandardColours) {
  Device device(DeviceKind::Colour16);
  WindowOn w(device);
  // Mid grey (128, 128, 128) is the nearest standard colour, off by 28, 8 and 2. The same mapping
  // is then checked for dark blue and for a brush.
  SetPixel(w.dc, 0, 0, RGB(100, 120, 130));
  EXPECT_EQ(w.screen.Get(0, 0), 0x808080u);
  SetPixel(w.dc, 1, 0, RGB(0, 0, 140));
  EXPECT_EQ(w.screen.Get(1, 0), 0x000080u);
  HBRUSH b = CreateSolidBrush(RGB(250, 250, 10));
  // Right and bottom are exclusive, so only columns 0 and 1 of row 1 are filled and the pixels set
  // above stay.
  RECT r{0, 1, 2, 2};
  FillRect(w.dc, &r, b);
  EXPECT_EQ(w.screen.Get(0, 1), 0xFFFF00u);
  DeleteObject(b);
}

TEST(GdiFaults, EachKindCanBeMadeToFail) {
  Device device;
  // Calls that take no context, such as CreateRectRgn and CreateBitmap, reach this device's faults
  // only through the default device.
  ScopedDefaultDevice scoped(device);
  WindowOn w(device);
  FaultInjector& faults = device.Faults();
  struct Case {
    const char* name;
    FaultKind kind;
    std::function<bool()> call;  // true when the call succeeded
  };
  // CombineRgn below uses this region as both operands and as the result; its union with itself is
  // unchanged, so the call can be repeated freely.
  HRGN a = CreateRectRgn(0, 0, 2, 2);
  HBITMAP pic = CreateBitmap(2, 2, 1, 32, nullptr);
  HDC mem = CreateCompatibleDC(w.dc);
  LOGPALETTE lp;
  lp.palNumEntries = 1;
  std::vector<Case> cases = {
      {"CreateRectRgn", FaultKind::RegionCreate,
       [] {
         // Each creating call deletes its object again, so repeated calls leave nothing behind;
         // after an injected fault the handle passed to DeleteObject is null.
         HRGN r = CreateRectRgn(0, 0, 1, 1);
         bool ok = r;
         DeleteObject(r);
         return ok;
       }},
      {"CreatePolygonRgn", FaultKind::RegionCreate,
       [] {
         POINT p[3] = {{0, 0}, {4, 0}, {0, 4}};
         HRGN r = CreatePolygonRgn(p, 3, ALTERNATE);
         bool ok = r;
         DeleteObject(r);
         return ok;
       }},
      {"CombineRgn", FaultKind::RegionCombine,
       [&] { return CombineRgn(a, a, a, RGN_OR) != ERROR; }},
      {"SelectClipRgn", FaultKind::ClipSelect,
       [&] { return SelectClipRgn(w.dc, nullptr) != ERROR; }},
      {"CreateCompatibleBitmap", FaultKind::BitmapCreate,
       [&] {
         HBITMAP b = CreateCompatibleBitmap(w.dc, 3, 3);
         bool ok = b;
         DeleteObject(b);
         return ok;
       }},
      {"CreateBitmap", FaultKind::BitmapCreate,
       [] {
         HBITMAP b = CreateBitmap(3, 3, 1, 1, nullptr);
         bool ok = b;
         DeleteObject(b);
         return ok;
       }},
      {"SelectObject", FaultKind::Select,
       [&] { return SelectObject(mem, GetStockBrush(BLACK_BRUSH)) != nullptr; }},
      {"CreateCompatibleDC", FaultKind::DcCreate,
       [&] {
         HDC d = CreateCompatibleDC(w.dc);
         bool ok = d;
         DeleteDC(d);
         return ok;
       }},
      {"BitBlt", FaultKind::Blit,
       [&] { return BitBlt(w.dc, 0, 0, 1, 1, w.dc, 1, 1, SRCCOPY) == TRUE; }},
      {"CreatePalette", FaultKind::PaletteCreate,
       [&] {
         HPALETTE p = CreatePalette(&lp);
         bool ok = p;
         DeleteObject(p);
         return ok;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears settings and counters left by the previous case, some of which share a fault kind.
    faults.Reset();
    ASSERT_TRUE(c.call());
    // Counting starts here, not at the first call of that kind: the successful call just above is
    // not included.
    faults.FailNth(c.kind, 2);
    EXPECT_TRUE(c.call());
    EXPECT_FALSE(c.call()) << "the second call from now fails";
    EXPECT_TRUE(c.call()) << "and only that one";
    faults.FailAll(c.kind);
    EXPECT_FALSE(c.call());
    EXPECT_FALSE(c.call());
    faults.FailAll(c.kind, false);
    EXPECT_TRUE(c.call());
    faults.FailFrom(c.kind, 1);
    EXPECT_FALSE(c.call());
    EXPECT_FALSE(c.call());
    // Failures add up across the modes until Reset: one from FailNth, two from FailAll and two
    // from FailFrom make 5. Switching FailAll off does not clear the count.
    EXPECT_EQ(faults.Failures(c.kind), 5);
    faults.Reset();
    EXPECT_TRUE(c.call());
  }
  DeleteDC(mem);
  DeleteObject(pic);
  DeleteObject(a);
}

TEST(GdiFaults, FontAndMetricsFailures) {
  Device device;
  ScopedDefaultDevice scoped(device);
  // Set before the window exists, because CreateFontA takes no context and uses the default
  // device.
  device.Faults().FailNth(FaultKind::FontCreate, 1);
  EXPECT_EQ(CreateFontA(16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, FF_SWISS, ""), nullptr);
  WindowOn w(device);
  TEXTMETRIC tm;
  device.Faults().FailNth(FaultKind::TextMetrics, 1);
  EXPECT_EQ(GetTextMetricsA(w.dc, &tm), FALSE);
  EXPECT_EQ(GetTextMetricsA(w.dc, &tm), TRUE);
  std::uint8_t px[4] = {1, 0, 0, 0};
  BITMAPINFO bi;
  bi.bmiHeader.biWidth = 1;
  bi.bmiHeader.biHeight = 1;
  bi.bmiHeader.biBitCount = 8;
  device.Faults().FailNth(FaultKind::DibDraw, 1);
  // A failed draw answers -1, which differs from a row count; the fault is used up, so the same
  // call then draws its one row.
  EXPECT_EQ(StretchDIBits(w.dc, 0, 0, 1, 1, 0, 0, 1, 1, px, &bi, DIB_RGB_COLORS, SRCCOPY), -1);
  EXPECT_EQ(StretchDIBits(w.dc, 0, 0, 1, 1, 0, 0, 1, 1, px, &bi, DIB_RGB_COLORS, SRCCOPY), 1);
}

TEST(GdiPng, WritesPixelsThatReadBack) {
  Bitmap b(3, 2, false);
  b.Set(0, 0, 0xFF0000);
  b.Set(2, 1, 0x0000FF);
  // The process id in the name keeps test processes running at the same time from writing the same
  // file.
  std::string path = (std::filesystem::temp_directory_path() /
                      ("fp_gdi_png_test_" + std::to_string(::getpid()) + ".png"))
                         .string();
  ASSERT_TRUE(SavePng(b, path));
  png_image image;
  // libpng's simplified reader requires a zeroed structure with the version set before reading
  // begins.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  // The format must be chosen before PNG_IMAGE_SIZE, which derives the buffer size from it: 3 x 2
  // pixels of 3 bytes give 18.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> data(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, data.data(), 0, nullptr));
  EXPECT_EQ(image.width, 3u);
  EXPECT_EQ(image.height, 2u);
  EXPECT_EQ(data[0], 255);
  EXPECT_EQ(data[1], 0);
  // Pixel (2, 1) is the sixth, so its blue byte is at 5 * 3 + 2 = 17, the last of the buffer.
  EXPECT_EQ(data[(1 * 3 + 2) * 3 + 2], 255);
  std::remove(path.c_str());
  EXPECT_FALSE(SavePng(b, "/nonexistent-dir/x.png"));
}

}  // namespace
}  // namespace fp::gdi::test
