#include "effects/star.h"

#include "app/engine.h"

namespace fp {
void ConfigureStar(Engine& e, bool oldStar, bool newStar, int32_t vx, int32_t vy) {
  StarState& s = e.effects.star;
  s.configured = true;
  s.variant = oldStar ? StarVariant::OldStar : (newStar ? StarVariant::NewStar : StarVariant::Picture);
  s.vx = vx;
  s.vy = vy;
}
void StartStar(Engine&, gdi::DC*, int, int, int, int, int) {}
void StopStar(Engine&) {}
bool StarFrame(Engine&, gdi::DC*) { return false; }
bool NewStarFrame(Engine&, gdi::DC*) { return false; }
bool OldStarFrame(Engine&, gdi::DC*) { return true; }
bool PolyStar(Engine&, gdi::HRGN, int, int, int, const PolyStarPlaces&) { return false; }
}  // namespace fp
