// The blocking error notice: it writes the message to standard error, shows
// a window titled with the caption, and returns when confirmed through the
// X server (Enter, Space, a click on OK) or, unattended, after the delay in
// FUR_NOTICE_TIMEOUT_MS. Afterwards the previous window is current again.
#include <gtest/gtest.h>

#include <epoxy/gl.h>
#include <GL/freeglut.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/error_notice.h"
#include "testsupport/gl_context.h"
#include "testsupport/xharness.h"

namespace {

// The helper thread talks to the X server on its own connection.
const bool xThreads = XInitThreads() != 0;

using Clock = std::chrono::steady_clock;

long msSince(Clock::time_point start) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

bool noticeWindowOpen() {
  Display* display = openTestDisplay();
  if (display == nullptr) return false;
  const bool open = !windowsWithTitle(display, "Error", getpid()).empty();
  XCloseDisplay(display);
  return open;
}

class ErrorNotice : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(xThreads);
    FUR_REQUIRE_GL();
    previousWindow = glutGetWindow();
  }
  void TearDown() override { unsetenv("FUR_NOTICE_TIMEOUT_MS"); }
  int previousWindow = 0;
};

TEST_F(ErrorNotice, ClosesByItselfAfterTheConfiguredDelay) {
  setenv("FUR_NOTICE_TIMEOUT_MS", "300", 1);
  EXPECT_EQ(noticeTimeoutMs(), 300);
  ::testing::internal::CaptureStderr();
  const auto start = Clock::now();
  showErrorNotice("Error", "Failed To Create Cg Context");
  const long elapsed = msSince(start);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Failed To Create Cg Context\n");
  EXPECT_GE(elapsed, 300);
  EXPECT_EQ(glutGetWindow(), previousWindow);
  EXPECT_FALSE(noticeWindowOpen());
}

TEST(ErrorNoticeSettings, TimeoutIsANonNegativeNumberOfMilliseconds) {
  const std::pair<const char*, long> cases[] = {{"0", 0}, {"1500", 1500}, {"", -1}, {"-5", -1}, {"12ms", -1}};
  for (const auto& [text, expected] : cases) {
    setenv("FUR_NOTICE_TIMEOUT_MS", text, 1);
    EXPECT_EQ(noticeTimeoutMs(), expected) << '"' << text << '"';
  }
  unsetenv("FUR_NOTICE_TIMEOUT_MS");
  EXPECT_EQ(noticeTimeoutMs(), -1);
}

TEST(ErrorNoticeSettings, LayoutFitsTextAndCentresTheButton) {
  const NoticeLayout one = layoutErrorNotice("Invalid profile type");
  const std::string longest = "line two is a good deal longer than the first one";
  const NoticeLayout three = layoutErrorNotice(("line one\n" + longest + "\nthree").c_str());
  EXPECT_EQ(one.lineCount, 1);
  EXPECT_EQ(three.lineCount, 3);
  EXPECT_GT(three.height, one.height);
  EXPECT_GE(three.width, static_cast<int>(longest.size()) * 9);  // 9-pixel glyphs: the longest line fits
  for (const NoticeLayout& l : {one, three}) {
    EXPECT_EQ(l.buttonX * 2 + l.buttonWidth, l.width - (l.width - l.buttonWidth) % 2);
    EXPECT_LT(l.buttonY + l.buttonHeight, l.height);
    EXPECT_GT(l.buttonY, 0);
  }
  // Long logs wrap and are cut to a sane window; stderr keeps all of it.
  const NoticeLayout huge = layoutErrorNotice(std::string(100000, 'x').c_str());
  EXPECT_LE(huge.height, 1000);
  EXPECT_LE(huge.width, 1000);
}

// ---- confirmed by a user, through the X server --------------------------

enum class Answer { enter, space, clickOk };

class ErrorNoticeAnswer : public ErrorNotice, public ::testing::WithParamInterface<Answer> {};

// Only a safety net: a confirmed notice returns long before this.
constexpr long kSafetyMs = 30000;

// Waits for this process's notice window to be viewable (input sent earlier
// is lost) and answers it with XTest: a key after giving the window the
// focus (there is no window manager to do so), a click that reaches it even
// if a window of another test covers it.
void answerNotice(Answer answer, const char* text, std::atomic<bool>* answered) {
  Display* display = openTestDisplay();
  if (display == nullptr) return;
  const Window notice = findWindowOfProcess(display, "Error", getpid(), kSafetyMs);
  if (notice != 0) {
    if (answer == Answer::clickOk) {
      const NoticeLayout layout = layoutErrorNotice(text);
      const int x = layout.buttonX + layout.buttonWidth / 2;
      const int y = layout.buttonY + layout.buttonHeight / 2;
      dragMouse(display, notice, 1, x, y, x, y, 1, 0);  // a drag that stays on the button: a click
    } else {
      sendKey(display, notice, answer == Answer::enter ? XK_Return : XK_space);
    }
    answered->store(true);
  }
  XCloseDisplay(display);
}

TEST_P(ErrorNoticeAnswer, ReturnsWhenTheUserConfirms) {
  int event = 0, error = 0, major = 0, minor = 0;
  {
    Display* display = openTestDisplay();
    ASSERT_NE(display, nullptr);
    const bool hasXTest = XTestQueryExtension(display, &event, &error, &major, &minor);
    XCloseDisplay(display);
    if (!hasXTest) GTEST_SKIP() << "the X server has no XTest extension";
  }
  setenv("FUR_NOTICE_TIMEOUT_MS", std::to_string(kSafetyMs).c_str(), 1);
  const char* text = "cannot open shader file \"./shader/furVertex.cg\"";
  std::atomic<bool> answered{false};
  std::thread user(answerNotice, GetParam(), text, &answered);
  ::testing::internal::CaptureStderr();
  const auto start = Clock::now();
  showErrorNotice("Error", text);
  const long elapsed = msSince(start);
  ::testing::internal::GetCapturedStderr();
  user.join();
  EXPECT_TRUE(answered.load());
  EXPECT_LT(elapsed, kSafetyMs);
  EXPECT_EQ(glutGetWindow(), previousWindow);
  EXPECT_FALSE(noticeWindowOpen());
}

std::string answerName(const ::testing::TestParamInfo<Answer>& info) {
  switch (info.param) {
    case Answer::enter: return "Enter";
    case Answer::space: return "Space";
    case Answer::clickOk: return "ClickOk";
  }
  return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Answers, ErrorNoticeAnswer, ::testing::Values(Answer::enter, Answer::space, Answer::clickOk),
                         answerName);

}  // namespace
