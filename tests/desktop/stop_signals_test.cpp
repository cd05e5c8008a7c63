// SIGTERM and SIGINT only record a request; the process goes on until its loop ends it.
#include "platform/stop_signals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace fp {
namespace {

TEST(StopSignals, TermAndIntAreRecordedNotFatal) {
  InstallStopSignals();
  InstallStopSignals();  // twice is harmless
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    ClearStopRequest();
    EXPECT_EQ(StopRequested(), 0);
    ASSERT_EQ(std::raise(sig), 0);
    EXPECT_EQ(StopRequested(), sig);  // still alive to look
  }
  ClearStopRequest();
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGINT, SIG_DFL);
}

}  // namespace
}  // namespace fp
