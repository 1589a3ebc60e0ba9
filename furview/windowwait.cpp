// Sleeping on the X connection of the current GL context.
#include "furview/windowwait.h"

#include <epoxy/glx.h>
#include <sys/select.h>

void waitForWindowEvent(int timeoutMs) {
  Display* display = glXGetCurrentDisplay();
  if (display == nullptr) return;
  // Events read from the connection already sit in Xlib's queue, where
  // select would not see them; XPending also sends what is still buffered.
  if (XPending(display) > 0) return;
  const int fd = ConnectionNumber(display);
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(fd, &readable);
  timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  select(fd + 1, &readable, nullptr, nullptr, &timeout);
}
