/*
 * Moves a sprite tick by tick along a straight line, or in circles whose centre travels along that
 * line, and decides what happens on arrival. SetUpPath must run first: it turns angles, loops and
 * radius into the endpoints, starting phase and step count kept in the sprite. PixieFlightStep
 * computes drawX and drawY afresh from those fields and ticksSinceStart, so rounding does not
 * build up between ticks. Unless the flight ends in that tick, it also draws a pending path line
 * and advances the frame.
 */
#include "scene/pixie.h"

#include <cmath>
#include <cstdint>

#include "core/engine.h"
#include "core/error_report.h"
#include "core/failure_points.h"
#include "gfx/sprite_frame.h"
#include "platform/gdi/gdi.h"
#include "platform/text.h"
#include "scene/frame_access.h"
#include "scene/run_state.h"
#include "scene/triggers.h"

namespace fp {

namespace {

constexpr double kPi = 3.14159265358979;

// One correction each way is enough for angles from -539 to 540, giving 0 to 359: 270 becomes -90,
// then 270.
int32_t Bearing(int32_t angle) {
  int32_t b = 180 - angle;
  if (b >= 360) b -= 360;
  if (b < 0) b += 360;
  return b;
}

// A circling flight needs a radius and a number of steps per turn; a radius with no steps has no
// turn to make, and the pixie then flies straight.
bool Circles(const Sprite& s) { return s.radius != 0 && s.steps != 0; }

int32_t Trunc(double v) { return static_cast<int32_t>(std::trunc(v)); }

// Linear interpolation of the circle centre, truncating towards zero.
int32_t Along(int32_t from, int32_t to, int64_t t, int32_t steps) {
  // The distance travelled is what gets truncated: from 10 to 5 at step 1 of 2 gives 10 - 2 = 8.
  // At t == steps the result is exactly `to`; steps must not be 0.
  return static_cast<int32_t>(from - (static_cast<int64_t>(from) - to) * t / steps);
}

// Draws the straight flight line into the first frame of the PixieTarget item, if one is shown.
void DrawPathLine(Engine& e, Sprite& s) {
  // Cleared before any check, so a target that is not shown now is not looked for again on later
  // ticks.
  s.pathPending = false;
  const std::string& target = e.script.PixieTarget;
  if (target.empty() || s.owner == nullptr) return;
  Sprite* q = s.owner->next;
  while (q != nullptr && q->zOrder < kModifyBandTop) q = q->next;
  for (; q != nullptr; q = q->next) {
    if ((q->state == Running || q->state == Frozen) &&
        EqualNoCase(q->label.c_str(), target.c_str())) {
      break;
    }
  }
  if (q == nullptr || q->frames == nullptr || q->frames->image == nullptr) return;
  gdi::DC* dc = e.draw.SpecialSurface;
  if (dc == nullptr) return;
  gdi::Bitmap* oldPicture = gdi::SelectObject(dc, q->frames->image);
  if (oldPicture == nullptr) {
    CheckSelectObject(e, failure::kPixieTarget, "PixieTargetBitmap");
    return;
  }
  const gdi::COLORREF oldText = gdi::SetTextColor(dc, gdi::RGB(0, 0, 0));
  const gdi::COLORREF oldBk = gdi::SetBkColor(dc, gdi::RGB(255, 255, 255));
  gdi::Pen* oldPen = gdi::SelectObject(dc, gdi::GetStockPen(gdi::BLACK_PEN));
  gdi::MoveToEx(dc, s.pathStartX, s.pathStartY, nullptr);
  gdi::LineTo(dc, s.pathEndX, s.pathEndY);
  if (oldPen != nullptr) gdi::SelectObject(dc, oldPen);
  gdi::SetBkColor(dc, oldBk);
  gdi::SetTextColor(dc, oldText);
  gdi::SelectObject(dc, oldPicture);
  // The known cover describes the picture without the line; DrawSprite limits its copy by the
  // cover, so it has to be found again.
  q->frames->coverKnown = false;
  // The picture changed under every sprite that shows it: their areas are repainted this frame.
  for (Sprite* p = s.owner->next; p != nullptr; p = p->next)
    if (p->frames == q->frames) ++p->pictureSerial;
}

void StepFrames(Sprite& s) {
  if (s.frameCount == 1) {
    s.currentFrame = 1;
    return;
  }
  // With an interval of 3, two ticks keep the frame and the third advances it; 0 advances on every
  // tick.
  if (s.frameInterval != 0) {
    s.frameTick += 1;
    if (s.frameTick < s.frameInterval) return;
  }
  s.frameTick = 0;
  s.currentFrame += 1;
  if (s.currentFrame > s.frameCount) s.currentFrame = 1;
}

}  // namespace

void SetUpPath(Sprite& s) {
  s.startBearing = Bearing(s.startAngle);
  s.endBearing = Bearing(s.endAngle);
  if (Circles(s)) {
    s.phaseStart = static_cast<int32_t>(int64_t(s.steps) * s.startBearing / 360);
    s.phaseEnd = static_cast<int32_t>(int64_t(s.steps) * s.endBearing / 360);
    const double thetaStart = 2.0 * s.phaseStart * kPi / s.steps;
    // The centre is placed so that the circling starts at (x, y): startAngle 0 gives bearing 180,
    // half a turn, and a centre one radius below that point.
    s.pathStartX = BoundedPosition(int64_t(Trunc(std::sin(thetaStart) * s.radius)) + s.x);
    s.pathStartY = BoundedPosition(int64_t(s.y) - Trunc(std::cos(thetaStart) * s.radius));
    const double thetaEnd = 2.0 * s.phaseEnd * kPi / s.steps;
    s.pathEndX = BoundedPosition(int64_t(Trunc(std::sin(thetaEnd) * s.radius)) + s.endX);
    s.pathEndY = BoundedPosition(int64_t(s.endY) - Trunc(std::cos(thetaEnd) * s.radius));
    // The end phase may lie before the start phase, so the difference wraps forward. With 36
    // steps, phases 18 and 27 and 2 loops, the flight takes 2 * 36 + 9 = 81 steps.
    int32_t d = s.phaseEnd - s.phaseStart;
    if (d < 0) d += s.steps;
    const int64_t steps = static_cast<int64_t>(s.loops) * s.steps + d;
    s.pathSteps = steps > INT32_MAX ? INT32_MAX : static_cast<int32_t>(steps);
  } else {
    s.phaseStart = 0;
    s.pathSteps = s.steps;
    s.pathStartX = s.x;
    s.pathStartY = s.y;
    s.pathEndX = s.endX;
    s.pathEndY = s.endY;
  }
  // Along divides by pathSteps, so it must be at least 1.
  if (s.pathSteps <= 0) s.pathSteps = 1;
  s.forward = true;
  s.duration = 0;
  s.hovering = false;
  s.creatorFired = false;
  s.frameTick = 0;
}

void PixieFlightStep(Engine& e, Sprite& s, gdi::DC* dc) {
  const int32_t t = s.ticksSinceStart;
  bool end = false;
  bool move = true;
  // Once creatorFired is set, the step count no longer ends the flight; only a mode mismatch does.
  if ((!s.creatorFired && t > s.pathSteps) || !ModeMatches(e.scene, s)) {
    move = false;
    if (!s.reschedule) {
      end = true;
    } else if (s.rescheduleMin == 0 && s.rescheduleMax == 0) {
      s.ticksSinceStart = 1;  // start over: the next tick moves with t = 2
    } else if (s.hovering || s.rescheduleMin != -1) {
      end = true;
    } else {
      // Hover: the centre stays at the end point while the circling goes on.
      s.pathStartX = s.pathEndX;
      s.pathStartY = s.pathEndY;
      if (s.rescheduleMax > 0) {
        // A limited hover lengthens the flight by rescheduleMax rounds of frameCount ticks: 81
        // steps, 3 rounds and 4 frames give 93. Passing that count with hovering set ends the
        // flight.
        const int64_t more = static_cast<int64_t>(s.pathSteps) +
                             static_cast<int64_t>(s.rescheduleMax) * s.frameCount;
        s.pathSteps = more > INT32_MAX ? INT32_MAX : static_cast<int32_t>(more);
      } else {
        s.creatorFired = true;
        s.hovering = true;
        FireTrigger(e, s, dc, s.creatorTrigger);
        if (s.state != Running) return;  // the trigger stopped the pixie
      }
      s.hovering = true;
    }
  }
  if (end) {
    NoteRunEnd(e, s, RunEndCause::RunOver);
    s.hovering = false;
    s.creatorFired = false;
    FireTrigger(e, s, dc, s.creatorTrigger);
    Finish(e, s, dc);
    return;
  }
  if (move) {
    const int32_t cx = Along(s.pathStartX, s.pathEndX, t, s.pathSteps);
    const int32_t cy = Along(s.pathStartY, s.pathEndY, t, s.pathSteps);
    if (Circles(s)) {
      // The offset has the opposite sign to the one in SetUpPath, so the two cancel at the start
      // and end phases and the pixie meets the given points.
      const double theta = 2.0 * (static_cast<double>(s.phaseStart) + t) * kPi / s.steps;
      s.drawX = BoundedPosition(int64_t(cx) - Trunc(std::sin(theta) * s.radius));
      s.drawY = BoundedPosition(int64_t(cy) + Trunc(std::cos(theta) * s.radius));
    } else {
      s.drawX = BoundedPosition(cx);
      s.drawY = BoundedPosition(cy);
    }
    if (s.frames != nullptr) {
      const int32_t w = FrameWidth(s.frames);
      const int32_t h = FrameHeight(s.frames);
      // The first frame's size is used whichever frame is showing, so frames of different sizes do
      // not shift the anchor.
      if (s.alignX == 1) s.drawX -= w / 2;
      else if (s.alignX == 2) s.drawX -= w;
      if (s.alignY == 1) s.drawY -= h / 2;
      else if (s.alignY == 2) s.drawY -= h;
    }
  }
  if (s.pathPending) DrawPathLine(e, s);
  StepFrames(s);
}

}  // namespace fp
