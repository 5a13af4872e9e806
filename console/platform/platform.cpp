// The process's one platform, and the promise that goes with a full-screen
// program: however it ends (the exit sequence, exit() from deep inside, an
// uncaught exception, a signal), the sysop gets a working shell back.

#include "console/platform/platform.h"

#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "console/platform/host_platform.h"
#include "console/platform/stop_request.h"

namespace {

std::unique_ptr<Platform> thePlatform;
std::terminate_handler previousTerminate = nullptr;

void RestoreAndTerminate() {
  EmergencyRestoreTerminal();
  // The runtime's own handler names the exception on standard error, now
  // that the shell's screen is back to show it.
  if (previousTerminate) previousTerminate();
  std::abort();
}

void CloseAtExit() {
  if (thePlatform) thePlatform->Close();
}

}  // namespace

void InstallTerminateAndExitHandlers() {
  previousTerminate = std::set_terminate(RestoreAndTerminate);
  std::atexit(CloseAtExit);
}

Platform::Platform(std::unique_ptr<Display> display, std::unique_ptr<Keyboard> keyboard,
                   std::unique_ptr<Clock> clock)
    : display_(std::move(display)), keyboard_(std::move(keyboard)), clock_(std::move(clock)) {}

void Platform::Flush() {
  if (!closed_) display_->Flush(video_, CursorColumn, CursorRow, Cursor);
}

void Platform::Pause(int milliseconds) {
  Flush();
  if (Headless()) return;  // nobody is watching
  clock_->Pause(milliseconds);
  StopIfRequested();  // a pause is a safe point too
}

void Platform::Close() {
  if (closed_) return;
  closed_ = true;
  keyboard_->Close();
  display_->Close(video_);
}

Platform& ThePlatform() {
  if (!thePlatform) throw std::logic_error("the platform was not started");
  return *thePlatform;
}

void StartPlatform() {
  InstallEndHandlers();
  // A resized console is shown again at once, not at the next key.
  HostBackends host = MakeHostBackends([] {
    if (thePlatform) thePlatform->Flush();
  });
  thePlatform =
      std::make_unique<Platform>(std::move(host.Screen), std::move(host.Keys), MakeSystemClock());
}

void StartPlatformForTests(std::unique_ptr<Display> display, std::unique_ptr<Keyboard> keyboard,
                           std::unique_ptr<Clock> clock) {
  if (!display) display = std::make_unique<MemoryDisplay>();
  if (!keyboard) keyboard = std::make_unique<ScriptedKeyboard>();
  if (!clock) clock = std::make_unique<FixedClock>();
  thePlatform =
      std::make_unique<Platform>(std::move(display), std::move(keyboard), std::move(clock));
}

void StopPlatform() {
  if (!thePlatform) return;
  thePlatform->Close();
  thePlatform.reset();
}
