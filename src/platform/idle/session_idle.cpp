/*
 * Finds a source for the session's idle time and answers whether the session is inhibited or
 * locked. OpenSessionIdle tries two services on the session bus and then the X extension, and
 * keeps the first that gives a real reading as the clock for later IdleTime calls. Inhibited and
 * Locked ask their services afresh on each call, and a service that does not answer is passed
 * over. The system bus serves only the lock hint, so the session works without it.
 */
#include "platform/idle/session_idle.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <systemd/sd-bus.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace fp {

namespace {

// A service's method, called with no arguments or one 32-bit flag word.
struct Method {
  const char* service;
  const char* path;
  const char* interface;
  const char* member;
};

constexpr Method kMutterIdle = {"org.gnome.Mutter.IdleMonitor",
                                "/org/gnome/Mutter/IdleMonitor/Core",
                                "org.gnome.Mutter.IdleMonitor", "GetIdletime"};
constexpr Method kFreedesktopIdle = {"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                     "org.freedesktop.ScreenSaver", "GetSessionIdleTime"};
constexpr Method kGnomeInhibited = {"org.gnome.SessionManager", "/org/gnome/SessionManager",
                                    "org.gnome.SessionManager", "IsInhibited"};
constexpr Method kPowerInhibited = {"org.freedesktop.PowerManagement.Inhibit",
                                    "/org/freedesktop/PowerManagement/Inhibit",
                                    "org.freedesktop.PowerManagement.Inhibit", "HasInhibit"};
constexpr Method kGnomeLocked = {"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver",
                                 "org.gnome.ScreenSaver", "GetActive"};
constexpr Method kFreedesktopLocked = {"org.freedesktop.ScreenSaver",
                                       "/org/freedesktop/ScreenSaver",
                                       "org.freedesktop.ScreenSaver", "GetActive"};
// GNOME session manager's inhibit flag for "idle": no saver, no idle actions.
constexpr uint32_t kInhibitIdle = 8;
// In microseconds, as sd_bus_call expects: half a second. Inhibited makes two such calls, so
// silent services can hold it up for about a second.
constexpr uint64_t kCallTimeoutUs = 500 * 1000;
constexpr const char* kLogind = "logind (LockedHint)";

// One bus connection, closed with the object.
class Bus {
 public:
  Bus() = default;
  ~Bus() {
    if (m_bus != nullptr) sd_bus_flush_close_unref(m_bus);
  }
  Bus(const Bus&) = delete;
  Bus& operator=(const Bus&) = delete;

  bool OpenUser(std::string& why) {
    const int r = sd_bus_open_user(&m_bus);
    // The library's code for having no bus address to try; its plain error text would speak of a
    // missing medium, so the message names the variables instead.
    if (r == -ENOMEDIUM) {
      m_bus = nullptr;
      why = "DBUS_SESSION_BUS_ADDRESS is not set and XDG_RUNTIME_DIR has no bus";
      return false;
    }
    return Open(r, why);
  }
  bool OpenSystem(std::string& why) { return Open(sd_bus_open_system(&m_bus), why); }
  bool Connected() const { return m_bus != nullptr; }

  // Calls `m` without starting a service that is not running; answers the reply or nullptr
  // (then `why` says what went wrong).
  sd_bus_message* Call(const Method& m, bool withFlags, uint32_t flags, std::string& why) {
    // The system bus may have failed to open and the session bus may be absent, so a null
    // connection is an ordinary case here.
    if (m_bus == nullptr) {
      why = "no bus";
      return nullptr;
    }
    sd_bus_message* msg = nullptr;
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    // Each step runs only if the one before succeeded, so r keeps the first failure. The reply
    // belongs to the caller, who must unref it.
    int r = sd_bus_message_new_method_call(m_bus, &msg, m.service, m.path, m.interface, m.member);
    if (r >= 0 && withFlags) r = sd_bus_message_append(msg, "u", flags);
    if (r >= 0) r = sd_bus_message_set_auto_start(msg, 0);
    if (r >= 0) r = sd_bus_call(m_bus, msg, kCallTimeoutUs, &error, &reply);
    if (r < 0) {
      // A D-Bus error name, when there is one, tells more than the errno value. It is copied into
      // `why` before sd_bus_error_free releases it.
      why = error.name != nullptr ? error.name : std::strerror(-r);
      reply = nullptr;
    }
    sd_bus_error_free(&error);
    sd_bus_message_unref(msg);
    return reply;
  }

  // A boolean answer of `m` in `value`; false when it did not answer.
  bool CallBool(const Method& m, bool withFlags, uint32_t flags, bool& value) {
    std::string why;
    sd_bus_message* reply = Call(m, withFlags, flags, why);
    if (reply == nullptr) return false;
    // sd-bus stores a "b" value as an int, so reading straight into a bool would write past it.
    int v = 0;
    const bool ok = sd_bus_message_read(reply, "b", &v) >= 0;
    sd_bus_message_unref(reply);
    value = v != 0;
    return ok;
  }

  // logind's LockedHint of the user's session; false when it did not answer.
  bool LockedHint(bool& value) {
    if (m_bus == nullptr) return false;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    int v = 0;
    // The "auto" path lets logind pick the session, so no session id has to be found first. As in
    // CallBool, the 'b' result needs an int.
    const int r = sd_bus_get_property_trivial(
        m_bus, "org.freedesktop.login1", "/org/freedesktop/login1/session/auto",
        "org.freedesktop.login1.Session", "LockedHint", &error, 'b', &v);
    sd_bus_error_free(&error);
    value = v != 0;
    return r >= 0;
  }

 private:
  // Shared end of both open calls. A failure leaves m_bus null, which Call, LockedHint and the
  // destructor test for.
  bool Open(int r, std::string& why) {
    if (r >= 0) return true;
    m_bus = nullptr;
    why = std::strerror(-r);
    return false;
  }

  sd_bus* m_bus = nullptr;
};

// Where the idle time comes from.
class IdleClock {
 public:
  virtual ~IdleClock() = default;
  virtual bool Read(uint64_t& ms) = 0;
};

// A bus method answering milliseconds as "t" (Mutter) or "u" (the freedesktop interface as Plasma
// implements it).
class BusClock : public IdleClock {
 public:
  // Keeps a reference, so the Bus must stay at its address and outlive the clock; `type` must be
  // the signature of the method's reply.
  BusClock(Bus& bus, const Method& m, char type) : m_bus(bus), m_method(m), m_type(type) {}
  bool Read(uint64_t& ms) override {
    std::string why;
    return ReadWhy(ms, why);
  }
  // The same reading as Read, but with the reason for a failure, which OpenSessionIdle reports.
  // `ms` means something only when this answers true.
  bool ReadWhy(uint64_t& ms, std::string& why) {
    sd_bus_message* reply = m_bus.Call(m_method, false, 0, why);
    if (reply == nullptr) return false;
    int r;
    // sd_bus_message_read writes as many bytes as the signature says, 8 for "t" and 4 for "u", so
    // each case reads into a variable of its own width and then widens.
    if (m_type == 't') {
      uint64_t v = 0;
      r = sd_bus_message_read(reply, "t", &v);
      ms = v;
    } else {
      uint32_t v = 0;
      r = sd_bus_message_read(reply, "u", &v);
      ms = v;
    }
    sd_bus_message_unref(reply);
    if (r < 0) why = "an answer of an unexpected type";
    return r >= 0;
  }

 private:
  Bus& m_bus;
  Method m_method;
  char m_type;
};

// The X screen-saver extension's idle time on the display DISPLAY names.
class XClock : public IdleClock {
 public:
  // Open can stop halfway, so either pointer may still be null. The destructor then frees just
  // what was made.
  ~XClock() override {
    if (m_info != nullptr) XFree(m_info);
    if (m_display != nullptr) XCloseDisplay(m_display);
  }
  // Must succeed before Read is called, since Read uses the display and the info block without
  // checking them.
  bool Open(std::string& why) {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') {
      why = "DISPLAY is not set";
      return false;
    }
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // DISPLAY is often set in a Wayland session too, so it alone does not show that X sees all
    // input. An empty WAYLAND_DISPLAY counts as unset.
    if (wayland != nullptr && *wayland != '\0') {
      why = "a Wayland session (on XWayland the extension sees only X programs' input)";
      return false;
    }
    m_display = XOpenDisplay(nullptr);
    if (m_display == nullptr) {
      why = std::string("cannot open display ") + name;
      return false;
    }
    int event = 0, error = 0;
    if (!XScreenSaverQueryExtension(m_display, &event, &error) ||
        (m_info = XScreenSaverAllocInfo()) == nullptr) {
      why = std::string("display ") + name + " has no MIT-SCREEN-SAVER extension";
      return false;
    }
    uint64_t ms = 0;
    // A trial reading, so that a display that has the extension but fails the query is refused now
    // and not at the first IdleTime.
    if (!Read(ms)) {
      why = std::string("display ") + name + " does not answer the query";
      return false;
    }
    return true;
  }
  bool Read(uint64_t& ms) override {
    if (!XScreenSaverQueryInfo(m_display, DefaultRootWindow(m_display), m_info)) return false;
    ms = m_info->idle;
    return true;
  }

 private:
  Display* m_display = nullptr;
  XScreenSaverInfo* m_info = nullptr;
};

// Filled in by OpenSessionIdle, which hands it out only with m_clock set; IdleTime relies on that
// and does not check.
class SessionIdleImpl : public SessionIdle {
 public:
  std::string SourceName() const override { return m_source; }
  bool IdleTime(uint64_t& ms) override { return m_clock->Read(ms); }

  // The first service that says yes ends the search and is named in `by`. Otherwise `by` lists
  // those that answered no: if only the second one answers, it holds that name alone, and if none
  // does, it is empty. So false with an empty `by` means that nobody could tell.
  bool Inhibited(std::string* by) override {
    struct Probe {
      const Method* m;
      bool flags;
    };
    // IsInhibited takes the flag word and HasInhibit takes no argument; a call with the wrong
    // arguments would be refused and count as no answer.
    const Probe probes[] = {{&kGnomeInhibited, true}, {&kPowerInhibited, false}};
    std::string asked;
    for (const Probe& p : probes) {
      bool value = false;
      if (!m_session.CallBool(*p.m, p.flags, kInhibitIdle, value)) continue;
      if (value) return Say(by, p.m->service, true);
      Append(asked, p.m->service);
    }
    return Say(by, asked, false);
  }

  bool Locked(std::string* by) override {
    std::string asked;
    for (const Method* m : {&kGnomeLocked, &kFreedesktopLocked}) {
      bool value = false;
      if (!m_session.CallBool(*m, false, 0, value)) continue;
      if (value) return Say(by, m->service, true);
      Append(asked, m->service);
    }
    bool hint = false;
    // Asked last, after both screen-saver services. Without a system bus LockedHint answers false,
    // and logind is left out of the list.
    if (m_system.LockedHint(hint)) {
      if (hint) return Say(by, kLogind, true);
      Append(asked, kLogind);
    }
    return Say(by, asked, false);
  }

  // Members are destroyed in reverse order, so m_clock, which may refer to m_session, goes before
  // it.
  Bus m_session;
  Bus m_system;
  std::unique_ptr<IdleClock> m_clock;
  std::string m_source;

 private:
  static void Append(std::string& list, const std::string& name) {
    if (!list.empty()) list += ", ";
    list += name;
  }
  static bool Say(std::string* by, const std::string& text, bool value) {
    if (by != nullptr) *by = text;
    return value;
  }
};

}  // namespace

// Answers nullptr when no source works. `lookedFor` gets a line for each failed attempt, even when
// a later one succeeds: if the first service is absent and the second answers, it holds one line
// and the result is valid.
std::unique_ptr<SessionIdle> OpenSessionIdle(std::string& lookedFor) {
  auto idle = std::make_unique<SessionIdleImpl>();
  lookedFor.clear();
  std::string why;
  if (idle->m_session.OpenUser(why)) {
    struct Candidate {
      const Method* m;
      char type;
    };
    for (const Candidate& c : {Candidate{&kMutterIdle, 't'}, Candidate{&kFreedesktopIdle, 'u'}}) {
      auto clock = std::make_unique<BusClock>(idle->m_session, *c.m, c.type);
      uint64_t ms = 0;
      // The candidate is judged by a real call, so a service that is absent, silent or answers
      // with another type is passed over and its reason noted.
      if (clock->ReadWhy(ms, why)) {
        idle->m_clock = std::move(clock);
        idle->m_source = c.m->service;
        break;
      }
      lookedFor += std::string("  ") + c.m->service + " (" + c.m->member +
                   ") on the session bus: " + why + '\n';
    }
  } else {
    lookedFor += std::string("  ") + kMutterIdle.service + " and " + kFreedesktopIdle.service +
                 " on the session bus: no session bus (" + why + ")\n";
  }
  // Reached both without a session bus and when neither service on it gave a reading.
  if (!idle->m_clock) {
    auto clock = std::make_unique<XClock>();
    if (clock->Open(why)) {
      idle->m_clock = std::move(clock);
      idle->m_source = "the X screen-saver extension";
    } else {
      lookedFor += "  the X screen-saver extension (XScreenSaverQueryInfo): " + why + '\n';
    }
  }
  if (!idle->m_clock) return nullptr;
  std::string ignored;
  idle->m_system.OpenSystem(ignored);  // the lock hint only; a session without it still runs
  return idle;
}

}  // namespace fp
