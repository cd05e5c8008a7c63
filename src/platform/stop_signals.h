#pragma once
// SIGTERM, SIGINT and SIGHUP as a request to stop: the handler only sets a flag, and the message loop's
// wait looks at it, so the saver ends through its usual destruction (timer stopped, scene,
// sounds and drawing resources released) and with status 0, as a host that stops its hack expects.

namespace fp {

// Installs the handlers (idempotent).
void InstallStopSignals();
// The signal that asked to stop, or 0.
int StopRequested();
// Forgets an earlier request (tests).
void ClearStopRequest();

}  // namespace fp
