// The idle launcher's policy on a virtual clock: a session whose idle time, inhibitors and lock
// follow a script of events, a saver that ends on input, and a wait that advances the clock.
#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <string>
#include <vector>

#include "app/idle_launcher.h"

namespace fp {
namespace {

constexpr uint64_t S = 1000;  // one second in milliseconds

enum class Ev { Input, Lock, Unlock, Inhibit, Uninhibit, SaverEndsAlone, SourceFails, StopSignal };
struct Event {
  uint64_t at;
  Ev what;
};

// The whole world of one run: the clock, the session and the saver.
struct World {
  uint64_t now = 0;
  uint64_t lastInput = 0;
  bool locked = false, inhibited = false, sourceFails = false, stop = false;
  bool saverRunning = false, saverEnded = false;
  std::vector<uint64_t> starts, stops;
  std::vector<uint64_t> readings;  // times of idle-time readings
  std::vector<uint64_t> waits;     // every wait asked for
  int stateQueries = 0;
  std::vector<Event> events;
  std::size_t next = 0;

  // Applies the events due at `now`; answers whether the saver ended (a wake-up).
  bool Apply() {
    bool woke = false;
    for (; next < events.size() && events[next].at <= now; ++next) {
      switch (events[next].what) {
        case Ev::Input:
          lastInput = now;
          if (saverRunning) {  // the saver ends on input
            saverRunning = false;
            saverEnded = true;
            woke = true;
          }
          break;
        case Ev::Lock:
          locked = true;
          break;
        case Ev::Unlock:
          locked = false;
          break;
        case Ev::Inhibit:
          inhibited = true;
          break;
        case Ev::Uninhibit:
          inhibited = false;
          break;
        case Ev::SaverEndsAlone:
          if (saverRunning) {
            saverRunning = false;
            saverEnded = true;
            woke = true;
          }
          break;
        case Ev::SourceFails:
          sourceFails = true;
          break;
        case Ev::StopSignal:
          stop = true;
          woke = true;
          break;
      }
    }
    return woke;
  }
};

class FakeSession : public SessionIdle {
 public:
  explicit FakeSession(World& w) : m_w(w) {}
  std::string SourceName() const override { return "the fake session"; }
  bool IdleTime(uint64_t& ms) override {
    m_w.readings.push_back(m_w.now);
    if (m_w.sourceFails) return false;
    ms = m_w.now - m_w.lastInput;
    return true;
  }
  bool Inhibited(std::string*) override {
    ++m_w.stateQueries;
    return m_w.inhibited;
  }
  bool Locked(std::string*) override {
    ++m_w.stateQueries;
    return m_w.locked;
  }

 private:
  World& m_w;
};

class FakeSaver : public ChildProcess {
 public:
  explicit FakeSaver(World& w) : m_w(w) {}
  bool Start(std::string&) override {
    EXPECT_FALSE(m_w.saverRunning) << "a second saver at " << m_w.now;
    m_w.saverRunning = true;
    m_w.saverEnded = false;
    m_w.starts.push_back(m_w.now);
    return true;
  }
  bool Running(int& status) override {
    status = 0;
    return m_w.saverRunning;
  }
  void Stop() override {
    if (m_w.saverRunning) m_w.stops.push_back(m_w.now);
    m_w.saverRunning = false;
  }

 private:
  World& m_w;
};

class FakeWait : public LauncherWait {
 public:
  explicit FakeWait(World& w) : m_w(w) {}
  int Wait(uint64_t ms) override {
    m_w.waits.push_back(ms);
    const uint64_t until = m_w.now + ms;
    // Events in between happen at their time; the saver's end or a signal wakes the wait.
    while (m_w.next < m_w.events.size() && m_w.events[m_w.next].at <= until) {
      m_w.now = std::max(m_w.now, m_w.events[m_w.next].at);
      if (m_w.Apply()) return m_w.stop ? SIGTERM : 0;
    }
    m_w.now = until;
    return 0;
  }

 private:
  World& m_w;
};

struct Outcome {
  World w;
  int code = -1;
  std::string log;
};

// Runs the launcher with `delay` over `events`; a stop signal at `end` closes every run.
Outcome RunScenario(uint64_t delay, std::vector<Event> events, uint64_t end) {
  Outcome r;
  events.push_back({end, Ev::StopSignal});
  r.w.events = std::move(events);
  FakeSession session(r.w);
  FakeSaver saver(r.w);
  FakeWait wait(r.w);
  IdlePolicy policy(delay);
  std::ostringstream log;
  r.code = RunIdleLauncher(session, policy, saver, wait, log);
  r.log = log.str();
  return r;
}

struct Scenario {
  const char* name;
  std::vector<Event> events;
  uint64_t end;
  std::vector<uint64_t> starts;
  std::vector<uint64_t> stops;  // stops by the launcher (lock, signal)
};

TEST(IdleLauncher, StartsAfterTheDelayOnlyWhenFreeAndUnlocked) {
  const uint64_t d = 600 * S;
  const Scenario cases[] = {
      {"idle from the start: the saver starts at the delay", {}, 700 * S, {600 * S}, {700 * S}},
      {"input at 300 s moves the start to 900 s",
       {{300 * S, Ev::Input}},
       1000 * S,
       {900 * S},
       {1000 * S}},
      {"inhibited 500..1000 s: the start waits for the end of the inhibitor",
       {{500 * S, Ev::Inhibit}, {1000 * S, Ev::Uninhibit}},
       1100 * S,
       {1000 * S},
       {1100 * S}},
      {"locked 0..2000 s, input when unlocked: the start comes one delay after",
       {{0, Ev::Lock}, {2000 * S, Ev::Unlock}, {2000 * S, Ev::Input}},
       2700 * S,
       {2600 * S},
       {2700 * S}},
      {"the session locks under the saver: stopped within a second, not started again while locked",
       {{700 * S, Ev::Lock}},
       3000 * S,
       {600 * S},
       {700 * S}},
      {"locked, unlocked with input: the saver comes back after the delay",
       {{700 * S, Ev::Lock}, {900 * S, Ev::Input}, {950 * S, Ev::Unlock}, {950 * S, Ev::Input}},
       1600 * S,
       {600 * S, 1550 * S},
       {700 * S, 1600 * S}},
      {"the saver ends on input at 650 s: the next one one delay later",
       {{650 * S, Ev::Input}},
       1300 * S,
       {600 * S, 1250 * S},
       {1300 * S}},
      {"the saver ends by itself while the user is away: no new one until the user returns",
       {{610 * S, Ev::SaverEndsAlone}, {5000 * S, Ev::Input}},
       5700 * S,
       {600 * S, 5600 * S},
       {5700 * S}},
  };
  for (const Scenario& c : cases) {
    Outcome r = RunScenario(d, c.events, c.end);
    EXPECT_EQ(r.code, 0) << c.name;
    // Times of a start may lag the exact moment by less than a poll.
    ASSERT_EQ(r.w.starts.size(), c.starts.size()) << c.name << "\n" << r.log;
    for (std::size_t i = 0; i < c.starts.size(); ++i) {
      EXPECT_GE(r.w.starts[i], c.starts[i]) << c.name << " start " << i;
      EXPECT_LT(r.w.starts[i], c.starts[i] + kIdlePollMs) << c.name << " start " << i;
    }
    ASSERT_EQ(r.w.stops.size(), c.stops.size()) << c.name << "\n" << r.log;
    for (std::size_t i = 0; i < c.stops.size(); ++i) {
      EXPECT_GE(r.w.stops[i], c.stops[i]) << c.name << " stop " << i;
      EXPECT_LE(r.w.stops[i], c.stops[i] + kIdlePollMs) << c.name << " stop " << i;
    }
  }
}

TEST(IdleLauncher, PollsAtMostOnceASecondAndSleepsThroughTheDelay) {
  Outcome r = RunScenario(600 * S, {{300 * S, Ev::Input}, {1000 * S, Ev::Input}}, 2000 * S);
  for (uint64_t w : r.w.waits) EXPECT_GE(w, kIdlePollMs);
  for (std::size_t i = 1; i < r.w.readings.size(); ++i) {
    const uint64_t gap = r.w.readings[i] - r.w.readings[i - 1];
    // Only the saver's end on input wakes the launcher early.
    if (gap < kIdlePollMs) {
      EXPECT_EQ(r.w.readings[i], 1000 * S) << "reading " << i;
    }
  }
  // While waiting, the launcher sleeps until the idle time could reach the delay: a handful of
  // readings before each start, not one a second.
  std::size_t beforeFirstStart = 0;
  for (uint64_t t : r.w.readings) beforeFirstStart += t <= r.w.starts.at(0);
  EXPECT_LE(beforeFirstStart, 4u);
}

TEST(IdleLauncher, AsksTheSessionStateOnlyWhenItMatters) {
  // Idle below the delay all along: neither inhibitors nor the lock are asked.
  std::vector<Event> inputs;
  for (uint64_t t = 100; t < 3000; t += 100) inputs.push_back({t * S, Ev::Input});
  Outcome r = RunScenario(600 * S, inputs, 3000 * S);
  EXPECT_TRUE(r.w.starts.empty());
  EXPECT_EQ(r.w.stateQueries, 0);
}

TEST(IdleLauncher, EndsWhenTheSourceIsLostAndStopsTheSaver) {
  Outcome r = RunScenario(600 * S, {{650 * S, Ev::SourceFails}}, 10000 * S);
  EXPECT_EQ(r.code, 1);
  ASSERT_EQ(r.w.stops.size(), 1u);
  EXPECT_LT(r.w.stops[0], 650 * S + kIdleMaxFailures * kIdlePollMs + kIdlePollMs);
  EXPECT_NE(r.log.find("no longer answers"), std::string::npos) << r.log;
}

TEST(IdleLauncher, LogsEachStartStopAndEnd) {
  Outcome r = RunScenario(
      600 * S, {{700 * S, Ev::Lock}, {800 * S, Ev::Unlock}, {800 * S, Ev::Input}}, 1500 * S);
  for (const char* line : {"watching the fake session; the saver starts after 600 s idle",
                           "idle for 600 s: the saver starts",
                           "the session locked: the saver was stopped", "ends on signal"}) {
    EXPECT_NE(r.log.find(line), std::string::npos) << line << "\n" << r.log;
  }
}

}  // namespace
}  // namespace fp
