#pragma once
// The engine context: every process-wide value of the saver, grouped by subsystem, so that a
// test can build a fresh engine. Code reaches the values through the Engine it is given; time
// comes only from the backend's clock and random numbers only from view.random.
#include <functional>
#include <string_view>

#include "core/app_state.h"
#include "core/state/draw_resources_state.h"
#include "core/state/effects_state.h"
#include "core/state/gfx_state.h"
#include "core/state/scene_state.h"
#include "core/state/script_state.h"
#include "core/state/sound_state.h"
#include "core/view_state.h"

namespace fp {

class Backend;          // platform/backend.h
class ReportingWindow;  // core/reporting_window.h

// Kinds of trace record: "trace" (progress lines), "messagebox", "error" (error screen text),
// "sound" (a wave played), "script" (the reader's detailed trace).
using TraceSink = std::function<void(std::string_view kind, std::string_view text)>;

struct Engine {
  AppState app;
  ViewState view;
  DrawResources draw;
  SceneState scene;
  ScriptState script;
  GfxState gfx;
  EffectsState effects;
  SoundState sound;

  Backend* backend = nullptr;             // clock, input, presentation, audio
  ReportingWindow* mainWindow = nullptr;  // the window that shows the scene, if any
  TraceSink traceSink;                    // receives Trace() lines and other records
};

}  // namespace fp
