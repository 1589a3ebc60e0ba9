// Events of furview's window: ImGui sees each one; the viewer gets those the
// panel does not want, through the programs' own callbacks.
#include "furview/windowinput.h"

#include <epoxy/gl.h>
#include <GL/freeglut.h>
#include <imgui.h>
#include <imgui_impl_glut.h>
#include <imgui_impl_opengl2.h>

#include "furview/session.h"

namespace {

FurviewSession& windowSession() {
  return *static_cast<FurviewSession*>(static_cast<Viewer*>(glutGetWindowData())->owner);
}

void onDisplay() { runSessionFrame(windowSession()); }

void onReshape(int width, int height) {
  ImGui_ImplGLUT_ReshapeFunc(width, height);
  reshape(width, height);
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
}

void stopPanelBackends() {
  ImGui_ImplOpenGL2_Shutdown();
  ImGui_ImplGLUT_Shutdown();
  ImGui::DestroyContext();
}

void attachSession(FurviewSession& session) {
  session.viewer->owner = &session;
  glutDisplayFunc(onDisplay);
  glutReshapeFunc(onReshape);
  glutKeyboardFunc(onKeyboard);
  glutKeyboardUpFunc(ImGui_ImplGLUT_KeyboardUpFunc);
  glutSpecialFunc(ImGui_ImplGLUT_SpecialFunc);
  glutSpecialUpFunc(ImGui_ImplGLUT_SpecialUpFunc);
  glutMouseFunc(onMouse);
  glutMotionFunc(onMotion);
  glutPassiveMotionFunc(ImGui_ImplGLUT_MotionFunc);
  glutMouseWheelFunc(ImGui_ImplGLUT_MouseWheelFunc);
  // The panel learns the window's size as the scene did.
  ImGui_ImplGLUT_ReshapeFunc(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
}
