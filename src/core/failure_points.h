#pragma once
// Failure points: the number each report of a failed window or graphics call carries, next to the
// call's name and the short label of the place ("CreateRectRgn() failed at 748 in Window").
// The numbers identify the messages the user sees: users and tests quote them, so they are
// stable and never renumbered. They are not line numbers of this code.
namespace fp::failure {

// The frame's view update and composition (view/compose.cpp).
inline constexpr int kUpdateViewRegion = 1027;   // CreateRectRgn, "UpdateView"
inline constexpr int kUpdateViewClip = 1028;     // SelectClipRgn, "UpdateViewm_dc"
inline constexpr int kBackdropBlit = 578;        // BitBlt, "BitBltBack"
inline constexpr int kPresentScreen = 597;       // BitBlt, "NoStar"
inline constexpr int kPresentScene = 601;        // BitBlt, "NoStar"
inline constexpr int kWindowBandRegion = 748;    // CreateRectRgn, "Window"
inline constexpr int kNoWindowBandRegion = 752;  // CreateRectRgn, "NoWindow"
inline constexpr int kFrameRateRegion = 777;     // CreateRectRgn, "Frame"
inline constexpr int kFrameRateCombine = 778;    // CombineRgn, "Frame"
inline constexpr int kOuterRegion = 788;         // CreateRectRgn, "Outer" (a region shortage)
inline constexpr int kOuterCombine = 789;        // CombineRgn, "OuterComplex" (a shortage)
inline constexpr int kSceneRegion = 818;         // CreateRectRgn, "FullGraphicsSize"
inline constexpr int kFullScreenRegion = 823;    // CreateRectRgn, "FullGraphicsSize"
inline constexpr int kComplexClip = 844;         // SelectClipRgn, "ComplexClipm_dc" (a shortage)
inline constexpr int kWindowClipRegion = 862;    // CreateRectRgn, "Window"
inline constexpr int kWindowClip = 864;          // SelectClipRgn, "Windowm_dc"
inline constexpr int kForegroundClip = 881;      // SelectClipRgn, "Foregroundm_dc" (a shortage)
inline constexpr int kComposeClipRemoved = 935;  // SelectClipRgn, "Clip-pm_dc-NULL"
inline constexpr int kPresentClip = 942;         // SelectClipRgn, "ComplexClippDC" (a shortage)
inline constexpr int kPresentClipRemoved = 961;  // SelectClipRgn, "Clip-pDC-NULL"

// The scene build and the frame loop (view/animation_window.cpp).
inline constexpr int kFirstPaintContext = 265;  // GetDC, "MyWndCreate"
inline constexpr int kFrameRateMetrics = 1250;  // GetTextMetrics, "Initialise"

// The drawing resources (view/draw_resources.cpp, core/state/draw_resources_state.cpp).
inline constexpr int kFont0 = 487;  // CreateFont, "Initialise": fonts 0..6
inline constexpr int kFont1 = 498;
inline constexpr int kFont2 = 509;
inline constexpr int kFont3 = 520;
inline constexpr int kFont4 = 532;
inline constexpr int kFont5 = 543;
inline constexpr int kFont6 = 554;
inline constexpr int kTextMetrics = 569;      // GetTextMetrics, "Initialise"
inline constexpr int kTextFontRestore = 715;  // SelectObject, "Destroy"

// Drawing a sprite (scene/draw_modes.cpp, scene/pixie.cpp).
inline constexpr int kSpriteImage = 1807;      // SelectObject, "Rendering"
inline constexpr int kSpriteMask = 1815;       // SelectObject, "Rendering"
inline constexpr int kFadedSpriteMask = 1839;  // SelectObject, "Rendering"
inline constexpr int kSpritePaint = 1767;      // BitBlt, "AnimPaint"
inline constexpr int kSpriteAnd = 1749;        // BitBlt, "AnimAnd"
inline constexpr int kSpriteOr = 1751;         // BitBlt, "AnimOr"
inline constexpr int kFadeImage = 1833;        // BitBlt, "FadeAndSprite"
inline constexpr int kFadeMask = 1845;         // BitBlt, "FadeAndSprite"
inline constexpr int kFadePaint = 1774;        // BitBlt, "FadeAnimPaint"
inline constexpr int kFadeAnd = 1758;          // BitBlt, "FadeAnimAnd"
inline constexpr int kFadeOr = 1760;           // BitBlt, "FadeAnimOr"
inline constexpr int kSpecialMask = 1914;      // SelectObject, "SpecialMask"
inline constexpr int kSpecialBitmap = 1916;    // SelectObject, "SpecialBitmap"
inline constexpr int kSpecialSource = 1918;    // SelectObject, "SpecialSource"
inline constexpr int kTextScroll = 1933;       // BitBlt, "Scroll"
inline constexpr int kSpecialCopy = 1970;      // BitBlt, "SpecialCpy"
inline constexpr int kSpecialNotAnd = 1972;    // BitBlt, "SpecialNotAnd"
inline constexpr int kPixieTarget = 1406;      // SelectObject, "PixieTargetBitmap"

// Render lists and the dirty region (scene/render_list.cpp).
inline constexpr int kRenderListStart = 2813;  // new CRenderListItem, "Starting"
inline constexpr int kRenderListAdd = 2827;    // new CRenderListItem, "adding"
inline constexpr int kDirtyRegion = 2970;      // CreateRectRgn, "AddtoClipCreate" (a shortage)
inline constexpr int kDirtyCombine = 2981;     // CombineRgn, "AddtoClip" (a shortage)

// The splash (scene/splash.cpp) and picture conversion (gfx/get_ddb.cpp).
inline constexpr int kSplashBlit = 544;         // BitBlt, "Splash"
inline constexpr int kConversionContext = 866;  // GetDC, "GetDDB"
inline constexpr int kTrueColourPicture = 891;  // an unsupported true-colour image, "colours"

// The true-saver star opening (effects/star.cpp).
inline constexpr int kNewStarSquareA = 125;     // CreatePolygonRgn, "starA"
inline constexpr int kNewStarSquareB = 126;     // CreatePolygonRgn, "starB"
inline constexpr int kNewStarUnion = 127;       // CombineRgn, "PolyStar"
inline constexpr int kNewStarClip = 210;        // SelectClipRgn, "NewStarclip"
inline constexpr int kNewStarCopy = 213;        // BitBlt, "NewStarmdc"
inline constexpr int kStarPictureCopy = 227;    // BitBlt, "TSmdcBlt"
inline constexpr int kStarShowWhole = 263;      // BitBlt, "TSDCblt"
inline constexpr int kStarShowDirty = 265;      // BitBlt, "TSDCblt"
inline constexpr int kStarMaskPicture = 276;    // CreateCompatibleBitmap, "NewMask"
inline constexpr int kStarMaskContext = 283;    // CreateCompatibleDC, "NewMask"
inline constexpr int kStarClearWhole = 406;     // CreateRectRgn, "StarClearWhole"
inline constexpr int kOldStarClearA = 427;      // CreatePolygonRgn, "help"
inline constexpr int kOldStarClearB = 428;      // CreatePolygonRgn, "clear"
inline constexpr int kOldStarClearUnion = 429;  // CombineRgn, "StarPoly"
inline constexpr int kOldStarNewA = 496;        // CreatePolygonRgn, "help"
inline constexpr int kOldStarNewB = 497;        // CreatePolygonRgn, "star"
inline constexpr int kOldStarNewUnion = 498;    // CombineRgn, "PolyStar"
inline constexpr int kStarNotClear = 503;       // CombineRgn, "NotClear"
inline constexpr int kStarClearClip = 510;      // SelectClipRgn, "StarClearpDC"
inline constexpr int kStarClip = 516;           // SelectClipRgn, "StarpDC"
inline constexpr int kStarCopy = 517;           // BitBlt, "StarpDC"

}  // namespace fp::failure
