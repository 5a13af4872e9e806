// Inside the platform layer: what each host's backend provides to the shared
// start of the platform (platform.cpp). Nothing outside console/platform/
// includes this.
#pragma once

#include <functional>
#include <memory>

#include "console/platform/cp437.h"
#include "console/platform/platform.h"

// Installs, once, the handlers that give the screen back however the
// process ends (signals, console events, std::terminate, exit).
void InstallEndHandlers();
// The part of InstallEndHandlers that every host shares: an uncaught
// exception restores the terminal first, and exit() closes the platform.
void InstallTerminateAndExitHandlers();
// The display and keyboard for this process: the host's own console or
// terminal when standard input and output are one (and it can be set up),
// headless otherwise. `resized` runs when the console changed size.
struct HostBackends {
  std::unique_ptr<Display> Screen;
  std::unique_ptr<Keyboard> Keys;
};
HostBackends MakeHostBackends(std::function<void()> resized);
// The character set of the headless transcript, as each backend finds it:
// POSIX, the locale's (UTF-8, or ASCII stand-ins); Windows, the console's
// output code page.
OutputCharset HostOutputCharset();
// Whether a failed write to standard output (its errno) means that the
// reader has gone: a closed pipe.
bool OutputReaderGone(int error);
