#pragma once
// `frostpane render`: a headless run of the saver for scene authors and tests. A virtual clock
// starts at the given date and time and advances exactly 100 ms per tick; input comes from a
// script; the window's picture is written as PNG and the run as a JSON Lines trace.
//
//   render_options   the command line: RenderOptions, ParseRenderOptions, RenderUsage
//   render_trace     the JSON Lines of the trace and where they go
//   render_command   the run
#include <functional>
#include <ostream>

#include "commands/render_options.h"
#include "commands/render_trace.h"

namespace fp {

struct Engine;

// Runs the headless saver; answers the exit status (0, 3 when the error screen was shown, 1 when
// no window could be made or the outputs could not be written).
int RunRender(const RenderOptions& options, std::ostream& log);
// The same run; `watch` sees the engine after every tick, while the scene stands (`last` on the
// run's last tick).
using RenderWatch = std::function<void(const Engine& e, bool last)>;
int RunRender(const RenderOptions& options, std::ostream& log, const RenderWatch& watch);
// The whole subcommand: argv[0] is the program, argv[1] "render".
int RunRenderCommand(int argc, char** argv);

}  // namespace fp
