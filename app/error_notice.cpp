// The blocking error notice: a second GLUT window with the message and an OK
// button, pumped with glutMainLoopEvent() until it is confirmed.
#include "app/error_notice.h"

#include <epoxy/gl.h>
#include <GL/freeglut.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kCharWidth = 9;  // GLUT_BITMAP_9_BY_15
constexpr int kLineHeight = 18;
constexpr int kMargin = 20;
constexpr int kMaxColumns = 100;  // longer lines wrap
constexpr int kMaxLines = 30;     // a long compiler log is cut, stderr has it all
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 28;

// Lives on the stack of showErrorNoticeWindow; its address is the notice window's data, so the
// callbacks below reach it only while that call is pumping events.
struct NoticeState {
  int window = 0;
  bool confirmed = false;
  bool closedByUser = false;  // the window system closed it; GLUT destroys it
  // A click confirms only when both the press and the release land on OK, so dragging off the
  // button before letting go cancels it.
  bool pressedOnButton = false;
  std::vector<std::string> lines;
  NoticeLayout layout;
};

// The notice window's callbacks find its state through the window's data.
NoticeState& currentNotice() { return *static_cast<NoticeState*>(glutGetWindowData()); }

// Splits at newlines and hard-wraps every 100 characters, turning each tab into one space; a null
// text counts as empty. A 250-character line without newlines gives lines of 100, 100 and 50
// characters.
std::vector<std::string> wrapLines(const char* text) {
  std::vector<std::string> lines;
  std::string current;
  for (const char* p = text != nullptr ? text : ""; *p != '\0'; ++p) {
    if (*p == '\n') {
      lines.push_back(current);
      current.clear();
      continue;
    }
    current += (*p == '\t') ? ' ' : *p;
    if (static_cast<int>(current.size()) == kMaxColumns) {
      lines.push_back(current);
      current.clear();
    }
  }
  // Empty text still yields one empty line, so the layout always has a row; the loop below then
  // drops trailing empty lines but keeps at least one.
  if (!current.empty() || lines.empty()) lines.push_back(current);
  while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  return lines;
}

// Half-open rectangle in window pixels with y from the top, the same coordinates GLUT passes to
// the mouse callback.
bool insideButton(const NoticeState& notice, int x, int y) {
  const NoticeLayout& l = notice.layout;
  return x >= l.buttonX && x < l.buttonX + l.buttonWidth && y >= l.buttonY && y < l.buttonY + l.buttonHeight;
}

void drawString(int x, int y, const std::string& s) {
  glRasterPos2i(x, y);
  for (char c : s) glutBitmapCharacter(GLUT_BITMAP_9_BY_15, static_cast<unsigned char>(c));
}

void drawNotice() {
  const NoticeState& notice = currentNotice();
  const int w = glutGet(GLUT_WINDOW_WIDTH);
  const int h = glutGet(GLUT_WINDOW_HEIGHT);
  glViewport(0, 0, w, h);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  glClearColor(0.93f, 0.93f, 0.93f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, w, h, 0, -1, 1);  // window pixels, y down like the layout
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();

  glColor3f(0.0f, 0.0f, 0.0f);
  // Only layout.lineCount lines are drawn (at most 30); the first baseline sits at 20 + 18 - 4 =
  // 34 pixels from the top.
  for (int i = 0; i < notice.layout.lineCount; ++i) {
    drawString(kMargin, kMargin + (i + 1) * kLineHeight - 4, notice.lines[static_cast<size_t>(i)]);
  }
  const NoticeLayout& l = notice.layout;
  glColor3f(0.8f, 0.8f, 0.82f);
  glRecti(l.buttonX, l.buttonY, l.buttonX + l.buttonWidth, l.buttonY + l.buttonHeight);
  glColor3f(0.2f, 0.2f, 0.2f);
  glBegin(GL_LINE_LOOP);
  // The half-pixel offsets put the outline on pixel centres, so each edge covers exactly one row
  // or column.
  glVertex2f(l.buttonX + 0.5f, l.buttonY + 0.5f);
  glVertex2f(l.buttonX + l.buttonWidth - 0.5f, l.buttonY + 0.5f);
  glVertex2f(l.buttonX + l.buttonWidth - 0.5f, l.buttonY + l.buttonHeight - 0.5f);
  glVertex2f(l.buttonX + 0.5f, l.buttonY + l.buttonHeight - 0.5f);
  glEnd();
  glColor3f(0.0f, 0.0f, 0.0f);
  // Centres the two 9-pixel glyphs: with an 80-pixel button the text starts (80 - 18) / 2 = 31
  // pixels in.
  drawString(l.buttonX + (l.buttonWidth - 2 * kCharWidth) / 2, l.buttonY + kButtonHeight / 2 + 5, "OK");
  glutSwapBuffers();
}

void noticeKey(unsigned char key, int, int) {
  NoticeState& notice = currentNotice();
  if (key == '\r' || key == '\n' || key == ' ') notice.confirmed = true;
}

void noticeMouse(int button, int state, int x, int y) {
  if (button != GLUT_LEFT_BUTTON) return;
  NoticeState& notice = currentNotice();
  if (state == GLUT_DOWN) {
    notice.pressedOnButton = insideButton(notice, x, y);
  } else if (notice.pressedOnButton && insideButton(notice, x, y)) {
    notice.confirmed = true;
  }
}

// GLUT destroys the window itself after this callback, so closedByUser keeps the cleanup from
// destroying it a second time.
void noticeClosed() {
  NoticeState& notice = currentNotice();
  notice.closedByUser = true;
  notice.confirmed = true;
}

// Stands in as the previous window's display callback while the notice pumps events.
void displayNothing() {}

// GLUT needs a display connection; without one only the stderr line stays.
bool glutReady() {
  if (glutGet(GLUT_INIT_STATE)) return true;
  // No DISPLAY variable means no window can open, so only the standard-error line remains.
  if (std::getenv("DISPLAY") == nullptr) return false;
  int argc = 1;
  char name[] = "fur-notice";
  char* argv[] = {name, nullptr};
  glutInit(&argc, argv);
  return true;
}

}  // namespace

// Passes an empty restore, since no callbacks are registered yet at start-up.
void showStartupNotice(const char* caption, const char* text) { showErrorNotice(caption, text); }

long noticeTimeoutMs() {
  const char* value = std::getenv("FUR_NOTICE_TIMEOUT_MS");
  // Unset or empty means -1: the notice waits for the user without limit.
  if (value == nullptr || *value == '\0') return -1;
  char* end = nullptr;
  const long ms = std::strtol(value, &end, 10);
  // Trailing characters or a negative number also give -1; "0" closes the notice after its first
  // event pass.
  if (*end != '\0' || ms < 0) return -1;
  return ms;
}

NoticeLayout layoutErrorNotice(const char* text) {
  const std::vector<std::string> lines = wrapLines(text);
  size_t columns = 0;
  for (const std::string& line : lines) columns = std::max(columns, line.size());
  NoticeLayout l;
  // The height counts at most 30 lines, but the width comes from the longest line of all, drawn or
  // not.
  l.lineCount = std::min(static_cast<int>(lines.size()), kMaxLines);
  // A 40-column longest line gives 40 * 9 + 2 * 20 = 400 pixels; short texts still get 260.
  l.width = std::max(260, static_cast<int>(columns) * kCharWidth + 2 * kMargin);
  // Three lines give 20 + 54 + 20 + 28 + 20 = 142 pixels, and the button then sits at y = 142 - 20
  // - 28 = 94.
  l.height = kMargin + l.lineCount * kLineHeight + kMargin + kButtonHeight + kMargin;
  l.buttonWidth = kButtonWidth;
  l.buttonHeight = kButtonHeight;
  l.buttonX = (l.width - kButtonWidth) / 2;
  l.buttonY = l.height - kMargin - kButtonHeight;
  return l;
}

void showErrorNotice(const char* caption, const char* text, NoticeRestore restore) {
  std::fprintf(stderr, "%s\n", text != nullptr ? text : "");
  std::fflush(stderr);
  showErrorNoticeWindow(caption, text, restore);
}

void showErrorNoticeWindow(const char* caption, const char* text, NoticeRestore restore) {
  if (!glutReady()) return;

  const int previous = glutGetWindow();
  if (previous != 0) glutDisplayFunc(displayNothing);
  glutIdleFunc(nullptr);

  // The window system's close button must not end the program here.
  const int closeAction = glutGet(GLUT_ACTION_ON_WINDOW_CLOSE);
  glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
  // The initial display mode and size are global settings that glutCreateWindow reads; they are
  // saved here and put back at the end, so later windows open as before.
  const int initMode = glutGet(GLUT_INIT_DISPLAY_MODE);
  const int initWidth = glutGet(GLUT_INIT_WINDOW_WIDTH);
  const int initHeight = glutGet(GLUT_INIT_WINDOW_HEIGHT);

  NoticeState notice;
  notice.lines = wrapLines(text);
  notice.layout = layoutErrorNotice(text);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB);
  glutInitWindowSize(notice.layout.width, notice.layout.height);
  notice.window = glutCreateWindow(caption != nullptr ? caption : "Error");
  // The address stays valid because the window is gone before this function returns.
  glutSetWindowData(&notice);
  glutDisplayFunc(drawNotice);
  glutKeyboardFunc(noticeKey);
  glutMouseFunc(noticeMouse);
  glutCloseFunc(noticeClosed);

  const long timeout = noticeTimeoutMs();
  const auto start = std::chrono::steady_clock::now();
  while (!notice.confirmed) {
    glutMainLoopEvent();
    // The timeout is checked after each event pass, so a notice always handles at least one pass.
    if (timeout >= 0 && std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(timeout)) break;
    // glutMainLoopEvent does not wait for events; do not spin the CPU.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  if (!notice.closedByUser) glutDestroyWindow(notice.window);
  // GLUT removes destroyed windows during its event pass, and the request
  // reaches the X server with the next pass's flush.
  glutMainLoopEvent();
  glutMainLoopEvent();

  glutInitDisplayMode(static_cast<unsigned int>(initMode));
  glutInitWindowSize(initWidth, initHeight);
  glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, closeAction);
  if (previous != 0) {
    glutSetWindow(previous);
    // Without restore.display the previous window keeps displayNothing.
    if (restore.display != nullptr) glutDisplayFunc(restore.display);
  }
  // Set even when restore.idle is null, which leaves no idle callback.
  glutIdleFunc(restore.idle);
}
