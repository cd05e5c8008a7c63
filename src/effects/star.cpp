#include "effects/star.h"
namespace fp {
void StartStar(Engine&, gdi::DC*, int, int, int, int, int) {}
void StopStar(Engine&) {}
}  // namespace fp
