#include "app/idle_launcher.h"

#include <algorithm>
#include <ostream>

namespace fp {

IdleDecision IdlePolicy::Next(uint64_t idleMs, bool inhibited, bool locked, bool saverRunning) {
  IdleDecision d;
  if (saverRunning) {
    // The locker owns the screen once the session locks.
    if (locked) d = {IdleStep::StopSaver, kIdlePollMs, "the session locked"};
    return d;
  }
  if (idleMs < m_delayMs) m_armed = true;
  // After a saver, only the user's return arms the launcher again: a saver that ended without
  // input (or was stopped) leaves the session idle, and must not be started over and over.
  if (!m_armed) return d;
  if (idleMs < m_delayMs) {
    // The idle time grows by at most the time that passes: nothing can happen before the delay.
    d.waitMs = std::max(kIdlePollMs, m_delayMs - idleMs);
    return d;
  }
  if (locked || inhibited) return d;
  m_armed = false;
  d.step = IdleStep::StartSaver;
  d.reason = "idle for " + std::to_string(idleMs / 1000) + " s";
  return d;
}

int RunIdleLauncher(SessionIdle& session, IdlePolicy& policy, ChildProcess& saver,
                    LauncherWait& waiter, std::ostream& log) {
  log << "frostpane idle: watching " << session.SourceName() << "; the saver starts after "
      << policy.DelayMs() / 1000 << " s idle" << std::endl;
  bool running = false;
  int failures = 0;
  for (;;) {
    int status = 0;
    if (running && !saver.Running(status)) {
      running = false;
      log << "frostpane idle: the saver ended (status " << status << ")" << std::endl;
    }
    IdleDecision d;
    uint64_t idleMs = 0;
    if (session.IdleTime(idleMs)) {
      failures = 0;
      bool inhibited = false, locked = false;
      if (policy.NeedsState(idleMs, running)) {
        locked = session.Locked();
        inhibited = !running && !locked && session.Inhibited();
      }
      d = policy.Next(idleMs, inhibited, locked, running);
    } else if (++failures >= kIdleMaxFailures) {
      log << "frostpane idle: " << session.SourceName() << " no longer answers; the launcher ends"
          << std::endl;
      if (running) saver.Stop();
      return 1;
    }
    if (d.step == IdleStep::StartSaver) {
      std::string error;
      if (!saver.Start(error)) {
        log << "frostpane idle: the saver could not be started: " << error << std::endl;
        return 1;
      }
      running = true;
      log << "frostpane idle: " << d.reason << ": the saver starts" << std::endl;
    } else if (d.step == IdleStep::StopSaver) {
      saver.Stop();
      running = false;
      log << "frostpane idle: " << d.reason << ": the saver was stopped" << std::endl;
    }
    if (const int signal = waiter.Wait(d.waitMs); signal != 0) {
      if (running) saver.Stop();
      log << "frostpane idle: ends on signal " << signal << std::endl;
      return 0;
    }
  }
}

}  // namespace fp
