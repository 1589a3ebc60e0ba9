// Events of furview's window: each one is queued as it comes; every frame
// hands its share to ImGui, then the viewer gets those the panel does not
// want, by the programs' own input rules, and the wheel zooms. Closing the
// window ends the session.
#include "furview/windowinput.h"

#include <epoxy/gl.h>
#include <GL/freeglut.h>
#include <imgui.h>
#include <imgui_impl_glut.h>
#include <imgui_impl_opengl2.h>

#include "furview/panel/panelframe.h"
#include "furview/scene/groompaint.h"
#include "furview/scene/sceneframing.h"
#include "furview/scene/scenesettings.h"
#include "furview/session.h"

namespace {

// One window and one ImGui context per process: the panel's clock lives
// beside them.
PanelClock panelClock;

FurviewSession& windowSession() { return *static_cast<FurviewSession*>(glutGetWindowData()); }

// 'g' (groom mode on or off), in groom mode '1' to '7' (the tools in the
// panel's order) and 'm' (the mirror's next axis, then off again), Ctrl+Z
// and Ctrl+Y (as the window sends them, 26 and 25): true when taken.
bool takeGroomKey(FurviewSession& session, unsigned char key) {
  GroomBrushChoice& brush = session.panel.state.groom;
  if (key == 'g' || key == 'G') {
    brush.active = !brush.active;
    return true;
  }
  // In groom mode the digits pick the tool, in the panel's order.
  const int tool = key - '1';
  if (brush.active && tool >= 0 && tool < static_cast<int>(GroomTool::count)) {
    brush.tool = static_cast<GroomTool>(tool);
    return true;
  }
  // In groom mode m steps the mirror through its axes and back to off.
  if (brush.active && (key == 'm' || key == 'M')) {
    MirrorAxis& mirror = brush.mirror;
    mirror = static_cast<MirrorAxis>((static_cast<int>(mirror) + 1) % (static_cast<int>(MirrorAxis::z) + 1));
    return true;
  }
  if (key == 26) {
    undoSceneGroom(session.scene);
    return true;
  }
  if (key == 25) {
    redoSceneGroom(session.scene);
    return true;
  }
  return false;
}

bool takeGroomPointer(FurviewSession& session, bool buttonEvent, bool down, int x, int y) {
  return takeGroomPointer(session.scene.painting, session.panel.state.groom.active, buttonEvent, down, x, y);
}

void onDisplay() { runSessionFrame(windowSession()); }

// GLUT calls this with the window's context current, then destroys the
// window and the context: the GL names go now, and the loop ends.
void onClose() {
  FurviewSession& session = windowSession();
  session.windowClosed = true;
  releaseSession(session);
}

// The modifiers held, read where GLUT allows it: in a key or button callback.
KeyModifiers heldModifiers() {
  const int mods = glutGetModifiers();
  return KeyModifiers{(mods & GLUT_ACTIVE_CTRL) != 0, (mods & GLUT_ACTIVE_SHIFT) != 0, (mods & GLUT_ACTIVE_ALT) != 0};
}

// Every event waits in the session's queue for the next frame.
void queueEvent(InputEvent event) { pushInput(windowSession().loop.input, event); }

InputEvent pointerEvent(InputKind kind, int x, int y) {
  InputEvent event;
  event.kind = kind;
  event.x = x;
  event.y = y;
  return event;
}

// A key or button event, with the modifiers held as it came.
InputEvent heldEvent(InputKind kind, bool down, int x, int y) {
  InputEvent event = pointerEvent(kind, x, y);
  event.down = down;
  event.hasModifiers = true;
  event.modifiers = heldModifiers();
  return event;
}

InputEvent keyEvent(InputKind kind, int code, bool down, int x, int y) {
  InputEvent event = heldEvent(kind, down, x, y);
  event.code = code;
  return event;
}

void onKeyboard(unsigned char key, int x, int y) { queueEvent(keyEvent(InputKind::key, key, true, x, y)); }
void onKeyboardUp(unsigned char key, int x, int y) { queueEvent(keyEvent(InputKind::key, key, false, x, y)); }
void onSpecial(int key, int x, int y) { queueEvent(keyEvent(InputKind::specialKey, key, true, x, y)); }
void onSpecialUp(int key, int x, int y) { queueEvent(keyEvent(InputKind::specialKey, key, false, x, y)); }

void onMouse(int button, int state, int x, int y) {
  InputEvent event = heldEvent(InputKind::mouseButton, state == GLUT_DOWN, x, y);
  event.windowButton = button;
  event.panelButton = button == GLUT_LEFT_BUTTON ? 0 : button == GLUT_RIGHT_BUTTON ? 1 : button == GLUT_MIDDLE_BUTTON ? 2 : -1;
  queueEvent(event);
}

void onMotion(int x, int y) { queueEvent(pointerEvent(InputKind::motion, x, y)); }
void onPassiveMotion(int x, int y) { queueEvent(pointerEvent(InputKind::passiveMotion, x, y)); }

void onWheel(int, int direction, int x, int y) {
  InputEvent event = pointerEvent(InputKind::wheel, x, y);
  event.wheelSteps = direction > 0 ? 1 : direction < 0 ? -1 : 0;
  queueEvent(event);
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

PanelFrameInput startPanelFrame(InputQueue& queue) {
  ImGui_ImplOpenGL2_NewFrame();
  preparePanelFrame(ImGui::GetIO(), panelClock, glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT),
                    glutGet(GLUT_ELAPSED_TIME));
  PanelFrameInput frame = takeFrameInput(queue);
  feedPanelInput(ImGui::GetIO(), frame);
  ImGui::NewFrame();
  return frame;
}

// A press or a drag also asks GLUT for a frame at once, as the programs'
// callbacks do.
void pressViewerButton(FurviewSession& session, int button, bool down, int x, int y) {
  applyMouseButton(session.scene.viewer->drag, button, down ? kButtonDown : kButtonUp, x, y);
  glutPostRedisplay();
}

void dragViewer(FurviewSession& session, int x, int y) {
  applyMotion(session.scene.viewer->drag, x, y);
  glutPostRedisplay();
}

void applyViewerKey(FurviewSession& session, unsigned char key) {
  followSceneKey(session.panel, session.scene, applySceneKey(session.scene, key));
}

bool deliverViewerInput(FurviewSession& session, const PanelFrameInput& frame) {
  const ImGuiIO& io = ImGui::GetIO();
  bool acted = false;  // a key or the wheel changed the scene
  for (const InputEvent& event : frame.events) {
    if (session.scene.viewer == nullptr || session.scene.viewer->quitRequested) break;
    // The brush circle follows the pointer over the scene in groom mode.
    if (event.kind == InputKind::passiveMotion && !io.WantCaptureMouse &&
        takeGroomPointer(session, false, false, event.x, event.y)) {
      acted = true;
      continue;
    }
    if (!reachesViewer(event, io.WantCaptureMouse, io.WantCaptureKeyboard)) continue;
    switch (event.kind) {
      case InputKind::mouseButton:
        // In groom mode the left button paints instead of turning the model.
        if (event.windowButton == GLUT_LEFT_BUTTON && takeGroomPointer(session, true, event.down, event.x, event.y)) {
          acted = true;
          break;
        }
        pressViewerButton(session, event.windowButton, event.down, event.x, event.y);
        break;
      case InputKind::motion:
        if (session.scene.painting.stroking && takeGroomPointer(session, false, true, event.x, event.y)) {
          acted = true;
          break;
        }
        dragViewer(session, event.x, event.y);
        break;
      case InputKind::key:
        if (!takeGroomKey(session, static_cast<unsigned char>(event.code))) {
          applyViewerKey(session, static_cast<unsigned char>(event.code));
        }
        acted = true;
        break;
      case InputKind::wheel:
        // Taken in the frame that knows whether the pointer is over the
        // panel now.
        zoomView(session.scene, event.wheelSteps);
        acted = true;
        break;
      case InputKind::passiveMotion:
      case InputKind::specialKey:
        break;
    }
  }
  if (acted) return true;
  // A press or a release alone moves nothing (a click on the panel also
  // ends with a release here); a drag leaves motion for the frame.
  if (session.scene.viewer == nullptr) return false;
  const DragState& drag = session.scene.viewer->drag;
  return drag.dragRotX != 0.0f || drag.dragRotY != 0.0f || drag.dragPanX != 0.0f || drag.dragPanZ != 0.0f;
}

void attachSession(FurviewSession& session) {
  // The window's data is the session from now on: every callback of the
  // programs' that reads it as their viewer is replaced here (reshape
  // reads none).
  glutSetWindowData(&session);
  glutDisplayFunc(onDisplay);
  glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
  glutCloseFunc(onClose);
  glutKeyboardFunc(onKeyboard);
  glutKeyboardUpFunc(onKeyboardUp);
  glutSpecialFunc(onSpecial);
  glutSpecialUpFunc(onSpecialUp);
  glutMouseFunc(onMouse);
  glutMotionFunc(onMotion);
  glutPassiveMotionFunc(onPassiveMotion);
  glutMouseWheelFunc(onWheel);
}

void releaseSession(FurviewSession& session) {
  // GLUT closes a window still open when the process exits, after main has
  // returned: the callback must not reach the session then.
  if (!session.windowClosed) glutCloseFunc(nullptr);
  session.scene.growth.reset();
  session.loop.scenePicture = ScenePicture{};
  stopPanelBackends();
  session.scene.viewer.reset();
}
