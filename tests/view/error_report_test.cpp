// Problem codes, the reports' texts and bounds, and the error screen as drawn on the window.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/engine.h"
#include "core/error_report.h"
#include "platform/headless/headless_backend.h"
#include "platform/window/window.h"
#include "view/animation_window.h"

namespace fp {
namespace {

// The smallest Application that can be created: InitInstance makes no window, because the fixture
// builds one itself and hands it over with SetMainWindow.
class NoLoopApp : public Application {
 public:
  using Application::Application;
  bool InitInstance() override { return true; }
};

// An engine whose main window exists but has not been painted (no scene), over a black picture.
class ErrorScreenTest : public ::testing::Test {
 protected:
  // The backend comes first because the engine, the application and the window all use it. The
  // engine's screen size is set by hand to match the backend's, since no start-up code runs here
  // to do it.
  void SetUp() override {
    HeadlessBackend::Options o;
    o.screenWidth = 640;
    o.screenHeight = 480;
    backend = std::make_unique<HeadlessBackend>(o);
    e.backend = backend.get();
    e.app.ScreenWidth = 640;
    e.app.ScreenHeight = 480;
    // Error reports are observed through the trace: each entry of kind "error" is one report
    // shown. Other kinds are ignored, so shown.size() counts the reports.
    e.traceSink = [this](std::string_view kind, std::string_view text) {
      if (kind == "error") shown.emplace_back(text);
    };
    app = std::make_unique<NoLoopApp>(*backend);
    window = new AnimationWindow(e);
    ASSERT_TRUE(window->CreateSceneWindow(0, WS_POPUP | WS_VISIBLE, gdi::RECT{0, 0, 640, 480}, 0));
    e.mainWindow = window;
    app->SetMainWindow(window);
  }
  void TearDown() override {
    // Done here, while the backend and the engine are still alive. The window pointer is not to be
    // used or deleted afterwards.
    app.reset();  // destroys the window, which deletes itself
  }
  gdi::COLORREF PixelAt(int x, int y) {
    // Reads the backend's screen and not the window's own bitmap, so a pixel has its expected
    // colour only once the drawing has been presented.
    const gdi::Bitmap* screen = backend->Screen();
    return gdi::PixelToColor(screen->Row32(y)[x]);
  }

  Engine e;
  std::unique_ptr<HeadlessBackend> backend;
  std::unique_ptr<NoLoopApp> app;
  AnimationWindow* window = nullptr;
  std::vector<std::string> shown;
};

TEST_F(ErrorScreenTest, OnlyTheFirstReportIsShownAndTheTimerStops) {
  window->SetTimer(kFrameTimer, kFramePeriodMs);
  // The id is entered by hand, as if the frame loop had started the timer; the report must then
  // reset it to 0.
  e.view.frameTimerId = kFrameTimer;
  EXPECT_EQ(ShowFatal(e, "first"), -999);
  EXPECT_TRUE(e.view.ErrorStopped);
  EXPECT_FALSE(e.view.ModalActive);
  EXPECT_EQ(e.view.frameTimerId, 0u);
  // Once ErrorStopped is set, a further report returns 0 instead of -999 and adds nothing to
  // shown. CheckBitBlt, called after it, stays just as quiet.
  EXPECT_EQ(ShowFatal(e, "second"), 0);
  EXPECT_EQ(CheckBitBlt(e, 12, "UpdateView"), 0);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "first");
}

TEST_F(ErrorScreenTest, CodesPickTheKindTheFirstCodeWinsAndIsCleared) {
  Checktb(e, 31);
  // tb already holds 31, so -78 is dropped: the first problem stays on record until a report uses
  // it up.
  Checktb(e, -78);
  EXPECT_EQ(e.view.tb, 31);
  e.view.SceneSeconds = 42;
  // The pending code 31 chooses the second line of the text and is printed as tb=31 before being
  // reset to 0. The label ends in a blank and " at t=" starts with one, hence the two blanks after
  // "Error:".
  EXPECT_EQ(ReportProblem(e, "Bitmap load Error: ", "candle"), -999);
  EXPECT_EQ(e.view.tb, 0);
  EXPECT_TRUE(e.view.SlowRefresh);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0],
            "There is a problem -\n Insufficient memory and/or GDI resource\n[Bitmap load Error:  "
            "at t=42\n"
            "candle, tb=31]\n\nPress a Key to to abort.");
}

TEST(ReportTexts, EveryCodeNamesItsKind) {
  struct Case {
    int32_t code;
    const char* text;
  };
  const Case cases[] = {
      {55, "No memory available"},
      {76, "No memory available"},
      {-1, "Unexpected API error"},
      {73, "Unexpected API error"},
      {29, "Resource access error"},
      {11, "Insufficient memory and/or GDI resource"},
      {36, "Insufficient memory and/or GDI resource"},
      {7, "Resource load error"},
      {8, "Resource load error"},
      {-23, "RLE decompressor error"},
      {-10, "RLE decompressor error"},
      {-78, "File access/load error"},
      {0, "Unlisted error"},
      {-24, "Unlisted error"},
      {9999, "Unlisted error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Each case needs its own engine, because a report leaves ErrorStopped set and the next one on
    // the same engine would be swallowed.
    Engine e;
    HeadlessBackend backend;
    e.backend = &backend;
    std::string text;
    e.traceSink = [&text](std::string_view kind, std::string_view t) {
      if (kind == "error") text = std::string(t);
    };
    e.view.tb = c.code;  // pending as Checktb would leave it
    ReportProblem(e, "L", "D");
    // Finding the text at position 0 makes it a check of the beginning. The newline after c.text
    // ensures that the kind is the whole line and not just the start of a longer one.
    EXPECT_EQ(text.find(std::string("There is a problem -\n ") + c.text + "\n"), 0u);
    EXPECT_NE(text.find(", tb=" + std::to_string(c.code) + "]"), std::string::npos);
  }
}

TEST(ReportTexts, StrictSwitchMakesNegativeCodesFatalAtOnce) {
  struct Case {
    const char* name;
    bool strict;
    int32_t code;
    bool shownNow;
  };
  const Case cases[] = {
      {"strict, negative", true, -23, true},
      {"strict, positive is only recorded", true, 12, false},
      {"not strict, negative is only recorded", false, -23, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e;
    HeadlessBackend backend;
    backend.SetEnvironmentVariable("ZVTSTRICT", c.strict);
    e.backend = &backend;
    std::string text;
    e.traceSink = [&text](std::string_view kind, std::string_view t) {
      if (kind == "error") text = std::string(t);
    };
    // With the switch set, -23 is reported by this very call; in the other two cases it only
    // stores the code. In all three the code is still in tb afterwards, unlike after
    // ReportProblem, which clears it.
    Checktb(e, c.code);
    EXPECT_EQ(e.view.ErrorStopped, c.shownNow);
    EXPECT_EQ(e.view.tb, c.code);
    if (c.shownNow) {
      EXPECT_EQ(text.rfind("Checktb = -23 (", 0), 0u);
    }
  }
}

TEST(ReportTexts, ReportsAreCutAtTheirBuffersNeverOverrun) {
  Engine e;
  HeadlessBackend backend;
  e.backend = &backend;
  std::vector<std::string> texts;
  e.traceSink = [&texts](std::string_view kind, std::string_view t) {
    if (kind == "error") texts.emplace_back(t);
  };
  // Far longer than either report may be. Both are expected to stop at 499 characters, which with
  // the terminating zero makes 500 bytes.
  std::string longName(3000, 'x');
  ReportProblem(e, longName.c_str(), longName.c_str());
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].size(), 499u);
  // Without this the second report would be suppressed as a follow-up to the first, and texts
  // would keep a single entry.
  e.view.ErrorStopped = false;
  ReportApiFailure(e, longName.c_str(), 1, longName.c_str(), "12:00:00");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1].size(), 499u);
  EXPECT_EQ(texts[1].rfind("A problem has occurred (t = 0).\nThe xxx", 0), 0u);
}

TEST(ReportTexts, ApiFailureNamesTheCallLinePlaceAndBuild) {
  Engine e;
  HeadlessBackend backend;
  e.backend = &backend;
  std::string text;
  e.traceSink = [&text](std::string_view kind, std::string_view t) {
    if (kind == "error") text = std::string(t);
  };
  e.view.SceneSeconds = 17;
  // The report takes its error number from the last-error value and prints it in hexadecimal, 0x1F
  // as "1fh". It is set back to 0 afterwards so that it does not linger.
  SetLastError(0x1F);
  ReportApiFailure(e, "BitBlt()", 544, "Splash", "10:11:12");
  SetLastError(0);
  EXPECT_EQ(text,
            "A problem has occurred (t = 17).\nThe BitBlt() Windows API call has returned an error "
            "(1fh).\n"
            "Maybe your computer is short of resources (ie virtual memory),\nor perhaps there is a "
            "bug in the "
            "program.\nPress a Key to abort.\n[Called from line 544 (Splash), compiled 10:11:12]");
}

TEST(ReportTexts, WithoutAMainWindowTheAnimationStillStops) {
  Engine e;
  // The engine has neither a backend nor a window here, so ShowFatal must cope with both missing
  // and still set the stop flag.
  EXPECT_EQ(ShowFatal(e, "x"), -999);
  EXPECT_TRUE(e.view.ErrorStopped);
}

// The box geometry, from the system font's own metrics.
struct Geometry {
  int lineHeight, w, h, x, y;
};

// Works out where the text should be, independently of the drawing code: as wide as the widest
// line, one line height per line, centred with integer division. Two lines of height 16 on a
// 480-pixel screen give h = 32 and y = 224.
Geometry Measure(const std::vector<std::string>& lines, int screenW, int screenH) {
  // The bitmap only serves to get a device context for the font measurements; nothing is drawn, so
  // its size does not matter.
  gdi::Bitmap scratch(8, 8, false);
  gdi::HDC dc = gdi::CreateWindowDC(&scratch);
  gdi::SelectObject(dc, gdi::GetStockFont(gdi::SYSTEM_FONT));
  gdi::TEXTMETRIC tm;
  gdi::GetTextMetricsA(dc, &tm);
  Geometry g{};
  g.lineHeight = tm.tmHeight + tm.tmExternalLeading;
  for (const std::string& l : lines) {
    gdi::SIZE s;
    gdi::GetTextExtentPointA(dc, l.c_str(), static_cast<int>(l.size()), &s);
    g.w = std::max<int>(g.w, s.cx);
  }
  gdi::DeleteDC(dc);
  g.h = static_cast<int>(lines.size()) * g.lineHeight;
  g.x = (screenW - g.w) / 2;
  g.y = (screenH - g.h) / 2;
  return g;
}

TEST_F(ErrorScreenTest, BoxesAreCentredOnTheScreenWithTheTitleAbove) {
  ShowFatal(e, "a\n\n\nb\n");
  // Empty lines disappear: two lines.
  Geometry g = Measure({"a", "b"}, 640, 480);
  ASSERT_GT(g.lineHeight, 0);
  const gdi::COLORREF black = gdi::RGB(0, 0, 0);
  const gdi::COLORREF grey = gdi::RGB(128, 128, 128);
  const gdi::COLORREF light = gdi::RGB(192, 192, 192);
  // Message box: outline from (x-5, y-5) to (x+w+10, y+h+10), right and bottom exclusive.
  EXPECT_EQ(PixelAt(g.x - 5, g.y - 5), black);
  // As the right and bottom edges are exclusive, the last outline pixel is one short of them: x +
  // w + 9 and y + h + 9. The grey fill starts one pixel further in.
  EXPECT_EQ(PixelAt(g.x + g.w + 9, g.y + g.h + 9), black);
  EXPECT_EQ(PixelAt(g.x - 4, g.y + g.h + 8), grey);
  EXPECT_EQ(PixelAt(g.x + g.w + 8, g.y - 4), grey);
  EXPECT_EQ(PixelAt(g.x - 6, g.y), black);  // outside: the untouched (black) picture
  EXPECT_EQ(PixelAt(g.x + g.w + 10, g.y + g.h + 10), black);
  EXPECT_EQ(PixelAt(g.x + g.w + 11, g.y + 2), black);
  // Title box: (x-5, y-lh-13) to (x+w+10, y-5), filled light grey.
  EXPECT_EQ(PixelAt(g.x - 4, g.y - g.lineHeight - 12), light);
  // The title box ends just above the message box: its last row, y - 6, is the black outline, so y
  // - 7 is the lowest row of light fill.
  EXPECT_EQ(PixelAt(g.x + g.w + 8, g.y - 7), light);
  EXPECT_EQ(PixelAt(g.x - 5, g.y - g.lineHeight - 13), black);
  EXPECT_EQ(PixelAt(g.x + g.w + 8, g.y - g.lineHeight - 14), black);
  // The picture reached the screen.
  EXPECT_GT(backend->Window(0)->presentCount, 0);
}

TEST_F(ErrorScreenTest, TextIsClippedToTheTextRectangle) {
  ShowFatal(e, "Wide line of text\nx");
  Geometry g = Measure({"Wide line of text", "x"}, 640, 480);
  // Nothing of the text is drawn below the last line's cell: between y+h and the box edge the
  // box stays plain grey.
  for (int x = g.x - 4; x < g.x + g.w + 9; ++x) {
    // Covers the rows from y + h to y + h + 8, the grey margin under the text; row y + h + 9 is
    // the box's outline.
    for (int y = g.y + g.h; y < g.y + g.h + 9; ++y) {
      ASSERT_EQ(PixelAt(x, y), gdi::RGB(128, 128, 128)) << x << "," << y;
    }
  }
  // Some text pixels (black) inside the text rectangle.
  int dark = 0;
  for (int x = g.x; x < g.x + g.w; ++x) {
    // Each comparison adds 1 for a black pixel. The box is filled with grey, so black inside the
    // text rectangle can only come from the letters.
    for (int y = g.y; y < g.y + g.lineHeight; ++y) dark += PixelAt(x, y) == gdi::RGB(0, 0, 0);
  }
  EXPECT_GT(dark, 10);
}

}  // namespace
}  // namespace fp
