/*
 * Defines the verb functions with bodies that answer true without reading a field or touching the
 * scene, and a colour count fixed at 65535.
 */
#include "script/verbs.h"
namespace fp {
int ScriptColourCount(Engine&, gdi::DC*) { return 65535; }
#define STUB(n) bool n(VerbCall&) { return true; }
STUB(VerbPalette) STUB(VerbSize) STUB(VerbOptions) STUB(VerbSplash) STUB(VerbBackdrop)
STUB(VerbWindow) STUB(VerbFadePat) STUB(VerbTrueMask) STUB(VerbOrigin) STUB(VerbViewport)
STUB(VerbCurrent) STUB(VerbPrepare) STUB(VerbGravity) STUB(VerbMSimpleEnds) STUB(VerbSnow)
STUB(VerbDays) STUB(VerbDay) STUB(VerbDate) STUB(VerbData) STUB(VerbDataset) STUB(VerbPixiePath)
STUB(VerbText) STUB(VerbItem) STUB(VerbSound)
}  // namespace fp
