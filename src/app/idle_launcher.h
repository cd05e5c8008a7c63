#pragma once
// The idle launcher's policy and loop: the saver starts when the session has been idle for the
// delay, never while a program inhibits it or the session is locked, and stops when the session
// locks; after a saver the launcher waits for the user's return before it may start another.
// The session, the saver process and the waiting are interfaces, so that the policy runs on a
// virtual clock in tests.
#include <cstdint>
#include <iosfwd>
#include <string>

#include "platform/idle/launcher_process.h"
#include "platform/idle/session_idle.h"

namespace fp {

// The smallest pause between two readings (the launcher polls at most once a second).
inline constexpr uint64_t kIdlePollMs = 1000;
// Readings that may fail in a row before the launcher gives up on its source.
inline constexpr int kIdleMaxFailures = 3;

enum class IdleStep { Wait, StartSaver, StopSaver };

struct IdleDecision {
  IdleStep step = IdleStep::Wait;
  uint64_t waitMs = kIdlePollMs;  // until the next reading
  std::string reason;             // for the log: why a saver starts or stops
};

// The decision from one reading.
class IdlePolicy {
 public:
  explicit IdlePolicy(uint64_t delayMs) : m_delayMs(delayMs) {}
  // Whether the policy needs the session's state (inhibitors, lock) for this idle time.
  bool NeedsState(uint64_t idleMs, bool saverRunning) const {
    return saverRunning || (Armed(idleMs) && idleMs >= m_delayMs);
  }
  IdleDecision Next(uint64_t idleMs, bool inhibited, bool locked, bool saverRunning);
  uint64_t DelayMs() const { return m_delayMs; }

 private:
  // The user came back since the last saver (or none ran yet).
  bool Armed(uint64_t idleMs) const { return m_armed || idleMs < m_delayMs; }

  uint64_t m_delayMs;
  bool m_armed = true;
};

// Runs until a stop signal (answers 0) or the idle source is lost (answers 1). Events go to `log`.
int RunIdleLauncher(SessionIdle& session, IdlePolicy& policy, ChildProcess& saver,
                    LauncherWait& waiter, std::ostream& log);

}  // namespace fp
