#pragma once
// Error reporting: problem codes, API failure checks, the error screen and the debug trace.
#include <cstdint>
#include <string>

namespace fp {

struct Engine;

enum class ErrorKind : int {
  NoMemory,
  UnexpectedApi,
  ResourceAccess,
  InsufficientResources,
  ResourceLoad,
  RleDecompressor,
  FileAccess,
  Unlisted
};

// Records a problem code (the first nonzero one wins).
void Checktb(Engine& e, int32_t code);
// Reports a failed window or graphics call; answers ShowFatal's result.
int ReportApiFailure(Engine& e, const char* callName, int line, const char* place,
                     const char* buildTime);
// The per-call checks: each reports its call name with the error module's build time.
int CheckSelectObject(Engine& e, int line, const char* place);
int CheckSelectClipRgn(Engine& e, int line, const char* place);
int CheckCreateRectRgn(Engine& e, int line, const char* place);
int CheckCombineRgn(Engine& e, int line, const char* place);
int CheckBitBlt(Engine& e, int line, const char* place);
int CheckGetDC(Engine& e, int line, const char* place);
// Turns the pending code into an ErrorKind and reports it; answers ShowFatal's result.
int ReportProblem(Engine& e, const char* label, const char* detail);
// Shows the error screen once (-999); 0 when the animation had already stopped.
int ShowFatal(Engine& e, const char* text);
// One line of debugger output; always on.
void Trace(Engine& e, const char* text);
// printf-style helper for the progress lines.
void TraceF(Engine& e, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace fp
