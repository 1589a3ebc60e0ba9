// Events of furview's window: ImGui sees each one; the viewer gets those the
// panel does not want, through the programs' own callbacks, and the wheel
// zooms. Closing the window ends the session.
#include "furview/windowinput.h"

#include <epoxy/gl.h>
#include <GL/freeglut.h>
#include <imgui.h>
#include <imgui_impl_glut.h>
#include <imgui_impl_opengl2.h>

#include "furview/panelframe.h"
#include "furview/session.h"

namespace {

// One window and one ImGui context per process: the panel's clock lives
// beside them.
PanelClock panelClock;

FurviewSession& windowSession() {
  return *static_cast<FurviewSession*>(static_cast<Viewer*>(glutGetWindowData())->owner);
}

void onDisplay() { runSessionFrame(windowSession()); }

// GLUT calls this with the window's context current, then destroys the
// window and the context: the GL names go now, and the loop ends.
void onClose() {
  FurviewSession& session = windowSession();
  session.windowClosed = true;
  releaseSession(session);
}

void onKeyboard(unsigned char key, int x, int y) {
  ImGui_ImplGLUT_KeyboardFunc(key, x, y);
  if (!ImGui::GetIO().WantCaptureKeyboard) applySessionKey(windowSession(), key);
}

void onMouse(int button, int state, int x, int y) {
  ImGui_ImplGLUT_MouseFunc(button, state, x, y);
  // A release always reaches the viewer, so a drag begun on the scene ends
  // even when the pointer comes up over the panel.
  if (state == GLUT_UP || !ImGui::GetIO().WantCaptureMouse) mouse(button, state, x, y);
}

// The wheel's notches wait for the next panel frame, which knows whether
// the pointer is over the panel now (ImGui's answer here is a frame old).
void onWheel(int wheel, int direction, int x, int y) {
  ImGui_ImplGLUT_MouseWheelFunc(wheel, direction, x, y);
  if (direction != 0) windowSession().wheelNotches += direction > 0 ? 1 : -1;
}

void onMotion(int x, int y) {
  ImGui_ImplGLUT_MotionFunc(x, y);
  if (!ImGui::GetIO().WantCaptureMouse) motion(x, y);
}

}  // namespace

void startPanelBackends() {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;
  ImGui::StyleColorsDark();
  ImGui_ImplGLUT_Init();
  ImGui_ImplOpenGL2_Init();
  panelClock = PanelClock{};
}

void stopPanelBackends() {
  if (ImGui::GetCurrentContext() == nullptr) return;
  ImGui_ImplOpenGL2_Shutdown();
  ImGui_ImplGLUT_Shutdown();
  ImGui::DestroyContext();
}

void startPanelFrame() {
  ImGui_ImplOpenGL2_NewFrame();
  preparePanelFrame(ImGui::GetIO(), panelClock, glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT),
                    glutGet(GLUT_ELAPSED_TIME));
  ImGui::NewFrame();
}

void attachSession(FurviewSession& session) {
  session.viewer->owner = &session;
  glutDisplayFunc(onDisplay);
  glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
  glutCloseFunc(onClose);
  glutKeyboardFunc(onKeyboard);
  glutKeyboardUpFunc(ImGui_ImplGLUT_KeyboardUpFunc);
  glutSpecialFunc(ImGui_ImplGLUT_SpecialFunc);
  glutSpecialUpFunc(ImGui_ImplGLUT_SpecialUpFunc);
  glutMouseFunc(onMouse);
  glutMotionFunc(onMotion);
  glutPassiveMotionFunc(ImGui_ImplGLUT_MotionFunc);
  glutMouseWheelFunc(onWheel);
}

void releaseSession(FurviewSession& session) {
  // GLUT closes a window still open when the process exits, after main has
  // returned: the callback must not reach the session then.
  if (!session.windowClosed) glutCloseFunc(nullptr);
  session.growth.reset();
  stopPanelBackends();
  session.viewer.reset();
}
