// Drawing of a dialog: the frame and caption, and each kind of control, in the raised and
// sunken three-dimensional look of light-grey dialogs.
#include <algorithm>
#include <cmath>

#include "platform/dialog/dialog.h"

namespace fp::ui {

namespace {

using gdi::COLORREF;
using gdi::DC;
using gdi::RECT;

// Paints a dialog back to front. Paint draws the frame and caption, then what OnPaint adds to the
// client area, then the visible controls in list order, each through the routine for its kind.
// Control rectangles are relative to the client area, so each routine shifts them by ClientOrigin
// first. Borders are built from one-pixel edges, and those from solid fills. Text that may wrap or
// be aligned goes through PaintLabel, which draws each line with PaintText, while edits, list rows
// and push buttons call PaintText directly. The whole picture is redrawn each time, so nothing has
// to be erased.
void Fill(DC* dc, int left, int top, int right, int bottom, COLORREF colour) {
  // An empty or inverted rectangle draws nothing, so callers may pass the result of an inset
  // without checking that anything is left of it.
  if (right <= left || bottom <= top) return;
  gdi::HBRUSH brush = gdi::CreateSolidBrush(colour);
  if (brush == nullptr) return;
  RECT r = {left, top, right, bottom};
  gdi::FillRect(dc, &r, brush);
  gdi::DeleteObject(brush);
}

void Fill(DC* dc, const RECT& r, COLORREF colour) {
  Fill(dc, r.left, r.top, r.right, r.bottom, colour);
}

// A one-pixel edge: top and left in one colour, bottom and right in another.
void Edge(DC* dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
  // The first two strips stop one pixel short and the last two run the full length, so the
  // bottom-left and top-right corners take the second colour. Right and bottom are exclusive, as
  // in every rectangle here.
  Fill(dc, r.left, r.top, r.right - 1, r.top + 1, topLeft);
  Fill(dc, r.left, r.top, r.left + 1, r.bottom - 1, topLeft);
  Fill(dc, r.left, r.bottom - 1, r.right, r.bottom, bottomRight);
  Fill(dc, r.right - 1, r.top, r.right, r.bottom, bottomRight);
}

RECT Inset(const RECT& r, int d) { return {r.left + d, r.top + d, r.right - d, r.bottom - d}; }

// Two nested rings, so the border takes two pixels on each side; edits and list boxes inset their
// background and contents by the same 2.
void Sunken(DC* dc, const RECT& r) {
  Edge(dc, r, kShadowColour, kHighlightColour);
  Edge(dc, Inset(r, 1), kDarkShadowColour, kFaceColour);
}

void Raised(DC* dc, const RECT& r) {
  Edge(dc, r, kHighlightColour, kDarkShadowColour);
  Edge(dc, Inset(r, 1), kFaceColour, kShadowColour);
}

// The dotted focus rectangle.
void FocusRect(DC* dc, const RECT& r) {
  for (int x = r.left; x < r.right; ++x) {
    // Parity counts from the rectangle's own corner, so the dots do not depend on where the
    // control stands. The pixels are set outright, not inverted, so a second call does not remove
    // them; only a repaint does.
    if (((x - r.left) & 1) == 0) {
      gdi::SetPixel(dc, x, r.top, kTextColour);
      gdi::SetPixel(dc, x, r.bottom - 1, kTextColour);
    }
  }
  for (int y = r.top; y < r.bottom; ++y) {
    if (((y - r.top) & 1) == 0) {
      gdi::SetPixel(dc, r.left, y, kTextColour);
      gdi::SetPixel(dc, r.right - 1, y, kTextColour);
    }
  }
}

// Limits drawing to a rectangle until the end of the scope. A new scope replaces the region in
// force instead of intersecting with it, and leaving a scope removes clipping altogether, so code
// that follows a nested scope draws unclipped.
class ScopedClip {
 public:
  ScopedClip(DC* dc, const RECT& r) : m_dc(dc) {
    gdi::HRGN rgn = gdi::CreateRectRgn(r.left, r.top, r.right, r.bottom);
    if (rgn != nullptr) {
      gdi::SelectClipRgn(dc, rgn);
      gdi::DeleteObject(rgn);
    }
  }
  ~ScopedClip() { gdi::SelectClipRgn(m_dc, nullptr); }
  ScopedClip(const ScopedClip&) = delete;
  ScopedClip& operator=(const ScopedClip&) = delete;

 private:
  DC* m_dc;
};

// Text without its mnemonic marks; underline is the index of the mnemonic character or -1.
std::string StripMnemonic(const std::string& text, uint32_t style, int& underline) {
  underline = -1;
  if (style & kStyleNoPrefix) return text;
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A mark is dropped and the character after it kept, so a doubled mark yields one '&'; a mark
    // at the very end vanishes. Only the first mnemonic counts: "Save && &Exit" becomes "Save &
    // Exit" with underline 7, the E.
    if (text[i] == '&' && i + 1 < text.size()) {
      if (text[i + 1] != '&' && underline < 0) underline = static_cast<int>(out.size());
      ++i;
    } else if (text[i] == '&') {
      continue;
    }
    out += text[i];
  }
  return out;
}

RECT Offset(const RECT& r, gdi::POINT o) {
  return {r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y};
}

}  // namespace

void Dialog::PaintText(DC* dc, int x, int y, const std::string& text, COLORREF colour,
                       int underline, gdi::Font* font) {
  // Without a font of the caller's or the dialog's, the text is drawn in whatever font the context
  // already holds.
  if (font == nullptr) font = m_font;
  if (font != nullptr) gdi::SelectObject(dc, font);
  // Transparent, so that text drawn over a selection bar or a caption leaves the colour behind it.
  gdi::SetBkMode(dc, gdi::TRANSPARENT);
  gdi::SetTextAlign(dc, gdi::TA_LEFT | gdi::TA_TOP);
  gdi::SetTextColor(dc, colour);
  gdi::TextOutA(dc, x, y, text.data(), static_cast<int>(text.size()));
  if (underline >= 0 && underline < static_cast<int>(text.size())) {
    // The underline spans from the width of the text before the character to the width including
    // it, both measured with the font just selected.
    gdi::SIZE before, through;
    gdi::GetTextExtentPointA(dc, text.data(), underline, &before);
    gdi::GetTextExtentPointA(dc, text.data(), underline + 1, &through);
    int uy = y + m_ascent + 1;
    Fill(dc, x + before.cx, uy, x + through.cx, uy + 1, colour);
  }
}

// Splits the text into lines first, then draws them downwards from the top of the rectangle,
// clipped to it. It takes the raw text and strips the marks itself; passing stripped text would
// strip it twice and lose a literal '&'.
void Dialog::PaintLabel(DC* dc, const std::string& raw, const RECT& r, uint32_t style, bool enabled,
                        bool wrap) {
  int underline = -1;
  std::string text = StripMnemonic(raw, style, underline);
  // Break into lines at newlines and, when wrapping, between words.
  struct Line {
    std::size_t start;
    std::size_t length;
  };
  std::vector<Line> lines;
  int width = r.right - r.left;
  std::size_t pos = 0;
  // The <= lets an empty text, or one that ends in a newline, still produce an empty last line.
  // The loop ends because pos becomes size + 1 after the last line.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::size_t lineStart = pos;
    while (true) {
      std::size_t lineEnd = end;
      if (wrap && TextWidth(text.substr(lineStart, end - lineStart)) > width) {
        // The longest run of whole words that fits; a single long word is cut.
        std::size_t fit = lineStart;
        std::size_t candidate = lineStart;
        while (candidate < end) {
          std::size_t space = text.find(' ', candidate);
          if (space == std::string::npos || space > end) space = end;
          if (TextWidth(text.substr(lineStart, space - lineStart)) > width) break;
          // Remembers the last word end that still fits; the next candidate starts behind that
          // space, so a run of words is measured from lineStart each time.
          fit = space;
          candidate = space + 1;
        }
        if (fit == lineStart) {
          // At least one character is taken even if it is wider than the rectangle; otherwise
          // lineStart would not advance and the loop would not end.
          fit = lineStart + 1;
          while (fit < end && TextWidth(text.substr(lineStart, fit + 1 - lineStart)) <= width)
            ++fit;
        }
        lineEnd = fit;
      }
      lines.push_back({lineStart, lineEnd - lineStart});
      if (lineEnd >= end) break;
      // The spaces at a break belong to neither line, and if only spaces remain no further line is
      // made.
      lineStart = lineEnd;
      while (lineStart < end && text[lineStart] == ' ') ++lineStart;
      if (lineStart >= end) break;
    }
    pos = end + 1;
  }
  ScopedClip clip(dc, r);
  int y = r.top;
  for (const Line& line : lines) {
    std::string piece = text.substr(line.start, line.length);
    int w = TextWidth(piece);
    int x = r.left;
    if (style & kStyleCentre) x = r.left + (width - w) / 2;
    else if (style & kStyleRight) x = r.right - w;
    // The underline index counts in the whole stripped text and is moved to the line that holds
    // it: in "Open\n&Save" it is 5, the second line starts at 5, so S is underlined at 0. Other
    // lines get -1.
    int u = (underline >= static_cast<int>(line.start) &&
             underline < static_cast<int>(line.start + line.length))
                ? underline - static_cast<int>(line.start)
                : -1;
    if (enabled) {
      PaintText(dc, x, y, piece, kTextColour, u);
    } else {
      // Disabled text looks engraved: a light copy one pixel down and right, then the grey one
      // over it. The order matters, since the light copy would otherwise cover the grey.
      PaintText(dc, x + 1, y + 1, piece, kHighlightColour, u);
      PaintText(dc, x, y, piece, kShadowColour, u);
    }
    y += m_lineHeight;
  }
}

void Dialog::PaintFrame(DC* dc) {
  RECT whole = {0, 0, m_width, m_height};
  Fill(dc, whole, kFaceColour);
  Edge(dc, whole, kFaceColour, kDarkShadowColour);
  Edge(dc, Inset(whole, 1), kHighlightColour, kShadowColour);
  // The caption bar with the title and a close box.
  RECT bar = {kFrame, kFrame, m_width - kFrame, kFrame + kCaption - 1};
  Fill(dc, bar, kCaptionColour);
  int titleY = bar.top + (bar.bottom - bar.top - m_lineHeight) / 2;
  {
    // The title ends 2 pixels before the close box, whose left edge is 18 pixels from the end of
    // the bar, so a long title is cut and does not run under it.
    ScopedClip clip(dc, {bar.left, bar.top, bar.right - 20, bar.bottom});
    PaintText(dc, bar.left + 3, titleY, m_template.title, kHighlightColour, -1,
              m_captionFont != nullptr ? m_captionFont : m_font);
  }
  int right = m_width - kFrame - 2;
  RECT box = {right - 16, kFrame + 2, right, kFrame + 2 + 14};
  Fill(dc, box, kFaceColour);
  if (m_closePressed) {
    Edge(dc, box, kDarkShadowColour, kHighlightColour);
    Edge(dc, Inset(box, 1), kShadowColour, kFaceColour);
  } else {
    Raised(dc, box);
  }
  int cx = box.left + 4 + (m_closePressed ? 1 : 0);
  int cy = box.top + 3 + (m_closePressed ? 1 : 0);
  // The two strokes cover 8 columns and 7 rows, which the offsets 4 and 3 centre in the box of 16
  // by 14; a pressed box moves the cross by one pixel.
  for (int i = 0; i < 7; ++i) {  // the cross, two pixels wide
    Fill(dc, cx + i, cy + i, cx + i + 2, cy + i + 1, kTextColour);
    Fill(dc, cx + 6 - i, cy + i, cx + 8 - i, cy + i + 1, kTextColour);
  }
}

void Dialog::Paint(DC* dc) {
  // A dialog that cannot be created paints nothing and keeps its dirty flag as it was.
  if (!m_created && !Create()) return;
  PaintFrame(dc);
  gdi::POINT origin = ClientOrigin();
  {
    // OnPaint is held to the client area and runs before the controls, so they lie over whatever
    // it draws.
    ScopedClip clip(dc, {origin.x, origin.y, origin.x + m_clientWidth, origin.y + m_clientHeight});
    OnPaint(dc, origin);
  }
  for (std::size_t i = 0; i < m_controls.size(); ++i) {
    const Control& c = m_controls[i];
    if (!c.visible) continue;
    PaintControl(dc, c, static_cast<int>(i) == m_focus);
  }
  m_dirty = false;
}

void Dialog::PaintControl(DC* dc, const Control& c, bool focused) {
  RECT r = Offset(c.rect, ClientOrigin());
  switch (c.kind) {
    case ControlKind::Static:
      PaintLabel(dc, c.text, r, c.style, c.enabled, true);
      break;
    case ControlKind::GroupBox: {
      int lineY = r.top + m_lineHeight / 2;
      RECT frame = {r.left, lineY, r.right, r.bottom};
      Edge(dc, {frame.left, frame.top, frame.right - 1, frame.bottom - 1}, kShadowColour,
           kShadowColour);
      // The same outline one pixel further right and down in the light colour makes the border
      // look like a groove.
      Edge(dc, {frame.left + 1, frame.top + 1, frame.right, frame.bottom}, kHighlightColour,
           kHighlightColour);
      Fill(dc, frame.left + 1, frame.top + 1, frame.right - 2, frame.top + 2, kHighlightColour);
      Fill(dc, frame.left + 1, frame.top + 1, frame.left + 2, frame.bottom - 2, kHighlightColour);
      if (!c.text.empty()) {
        int underline = -1;
        std::string text = StripMnemonic(c.text, c.style, underline);
        int w = TextWidth(text);
        // Clears a gap in the border, which runs through the middle of the caption's line, with 2
        // pixels to spare on either side of the text. The stripped text serves only to measure;
        // PaintLabel gets the raw one.
        Fill(dc, r.left + 6, r.top, r.left + 10 + w, r.top + m_lineHeight, kFaceColour);
        PaintLabel(dc, c.text, {r.left + 8, r.top, r.left + 8 + w + 1, r.top + m_lineHeight},
                   c.style, c.enabled, false);
      }
      break;
    }
    case ControlKind::Edit:
      PaintEdit(dc, c, focused);
      break;
    case ControlKind::ListBox:
      PaintListBox(dc, c, focused);
      break;
    case ControlKind::PushButton:
      PaintButton(dc, c, focused);
      break;
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
      PaintCheck(dc, c, focused);
      break;
    case ControlKind::Picture:
      if (c.picture != nullptr && c.picture->Valid()) {
        gdi::DC* src = gdi::CreateCompatibleDC(dc);
        if (src != nullptr) {
          gdi::HBITMAP old = gdi::SelectObject(src, const_cast<gdi::Bitmap*>(c.picture));
          // Copied at the picture's own size, neither stretched nor clipped to the control's
          // rectangle.
          gdi::BitBlt(dc, r.left, r.top, c.picture->Width(), c.picture->Height(), src, 0, 0,
                      gdi::SRCCOPY);
          // The bitmap belongs to the control's picture, so it is taken out of the temporary
          // context before that is deleted.
          if (old != nullptr) gdi::SelectObject(src, old);
          gdi::DeleteDC(src);
        }
      }
      break;
  }
}

void Dialog::PaintEdit(DC* dc, const Control& c, bool focused) {
  RECT r = Offset(c.rect, ClientOrigin());
  Fill(dc, Inset(r, 2), c.enabled ? kWindowColour : kFaceColour);
  Sunken(dc, r);
  RECT inner = {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
  ScopedClip clip(dc, inner);
  // Widths are measured on the string as displayed, not on c.text, so the caret and the selection
  // fall between the characters the user sees.
  std::string shown = DisplayText(c);
  int x = r.left + 3 - c.scrollX;
  int y = r.top + (r.bottom - r.top - m_lineHeight) / 2;
  PaintText(dc, x, y, shown, c.enabled ? kTextColour : kShadowColour, -1);
  if (!focused) return;
  int lo = std::min(c.caret, c.anchor);
  int hi = std::max(c.caret, c.anchor);
  if (lo != hi) {
    int x0 = x + TextWidth(shown, lo);
    int x1 = x + TextWidth(shown, hi);
    Fill(dc, x0, y, x1, y + m_lineHeight, kSelectionColour);
    // The whole text is drawn again in the selection's colour, clipped to the bar, so no glyph
    // shifts at its ends. The clip is cut to the inner area by hand because it replaces the outer
    // one.
    ScopedClip selection(
        dc, {std::max(x0, inner.left), inner.top, std::min(x1, inner.right), inner.bottom});
    PaintText(dc, x, y, shown, kHighlightColour, -1);
  } else {
    int cx = x + TextWidth(shown, c.caret);
    Fill(dc, cx, y, cx + 1, y + m_lineHeight, kTextColour);
  }
}

void Dialog::PaintListBox(DC* dc, const Control& c, bool focused) {
  RECT r = Offset(c.rect, ClientOrigin());
  Fill(dc, Inset(r, 2), kWindowColour);
  Sunken(dc, r);
  int rows = std::max(1, (r.bottom - r.top - 4) / m_lineHeight);
  int count = static_cast<int>(c.items.size());
  bool scroll = count > rows;
  RECT inner = {r.left + 2, r.top + 2, r.right - 2 - (scroll ? 16 : 0), r.bottom - 2};
  {
    ScopedClip clip(dc, inner);
    // One row more than fits whole is drawn, so a partly visible last row appears, cut by the
    // clip.
    for (int i = c.topIndex; i < count && i < c.topIndex + rows + 1; ++i) {
      int y = inner.top + (i - c.topIndex) * m_lineHeight;
      const std::string& item = c.items[static_cast<std::size_t>(i)];
      // The selected row is marked only while the list has the focus.
      bool selected = i == c.selected && focused;
      if (selected) Fill(dc, inner.left, y, inner.right, y + m_lineHeight, kSelectionColour);
      PaintText(dc, inner.left + 2, y, item, selected ? kHighlightColour : kTextColour, -1);
      if (selected) FocusRect(dc, {inner.left, y, inner.right, y + m_lineHeight});
    }
  }
  if (scroll) {
    RECT bar = {inner.right, inner.top, inner.right + 16, inner.bottom};
    Fill(dc, bar, gdi::RGB(224, 224, 224));
    int track = bar.bottom - bar.top;
    // The thumb's share of the track is the share of rows in view, but at least 8 pixels. With a
    // track of 100, 7 rows and 20 items it is 35 high; at topIndex 13, the last full page, it
    // starts at 65 and ends exactly at 100.
    int thumb = std::max(8, track * rows / count);
    int top = bar.top + (track - thumb) * c.topIndex / std::max(1, count - rows);
    RECT t = {bar.left, top, bar.right, top + thumb};
    Fill(dc, t, kFaceColour);
    Raised(dc, t);
  }
}

void Dialog::PaintButton(DC* dc, const Control& c, bool focused) {
  RECT r = Offset(c.rect, ClientOrigin());
  int defaultIndex = DefaultButtonIndex();
  // The default button is recognised by address, so c must be the element of m_controls itself; a
  // copy would not match.
  bool isDefault = defaultIndex >= 0 && &m_controls[static_cast<std::size_t>(defaultIndex)] == &c;
  Fill(dc, r, kFaceColour);
  if (isDefault) {
    Edge(dc, r, kDarkShadowColour, kDarkShadowColour);
    // The dark ring takes a pixel on each side, and the border, label and focus rectangle follow
    // the smaller rectangle.
    r = Inset(r, 1);
  }
  if (c.pressed) {
    Edge(dc, r, kDarkShadowColour, kDarkShadowColour);
    Edge(dc, Inset(r, 1), kShadowColour, kShadowColour);
  } else {
    Raised(dc, r);
  }
  int underline = -1;
  std::string text = StripMnemonic(c.text, c.style, underline);
  int w = TextWidth(text);
  int shift = c.pressed ? 1 : 0;
  int x = r.left + (r.right - r.left - w) / 2 + shift;
  int y = r.top + (r.bottom - r.top - m_lineHeight) / 2 + shift;
  if (c.enabled) {
    PaintText(dc, x, y, text, kTextColour, underline);
  } else {
    PaintText(dc, x + 1, y + 1, text, kHighlightColour, underline);
    PaintText(dc, x, y, text, kShadowColour, underline);
  }
  if (focused) FocusRect(dc, Inset(r, 3));
}

void Dialog::PaintCheck(DC* dc, const Control& c, bool focused) {
  RECT r = Offset(c.rect, ClientOrigin());
  const int box = 13;
  int bx = r.left;
  int by = r.top + (r.bottom - r.top - box) / 2;
  COLORREF inside = c.enabled ? kWindowColour : kFaceColour;
  COLORREF mark = c.enabled ? kTextColour : kShadowColour;
  if (c.kind == ControlKind::CheckBox) {
    RECT b = {bx, by, bx + box, by + box};
    Fill(dc, Inset(b, 2), inside);
    Sunken(dc, b);
    if (c.checked) {
      static const int kTick[7] = {2, 3, 4, 3, 2, 1, 0};  // a tick, three pixels high
      for (int i = 0; i < 7; ++i) {
        // Each column is three pixels high and starts at its table offset, so the tick falls to
        // its lowest point in the third column and then rises. It covers pixels 3 to 9 both ways,
        // inside the two-pixel border of the 13-pixel box.
        Fill(dc, bx + 3 + i, by + 3 + kTick[i], bx + 4 + i, by + 6 + kTick[i], mark);
      }
    }
  } else {
    // A round button of 12 pixels: rings shaded from the top left, a dot when checked.
    for (int py = 0; py < 12; ++py) {
      for (int px = 0; px < 12; ++px) {
        // Distances run from pixel centres to the middle of the 12 by 12 square. Corner pixels,
        // 7.8 away, are skipped and keep the background; the dot below 2.0 is a 4 by 4 block
        // without its corners.
        double dx = px + 0.5 - 6.0;
        double dy = py + 0.5 - 6.0;
        double d = std::sqrt(dx * dx + dy * dy);
        bool upperLeft = dx + dy < 0;
        COLORREF colour;
        if (d >= 6.0) continue;
        if (d >= 5.0) colour = upperLeft ? kShadowColour : kHighlightColour;
        else if (d >= 4.0) colour = upperLeft ? kDarkShadowColour : kFaceColour;
        else if (c.checked && d < 2.0) colour = mark;
        else colour = inside;
        gdi::SetPixel(dc, bx + px, by + py, colour);
      }
    }
  }
  RECT textRect = {r.left + box + 4, r.top, r.right, r.bottom};
  int underline = -1;
  std::string text = StripMnemonic(c.text, c.style, underline);
  int lines = std::max(1, (r.bottom - r.top) / m_lineHeight);
  int textY = r.top + (r.bottom - r.top - m_lineHeight * std::min(lines, 1)) / 2;
  PaintLabel(dc, c.text, {textRect.left, textY, textRect.right, r.bottom}, c.style, c.enabled,
             true);
  if (focused) {
    // The focus rectangle goes round the text, not the box, and is no wider than the room for the
    // label, even when the label wraps.
    int w = std::min(TextWidth(text), static_cast<int>(textRect.right - textRect.left));
    FocusRect(dc, {textRect.left - 1, textY - 1, textRect.left + w + 2, textY + m_lineHeight + 1});
  }
}

}  // namespace fp::ui
