// Placeholder bodies, replaced file by file.
#include "platform/gdi/gdi_internal.h"

namespace fp::gdi {

struct FontFace {};
// The kind given here is what the generic SelectObject switches on before it casts an object to
// Font, so it has to match the class.
Font::Font() : GdiObject(ObjectKind::Font) {}
Font::~Font() = default;
// Makes a fresh object on each call; the caller gets its own raw pointer, not a shared one.
Font* MakeSystemFont() { return new Font(); }

// The drawing calls from here to LineTo touch neither context nor pixels and answer with their own
// failure value: FALSE, 0 or CLR_INVALID.
BOOL BitBlt(HDC, int, int, int, int, HDC, int, int, DWORD) { return FALSE; }
BOOL BitBltGeneric(HDC, int, int, int, int, HDC, int, int, DWORD) { return FALSE; }
BOOL PatBlt(HDC, int, int, int, int, DWORD) { return FALSE; }
bool MakeBrushSource(const DC&, const Brush*, BrushSource*) { return false; }
BOOL Rectangle(HDC, int, int, int, int) { return FALSE; }
int FillRect(HDC, const RECT*, HBRUSH) { return 0; }
COLORREF SetPixel(HDC, int, int, COLORREF) { return CLR_INVALID; }
COLORREF GetPixel(HDC, int, int) { return CLR_INVALID; }
BOOL MoveToEx(HDC, int, int, POINT*) { return FALSE; }
BOOL LineTo(HDC, int, int) { return FALSE; }
HFONT CreateFontA(int, int, int, int, int, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                  const char*) { return nullptr; }
// Passes its fourteen arguments on in the same order, so both names give the same result.
HFONT CreateFont(int h, int w, int e, int o, int wt, DWORD i, DWORD u, DWORD s, DWORD c, DWORD op,
                 DWORD cp, DWORD q, DWORD pf, const char* f) {
  return CreateFontA(h, w, e, o, wt, i, u, s, c, op, cp, q, pf, f);
}
BOOL TextOutA(HDC, int, int, const char*, int) { return FALSE; }
BOOL TextOut(HDC dc, int x, int y, const char* t, int n) { return TextOutA(dc, x, y, t, n); }
BOOL GetTextExtentPointA(HDC, const char*, int, SIZE*) { return FALSE; }
// This and the next function go through GetTextExtentPointA, so a change there reaches all three
// names. The size is left unwritten when the answer is FALSE.
BOOL GetTextExtentPoint32A(HDC dc, const char* t, int n, SIZE* s) { return GetTextExtentPointA(dc, t, n, s); }
BOOL GetTextExtentPoint(HDC dc, const char* t, int n, SIZE* s) { return GetTextExtentPointA(dc, t, n, s); }
BOOL GetTextMetricsA(HDC, TEXTMETRIC*) { return FALSE; }
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* m) { return GetTextMetricsA(dc, m); }
// The answer is negative, not 0, so callers have to compare the sign.
int StretchDIBits(HDC, int, int, int, int, int, int, int, int, const void*, const BITMAPINFO*, UINT,
                  DWORD) { return -1; }
int StretchDIBitsBounded(HDC, int, int, int, int, int, int, int, int, const void*, std::size_t,
                         const BITMAPINFO*, UINT, DWORD) { return -1; }
bool SavePng(const Bitmap&, const std::string&) { return false; }

}  // namespace fp::gdi
