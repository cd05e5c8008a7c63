#pragma once
// The application object: its start-up hook is the start-up operation.
#include "platform/window/window.h"

namespace fp {

struct Engine;

class ScreenSaverApp : public Application {
 public:
  ScreenSaverApp(Engine& e, Backend& backend, int argc, const char* const* argv);
  bool InitInstance() override;

 private:
  Engine& m_e;
  int m_argc;
  const char* const* m_argv;
};

}  // namespace fp
