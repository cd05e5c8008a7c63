#pragma once
// The session's idle time and state, from what the session offers. Idle time, the first that
// answers of: GNOME's idle monitor (org.gnome.Mutter.IdleMonitor), the freedesktop screen-saver
// interface of KDE Plasma and other desktops (org.freedesktop.ScreenSaver), the X screen-saver
// extension. Inhibitors: GNOME's session manager (its idle flag) and the freedesktop power
// management inhibitors that Plasma reports. Lock state: GNOME's and the freedesktop screen-saver
// interfaces, and logind's LockedHint for this session on the system bus.
#include <cstdint>
#include <memory>
#include <string>

namespace fp {

class SessionIdle {
 public:
  virtual ~SessionIdle() = default;
  // The idle time's source, as "org.gnome.Mutter.IdleMonitor" or "the X screen-saver extension".
  virtual std::string SourceName() const = 0;
  // Milliseconds since the user's last input; false when the source did not answer.
  virtual bool IdleTime(uint64_t& ms) = 0;
  // Whether a program asks that no saver start (a video, a presentation). `by` receives the
  // service that said so, or the services asked when none did (empty: none answered).
  virtual bool Inhibited(std::string* by = nullptr) = 0;
  // Whether the session is locked (its locker owns the screen); `by` as above.
  virtual bool Locked(std::string* by = nullptr) = 0;
};

// Opens the first idle-time source the session offers. nullptr when none answers; `lookedFor`
// then names everything that was tried and why each failed, one per line.
std::unique_ptr<SessionIdle> OpenSessionIdle(std::string& lookedFor);

}  // namespace fp
