/*
 * Starts one child program with posix_spawn, watches and stops it through waitpid and kill, and
 * turns signals into the return value of a timed wait. SIGCHLD and the stop signals are blocked in
 * the launcher, so they stay pending until sigtimedwait takes them. SignalWait's constructor sets
 * that block, and the grace period in PosixChild::Stop counts on it to be woken by SIGCHLD.
 */
#include "platform/idle/launcher_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

extern char** environ;

namespace fp {

namespace {

// How long a child may take to end after SIGTERM.
constexpr int kStopGraceMs = 3000;

sigset_t LauncherSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : {SIGCHLD, SIGTERM, SIGINT, SIGHUP}) sigaddset(&set, s);
  return set;
}

// An exit with code 3 gives 3; an end by SIGTERM (15) gives 143.
int StatusOf(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return 1;
}

// Waits up to `ms` for one of `set`; answers it, or 0 on time-out.
int WaitSignal(const sigset_t& set, uint64_t ms) {
  // The nanoseconds must stay below one second, hence the split: 1500 ms becomes 1 s and 500000000
  // ns.
  timespec timeout{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  for (;;) {
    const int s = sigtimedwait(&set, nullptr, &timeout);
    if (s >= 0) return s;
    if (errno != EINTR) return 0;
  }
}

class PosixChild : public ChildProcess {
 public:
  explicit PosixChild(std::vector<std::string> argv) : m_argv(std::move(argv)) {}
  ~PosixChild() override { Stop(); }

  bool Start(std::string& error) override {
    // A positive m_pid means a child not yet reaped, so a second Start makes no second child.
    if (m_pid > 0) return true;
    std::vector<char*> args;
    for (std::string& a : m_argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults = LauncherSignals();
    sigemptyset(&none);
    // A spawned program inherits the signal mask; with SIGTERM left blocked, it would not end on
    // Stop's request.
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int r = posix_spawn(&pid, args[0], nullptr, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    // posix_spawn returns the error number itself, so errno is not consulted.
    if (r != 0) {
      error = m_argv[0] + ": " + std::strerror(r);
      return false;
    }
    m_pid = pid;
    return true;
  }

  bool Running(int& status) override {
    if (m_pid <= 0) return false;
    int raw = 0;
    const pid_t r = waitpid(m_pid, &raw, WNOHANG);
    if (r == 0) return true;
    status = r == m_pid ? StatusOf(raw) : 1;
    // Once reaped, the pid may be reused by the system; clearing it keeps a later Stop from
    // signalling a stranger.
    m_pid = 0;
    return false;
  }

  void Stop() override {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    const sigset_t child = [] {
      sigset_t s;
      sigemptyset(&s);
      sigaddset(&s, SIGCHLD);
      return s;
    }();
    int status = 0;
    for (int waited = 0; waited < kStopGraceMs && Running(status); waited += 100)
      WaitSignal(child, 100);
    if (m_pid > 0) {
      // SIGKILL cannot be caught or blocked, so the waitpid without WNOHANG ends and reaps the
      // child.
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
      m_pid = 0;
    }
  }

 private:
  std::vector<std::string> m_argv;
  pid_t m_pid = 0;
};

extern "C" void NoteChild(int) {}

class SignalWait : public LauncherWait {
 public:
  SignalWait() : m_set(LauncherSignals()) {
    // A handler, so that SIGCHLD is never discarded as ignored.
    struct sigaction action {};
    action.sa_handler = NoteChild;
    sigemptyset(&action.sa_mask);
    sigaction(SIGCHLD, &action, nullptr);
    sigprocmask(SIG_BLOCK, &m_set, nullptr);
  }
  int Wait(uint64_t ms) override {
    const int s = WaitSignal(m_set, ms);
    // A child's end looks like a time-out here; the caller learns of it from Running.
    return s == SIGCHLD ? 0 : s;
  }

 private:
  sigset_t m_set;
};

}  // namespace

std::unique_ptr<ChildProcess> MakeChildProcess(std::vector<std::string> argv) {
  return std::make_unique<PosixChild>(std::move(argv));
}

std::unique_ptr<LauncherWait> MakeLauncherWait() { return std::make_unique<SignalWait>(); }

}  // namespace fp
