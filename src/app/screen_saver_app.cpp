/*
 * Carries the engine and command line from construction to InitInstance, which passes them to
 * StartUp and returns its answer.
 */
#include "app/screen_saver_app.h"

#include "app/startup.h"
#include "core/engine.h"

namespace fp {

ScreenSaverApp::ScreenSaverApp(Engine& e, Backend& backend, int argc, const char* const* argv)
    : Application(backend), m_e(e), m_argc(argc), m_argv(argv) {}

bool ScreenSaverApp::InitInstance() { return StartUp(m_e, m_argc, m_argv); }

}  // namespace fp
