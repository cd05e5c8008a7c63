#pragma once
// What the idle launcher needs of the process around it: a child program it starts and stops,
// and a wait between readings that ends early when the child ends or a stop signal comes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fp {

class ChildProcess {
 public:
  virtual ~ChildProcess() = default;
  virtual bool Start(std::string& error) = 0;
  // Whether it still runs; reaps it when it has ended (then `status` is its exit status, or
  // 128 + the signal that ended it).
  virtual bool Running(int& status) = 0;
  // Asks it to end (SIGTERM) and waits for it; kills it when it has not ended after a few seconds.
  virtual void Stop() = 0;
};

class LauncherWait {
 public:
  virtual ~LauncherWait() = default;
  // Waits up to `ms`, less when a child ends. Answers the signal that asks to stop (SIGTERM,
  // SIGINT, SIGHUP), or 0.
  virtual int Wait(uint64_t ms) = 0;
};

// The program `argv` (argv[0] a path) as a child with this process's environment.
std::unique_ptr<ChildProcess> MakeChildProcess(std::vector<std::string> argv);
// Blocks SIGCHLD and the stop signals in this process (a child starts with them unblocked) and
// waits for them.
std::unique_ptr<LauncherWait> MakeLauncherWait();

}  // namespace fp
