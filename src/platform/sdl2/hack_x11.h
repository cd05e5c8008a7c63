#pragma once
// The X11 side of drawing into a host's window (kept apart: the X headers' macros clash with
// ours). The host may destroy its window at any moment; the requests that then fail on it end in
// BadWindow or BadDrawable errors, which must not end the process through Xlib's default handler
// (status 1, counted as a crash by the host) but end the saver cleanly with status 0.
namespace fp {

// Installs the process-wide X error handler that records a vanished window instead of exiting;
// other errors go on to the handler installed before (SDL's, then Xlib's default).
void InstallWindowGoneHandler();
// Whether a BadWindow or BadDrawable error has been seen since the handler was installed.
bool X11WindowGone();

}  // namespace fp
