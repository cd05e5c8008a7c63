// The room's layout in scene coordinates (800 x 600). The backdrop is painted
// from these numbers and the built-in script places its sprites by them, so
// they are the one source of truth for where things are.
#pragma once

namespace fp::layout {

struct Rect {
  int x, y, w, h;
  constexpr int Right() const { return x + w; }
  constexpr int Bottom() const { return y + h; }
};

struct Named {
  const char* name;
  Rect rect;
};

inline constexpr Rect kScene{0, 0, 800, 600};
inline constexpr int kCeilingY = 30;               // ceiling line (mistletoe, streamers hang below)
inline constexpr int kPictureRailY = 96;           // picture rail (hollyr sits on it)
inline constexpr int kFloorBackY = 470;            // where the back wall meets the floor
inline constexpr int kFloorFrontY = 560;           // front edge of the rug
inline constexpr Rect kWindow{270, 60, 300, 260};  // window opening; winbcka sits exactly on it
inline constexpr int kWindowViewY = 80;            // winbckb/winbckc top, relative to the window
inline constexpr int kSillY = 236;  // inside the window: top of the outside sill (robins)
inline constexpr Rect kTree{30, 180, 220, 375};  // tree place; the tree set is 220 x 370
// tree, twink and twinkb share one picture size and are placed at kTree.x, kTree.y;
// the star set sits on the tip
inline constexpr Rect kTreeStar{kTree.x + 98, kTree.y - 4, 24, 24};
inline constexpr Rect kFireplace{590, 300, 200, 230};  // chimney breast from the mantel top down
inline constexpr int kMantelTopY = 300;  // top of the mantel shelf (cards, candles, twig)
inline constexpr Rect kHearth{630, 400, 120, 120};     // hearth opening (fire, stuck boots)
inline constexpr Rect kMantelClock{658, 236, 64, 64};  // clock face position on the mantel
// The analogue clock turns its hands about (w / 2 + 1, h / 2 + 1) of its picture;
// the dial is painted round that point, with a dark hands area of this radius.
inline constexpr int kClockCentre = 33;
inline constexpr int kClockHandsRadius = 21;
inline constexpr Rect kArmchair{360, 380, 200, 195};  // jstchr / inseat
inline constexpr Rect kSideTable{270, 440, 80, 80};   // side table (glass)
inline constexpr Rect kAlarmClock{275, 407, 70, 34};  // alarm clock on the side table (bantax)
// The digital clock writes its text from (5, 5) of its picture: the LCD covers this part.
inline constexpr Rect kAlarmLcd{4, 4, 62, 26};
inline constexpr Rect kWreath{650, 120, 110, 110};  // wall above the mantel
inline constexpr Rect kCurtainLeft{250, 40, 170,
                                   300};  // hl: curtain from the rail to below the sill
inline constexpr Rect kCurtainRight{420, 40, 170, 300};  // hr

// For the contact sheet.
inline constexpr Named kAll[] = {
    {"window opening", kWindow}, {"tree place", kTree},          {"tree star", kTreeStar},
    {"fireplace", kFireplace},   {"hearth opening", kHearth},    {"mantel clock", kMantelClock},
    {"armchair", kArmchair},     {"side table", kSideTable},     {"alarm clock", kAlarmClock},
    {"wreath", kWreath},         {"curtain left", kCurtainLeft}, {"curtain right", kCurtainRight},
};

}  // namespace fp::layout
