// Error reporting: problem codes, API failure checks, the error screen and the debug trace.
#include "core/error_report.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/engine.h"
#include "core/reporting_window.h"
#include "platform/backend.h"
#include "platform/window/window.h"

namespace fp {
namespace {

// The build time of this module, shown in every report it formats so that a message can be
// matched with a build.
constexpr const char* kBuildTime = __TIME__;

constexpr std::size_t kReportSize = 500;   // 499 characters and the terminator
constexpr std::size_t kChecktbSize = 100;  // 99 characters and the terminator

// A backend's answer replaces the process environment, which is read only when the engine has no
// backend.
bool EnvironmentHas(Engine& e, const char* name) {
  if (e.backend != nullptr) return e.backend->HasEnvironmentVariable(name);
  return std::getenv(name) != nullptr;
}

// Groups the problem codes by the message they lead to. Code 0, nothing recorded, also lands in
// Unlisted, as does a code with no case here.
ErrorKind KindFor(int32_t code) {
  switch (code) {
    case 55:
    case 56:
    case 65:
    case 66:
    case 76:
      return ErrorKind::NoMemory;
    case -1:
    case 71:
    case 73:
      return ErrorKind::UnexpectedApi;
    case 29:
      return ErrorKind::ResourceAccess;
    case 11:
    case 12:
    case 31:
    case 33:
    case 36:
      return ErrorKind::InsufficientResources;
    case 7:
    case 8:
      return ErrorKind::ResourceLoad;
    case -23:
    case -22:
    case -21:
    case -12:
    case -11:
    case -10:
      return ErrorKind::RleDecompressor;
    case -78:
      return ErrorKind::FileAccess;
    default:
      return ErrorKind::Unlisted;
  }
}

const char* KindText(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::NoMemory:
      return "No memory available";
    case ErrorKind::UnexpectedApi:
      return "Unexpected API error";
    case ErrorKind::ResourceAccess:
      return "Resource access error";
    case ErrorKind::InsufficientResources:
      return "Insufficient memory and/or GDI resource";
    case ErrorKind::ResourceLoad:
      return "Resource load error";
    case ErrorKind::RleDecompressor:
      return "RLE decompressor error";
    case ErrorKind::FileAccess:
      return "File access/load error";
    case ErrorKind::Unlisted:
      break;
  }
  return "Unlisted error";
}

// Appends a formatted piece to a bounded buffer; the text is cut at the limit, never overrun.
void AppendF(char* buffer, std::size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// The buffer must already hold a terminated string, since its length decides where the new piece
// starts. With 480 of 500 bytes used, 19 more characters and the terminator fit.
void AppendF(char* buffer, std::size_t size, const char* format, ...) {
  std::size_t used = std::strlen(buffer);
  // Only the terminator's place is left; a further piece is dropped whole.
  if (used + 1 >= size) return;
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer + used, size - used, format, args);
  va_end(args);
}

}  // namespace

// The code stays in view.tb until ReportProblem reports and clears it, so later codes are not
// stored meanwhile. A code of 0 changes nothing.
void Checktb(Engine& e, int32_t code) {
  if (e.view.tb == 0) e.view.tb = code;
  // Negative codes are shown at once when ZVTSTRICT exists. The text carries the code just passed
  // in, even if view.tb keeps an earlier one, and view.tb stays pending afterwards.
  if (code < 0 && EnvironmentHas(e, "ZVTSTRICT")) {
    char text[kChecktbSize];
    std::snprintf(text, sizeof text, "Checktb = %d (%s)", code, kBuildTime);
    ShowFatal(e, text);
  }
}

int ReportApiFailure(Engine& e, const char* callName, int line, const char* place,
                     const char* buildTime) {
  // Read before anything else, because a later API call may replace the stored error.
  uint32_t lastError = GetLastError();
  char text[kReportSize];
  std::snprintf(
      text, sizeof text,
      "A problem has occurred (t = %ld).\nThe %s Windows API call has returned an error (%xh).\n"
      "Maybe your computer is short of resources (ie virtual memory),\nor perhaps there is a bug "
      "in "
      "the program.\nPress a Key to abort.\n[Called from line %d (%s), compiled %s]",
      static_cast<long>(e.view.SceneSeconds), callName != nullptr ? callName : "", lastError, line,
      place != nullptr ? place : "", buildTime != nullptr ? buildTime : "");
  return ShowFatal(e, text);
}

int CheckSelectObject(Engine& e, int line, const char* place) {
  return ReportApiFailure(e, "SelectObject()", line, place, kBuildTime);
}
int CheckSelectClipRgn(Engine& e, int line, const char* place) {
  return ReportApiFailure(e, "SelectClipRgn()", line, place, kBuildTime);
}
int CheckCreateRectRgn(Engine& e, int line, const char* place) {
  return ReportApiFailure(e, "CreateRectRgn()", line, place, kBuildTime);
}
int CheckCombineRgn(Engine& e, int line, const char* place) {
  return ReportApiFailure(e, "CombineRgn()", line, place, kBuildTime);
}
int CheckBitBlt(Engine& e, int line, const char* place) {
  return ReportApiFailure(e, "BitBlt()", line, place, kBuildTime);
}
int CheckGetDC(Engine& e, int line, const char* place) {
  return ReportApiFailure(e, "GetDC()", line, place, kBuildTime);
}

// Builds the report in pieces, so an overlong label or detail cuts the end of the text, the key
// prompt first. With tb = 76 the heading is "No memory available" and the bracket ends in tb=76.
int ReportProblem(Engine& e, const char* label, const char* detail) {
  char text[kReportSize];
  text[0] = '\0';
  AppendF(text, sizeof text, "There is a problem -\n %s", KindText(KindFor(e.view.tb)));
  AppendF(text, sizeof text, "\n[%s at t=%ld\n%s, tb=%d]", label != nullptr ? label : "",
          static_cast<long>(e.view.SceneSeconds), detail != nullptr ? detail : "", e.view.tb);
  // Cleared only after both pieces above have used it; from here Checktb can record a new code.
  e.view.tb = 0;
  AppendF(text, sizeof text, "\n\nPress a Key to to abort.");
  // Set even when ShowFatal then returns 0 because an earlier error has stopped the animation.
  e.view.SlowRefresh = true;
  return ShowFatal(e, text);
}

// Every report in this module ends here. ErrorStopped is a latch that this code never resets, so
// only the first error is kept, traced and drawn; later ones return 0 and their text is dropped.
int ShowFatal(Engine& e, const char* text) {
  if (e.view.ErrorStopped) return 0;
  // Set before the sink and the window are called, so that a failure reported while the error
  // screen is being drawn returns at once instead of recursing.
  e.view.ErrorStopped = true;
  e.view.ModalActive = true;
  e.view.lastFatalText = text != nullptr ? text : "";
  if (e.traceSink) e.traceSink("error", e.view.lastFatalText);
  if (e.mainWindow != nullptr) e.mainWindow->DrawErrorScreen(e.view.lastFatalText.c_str(), true);
  // ModalActive covers only the sink and drawing calls above, while ErrorStopped remains set.
  e.view.ModalActive = false;
  return -999;
}

// The sink takes precedence: the backend's debug output gets the line only when no sink is set,
// and with neither the line is dropped.
void Trace(Engine& e, const char* text) {
  if (text == nullptr) return;
  if (e.traceSink) {
    e.traceSink("trace", text);
  } else if (e.backend != nullptr) {
    e.backend->DebugOutput(text);
  }
}

void TraceF(Engine& e, const char* format, ...) {
  // Lines longer than 499 characters are cut.
  char text[kReportSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  Trace(e, text);
}

}  // namespace fp
