// Standard input as the keyboard of a headless run on a POSIX host: read(2)
// and poll(2), woken by a requested stop.
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "console/platform/key_decoder.h"
#include "console/platform/keyboard.h"
#include "console/platform/stop_request.h"

namespace {

// Standard input read with read(2), decoded a key at a time.
class StreamKeyboard : public DecodingKeyboard {
 public:
  explicit StreamKeyboard(int fd) : fd_(fd) {}

 private:
  bool ReadMore(int timeoutMs) override;

  int fd_;
};

bool StreamKeyboard::ReadMore(int timeoutMs) {
  if (ended_) return false;
  // A stop requested by a signal wakes the wait through its descriptor.
  pollfd watch[2] = {{fd_, POLLIN, 0}, {StopWakeDescriptor(), POLLIN, 0}};
  const nfds_t watched = watch[1].fd >= 0 && timeoutMs != 0 ? 2 : 1;
  int ready;
  for (;;) {
    ready = poll(watch, watched, timeoutMs);
    if (ready < 0 && errno == EINTR) {
      StopIfRequested();
      continue;
    }
    if (ready > 0 && watched == 2 && (watch[1].revents & POLLIN)) {
      char drain[16];
      while (read(watch[1].fd, drain, sizeof drain) > 0) {
      }
      StopIfRequested();
      // Not now (the exit sequence runs): wait on for the input alone.
      if (!(watch[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    }
    break;
  }
  if (ready == 0) return false;
  if (ready < 0) {
    ended_ = true;
    return false;
  }
  char buffer[4096];
  ssize_t got;
  while ((got = read(fd_, buffer, sizeof buffer)) < 0 && errno == EINTR) {
  }
  if (got <= 0) {
    ended_ = true;  // end of the input, or an input that cannot be read any more
    return false;
  }
  decoder_.Add(std::string_view(buffer, size_t(got)));
  return true;
}

}  // namespace

std::unique_ptr<Keyboard> MakeStreamKeyboard(int fd) {
  return std::make_unique<StreamKeyboard>(fd);
}
