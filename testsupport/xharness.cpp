// Window lookup and input through XTest, capture through XGetImage.
#include "testsupport/xharness.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The process whose connection made the window, as the server knows it
// (X-Resource extension); 0 when unknown.
pid_t windowPid(Display* display, Window window) {
  // Asks the server only for the PID of the client that made this window.
  XResClientIdSpec query{window, XRES_CLIENT_ID_PID_MASK};
  long count = 0;
  XResClientIdValue* values = nullptr;
  if (XResQueryClientIds(display, 1, &query, &count, &values) != Success) return 0;
  pid_t pid = 0;
  // Of the returned ids, only those that yield a positive PID count, the last one winning; 0 stays
  // when none does.
  for (long i = 0; i < count; ++i) {
    if (XResGetClientPid(&values[i]) > 0) pid = XResGetClientPid(&values[i]);
  }
  XResClientIdsDestroy(count, values);
  return pid;
}

// Depth-first, each window before its children, so found lists parents before their descendants.
// The PID query runs only after the title matches, and only viewable windows are kept, though the
// descent still goes into unmapped windows.
void searchTree(Display* display, Window root, const std::string& title, pid_t owner, std::vector<Window>& found) {
  char* name = nullptr;
  if (XFetchName(display, root, &name) && name != nullptr) {
    const bool match = title == name && (owner == 0 || windowPid(display, root) == owner);
    XFree(name);
    if (match) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display, root, &attributes) && attributes.map_state == IsViewable) {
        found.push_back(root);
      }
    }
  }
  Window rootReturn, parent;
  Window* children = nullptr;
  unsigned int count = 0;
  // A window that vanished since its parent was listed fails here and its subtree is skipped.
  if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count)) return;
  for (unsigned int i = 0; i < count; ++i) searchTree(display, children[i], title, owner, found);
  if (children) XFree(children);
}

Window waitForWindow(Display* display, const std::string& title, pid_t owner, int timeoutMs, ProgramRun* run,
                     const std::vector<Window>& ignore) {
  // The windows are checked before the deadline, so a timeout of 0 still looks once; otherwise it
  // retries every 50 ms.
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    for (Window w : windowsWithTitle(display, title, owner)) {
      if (std::find(ignore.begin(), ignore.end(), w) == ignore.end()) return w;
    }
    // Returns 0 as soon as pollProgram reports true for the run, instead of waiting out the
    // timeout.
    if (run && pollProgram(*run)) return 0;
    if (Clock::now() > deadline) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

// A window may vanish between two requests (its program ended): such errors
// are expected here and must not end the test process.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

// Shifts the mask down to its lowest set bit and scales the field to 0..255. For a 16-bit red mask
// 0xF800, pixel 0x8000 gives value 16 of max 31, and 16 * 255 / 31 = 131.
int channelOf(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1u) == 0) ++shift;
  unsigned long value = (pixel & mask) >> shift;
  unsigned long max = mask >> shift;
  return static_cast<int>(value * 255 / max);
}

}  // namespace

Display* openTestDisplay() {
  // Without DISPLAY no connection is tried. The error handler is set for the whole process before
  // connecting, so errors on every connection are ignored.
  if (std::getenv("DISPLAY") == nullptr) return nullptr;
  XSetErrorHandler(ignoreXError);
  return XOpenDisplay(nullptr);
}

std::vector<Window> windowsWithTitle(Display* display, const std::string& title, pid_t owner) {
  std::vector<Window> found;
  searchTree(display, DefaultRootWindow(display), title, owner, found);
  return found;
}

Window findWindowByTitle(Display* display, const std::string& title, int timeoutMs, ProgramRun* run,
                         const std::vector<Window>& ignore) {
  // The run's pid becomes the owner, so only that program's windows count.
  return waitForWindow(display, title, run ? run->pid : 0, timeoutMs, run, ignore);
}

Window findWindowOfProcess(Display* display, const std::string& title, pid_t owner, int timeoutMs) {
  return waitForWindow(display, title, owner, timeoutMs, nullptr, {});
}

WindowGeometry windowGeometry(Display* display, Window window) {
  XWindowAttributes attributes;
  XGetWindowAttributes(display, window, &attributes);
  WindowGeometry geometry;
  Window child;
  // Translating the window's (0, 0) to the root gives its place on screen including every parent's
  // offset, which the attributes' own x and y do not.
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &geometry.x, &geometry.y, &child);
  geometry.width = attributes.width;
  geometry.height = attributes.height;
  return geometry;
}

void focusWindow(Display* display, Window window) {
  XRaiseWindow(display, window);
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  // XSync waits until the server has handled the raise and the focus before keys are faked.
  XSync(display, False);
}

void sendKey(Display* display, Window window, unsigned long keysym) {
  focusWindow(display, window);
  // An ASCII capital is sent as its lower-case key with Shift_L held around it: 'A' becomes Shift
  // plus 'a'. Any other keysym is pressed as it is.
  const bool shifted = keysym < 128 && std::isupper(static_cast<int>(keysym));
  const KeySym base = shifted ? std::tolower(static_cast<int>(keysym)) : keysym;
  const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
  const KeyCode code = XKeysymToKeycode(display, base);
  if (shifted) XTestFakeKeyEvent(display, shift, True, 0);
  XTestFakeKeyEvent(display, code, True, 0);
  XTestFakeKeyEvent(display, code, False, 0);
  if (shifted) XTestFakeKeyEvent(display, shift, False, 0);
  XSync(display, False);
}

void dragMouse(Display* display, Window window, int button, int x0, int y0, int x1, int y1, int steps,
               int stepDelayMs) {
  const int screen = DefaultScreen(display);
  // No other client may map or move a window between finding the place and
  // the press: the press goes to whatever is on top at that moment. Once it
  // is down, the pointer is grabbed by the window it went to.
  XGrabServer(display);
  XRaiseWindow(display, window);
  // The geometry is read once under the grab; every later motion is placed relative to this
  // position.
  const WindowGeometry at = windowGeometry(display, window);
  XTestFakeMotionEvent(display, screen, at.x + x0, at.y + y0, 0);
  XTestFakeButtonEvent(display, button, True, 0);
  XSync(display, False);
  XUngrabServer(display);
  XSync(display, False);
  // Step i lies at i / steps of the way, with integer division: from 0 to 10 in 3 steps gives 3, 6
  // and 10, so the last step lands exactly on (x1, y1). With steps 0 the button is released where
  // it was pressed.
  for (int i = 1; i <= steps; ++i) {
    const int x = x0 + (x1 - x0) * i / steps;
    const int y = y0 + (y1 - y0) * i / steps;
    XTestFakeMotionEvent(display, screen, at.x + x, at.y + y, 0);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(stepDelayMs));
  }
  XTestFakeButtonEvent(display, button, False, 0);
  XSync(display, False);
}

RgbaPicture captureWindow(Display* display, Window window) {
  // Read through the root window at the window's place: a GL window's own
  // XGetImage can fail with BadMatch, the screen's contents cannot.
  XSync(display, False);
  const WindowGeometry at = windowGeometry(display, window);
  const Window root = DefaultRootWindow(display);
  XWindowAttributes rootAttributes;
  XGetWindowAttributes(display, root, &rootAttributes);
  // The area is clipped to the screen, so a window partly off screen gives a smaller picture, and
  // one wholly off screen an empty one.
  const int x0 = std::max(at.x, 0), y0 = std::max(at.y, 0);
  const int x1 = std::min(at.x + at.width, rootAttributes.width);
  const int y1 = std::min(at.y + at.height, rootAttributes.height);
  RgbaPicture picture;
  if (x1 <= x0 || y1 <= y0) return picture;
  XImage* image = XGetImage(display, root, x0, y0, x1 - x0, y1 - y0, AllPlanes, ZPixmap);
  if (image == nullptr) return picture;
  picture.width = x1 - x0;
  picture.height = y1 - y0;
  // Four bytes per pixel, rows top first as XGetImage returns them, alpha always 255.
  picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height * 4);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      uint8_t* out = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
      out[0] = static_cast<uint8_t>(channelOf(pixel, image->red_mask));
      out[1] = static_cast<uint8_t>(channelOf(pixel, image->green_mask));
      out[2] = static_cast<uint8_t>(channelOf(pixel, image->blue_mask));
      out[3] = 255;
    }
  }
  XDestroyImage(image);
  return picture;
}

FrameCounter::~FrameCounter() {
  // A counter that never opened a display has nothing to free.
  if (display == nullptr) return;
  if (damage != 0) XDamageDestroy(display, damage);
  XCloseDisplay(display);
}

// Uses a connection of its own; when DAMAGE is missing it returns false with that connection still
// open, and the destructor closes it.
bool startCountingFrames(FrameCounter& counter, Window window) {
  counter.display = openTestDisplay();
  if (counter.display == nullptr) return false;
  int errorBase = 0;
  if (!XDamageQueryExtension(counter.display, &counter.eventBase, &errorBase)) return false;
  // With XDamageReportNonEmpty the server reports only when the damage goes from empty to
  // non-empty, which is why each report is answered by clearing it.
  counter.damage = XDamageCreate(counter.display, window, XDamageReportNonEmpty);
  XSync(counter.display, False);
  return true;
}

namespace {

// Takes the pending damage reports; each one is answered by clearing the
// damage, so that the next drawing is reported again.
void countPendingFrames(FrameCounter& counter) {
  while (XPending(counter.display) > 0) {
    XEvent event;
    XNextEvent(counter.display, &event);
    if (event.type == counter.eventBase + XDamageNotify) {
      XDamageSubtract(counter.display, counter.damage, None, None);
      ++counter.frames;
    }
  }
  XFlush(counter.display);
}

}  // namespace

bool waitForFrames(FrameCounter& counter, long count, int timeoutMs, ProgramRun& run) {
  if (counter.display == nullptr) return false;
  // Draining first keeps reports from before the call out of the count; the target is relative to
  // what was seen so far.
  countPendingFrames(counter);
  const long target = counter.frames + count;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (counter.frames < target) {
    if (pollProgram(run) || Clock::now() > deadline) return false;
    // Waits at most 20 ms, waking early for X events or output from the program, so neither the
    // damage reports nor the program's pipes sit unread.
    pollfd fds[3] = {{ConnectionNumber(counter.display), POLLIN, 0}, {run.outFd, POLLIN, 0}, {run.errFd, POLLIN, 0}};
    poll(fds, 3, 20);
    countPendingFrames(counter);
  }
  return true;
}
