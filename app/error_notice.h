// A blocking error notice: the message goes to standard error and into a
// small second GLUT window with the caption as its title, the text and an OK
// button. The call returns once the user confirms with Enter, Space or a
// click on OK (or closes the window).
//
// Unattended runs (tests, headless screenshots): when the environment
// variable FUR_NOTICE_TIMEOUT_MS holds a number of milliseconds, the notice
// also closes by itself after that long, so nothing waits for a user.
//
// While the notice is up it pumps GLUT's events with glutMainLoopEvent().
// freeglut ends the process if an open window has no display callback then,
// so the notice first gives the current window a no-op display callback
// (its scene may be half built while start-up reports an error) and removes
// the idle callback; GLUT cannot tell which callbacks were registered, so
// the ones in `restore` are put back afterwards, and none otherwise.
// At start-up, before the callbacks are registered, nothing needs restoring.
// Afterwards the window that was current before is current again.
// Without GLUT's display (no DISPLAY) only the standard-error line appears.
#pragma once

struct NoticeRestore {
  void (*display)() = nullptr;  // display callback of the current window
  void (*idle)() = nullptr;     // GLUT idle callback
};

void showErrorNotice(const char* caption, const char* text, NoticeRestore restore = {});

// The window alone, for a caller that writes the standard-error line itself
// (furview leads it with its name).
void showErrorNoticeWindow(const char* caption, const char* text, NoticeRestore restore = {});

// The notice at start-up, before any callback is registered (nothing to
// restore); fits where a viewer takes its notice.
void showStartupNotice(const char* caption, const char* text);

// Where things go in the notice window, in window pixels (y from the top).
struct NoticeLayout {
  int width = 0;
  int height = 0;
  int buttonX = 0, buttonY = 0, buttonWidth = 0, buttonHeight = 0;  // OK
  int lineCount = 0;
};

// The window size and button place for a text (pure; no GLUT needed).
NoticeLayout layoutErrorNotice(const char* text);

// The auto-close delay from FUR_NOTICE_TIMEOUT_MS, -1 when unset or invalid.
long noticeTimeoutMs();
