// The frame, written once for the programs, the benchmark and the tests:
// clear and ground, the update step, the draw step, the buffer swap.
#include <epoxy/gl.h>
#include <GL/freeglut.h>
#include <GL/glu.h>

#include "app/application.h"
#include "furmesh/debugdraw.h"
#include "furmesh/furmesh.h"

namespace {

void clearAndDrawGround(Viewer& viewer, const FramePath& path) {
  glClearColor(0.5f, 0.7f, 0.9f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (path.drawGround) {
    path.drawGround(viewer);
  } else {
    drawGroundQuad(viewer.scene.ground);
  }
}

// Motion and normals act on the object's mesh, then the hair step (or the
// front end's own, FramePath::stepHair).
void updateStep(Viewer& viewer, const FramePath& path, const PhaseMarks& marks) {
  FurMesh& mesh = *viewer.scene.object->furMesh;
  applyPendingMotion(viewer.drag, mesh);
  if (path.moveSurface) path.moveSurface(viewer);
  if (path.vertexNormals) {
    updateVertexNormals(mesh);
  } else {
    for (FurFace& face : mesh.faces) updateFaceNormal(face);
  }
  marks(FramePhase::motionNormals);
  if (path.stepHair) {
    path.stepHair(viewer);
  } else {
    frameUpdate(viewer.scene, viewer.preset);
  }
  marks(FramePhase::hairStep);
}

// The normals, the fur, the hair directions and the edges, then the
// overlay.
void drawStep(Viewer& viewer, const FurGeometrySender& geometry, const PhaseMarks& marks) {
  const FurDisplay& flags = viewer.preset.display;
  FurObject& object = *viewer.scene.object;
  if (flags.showNormals) drawNormals(*object.furMesh);
  if (flags.renderFur) drawFur(object, viewer.preset.surface, geometry, marks);
  if (flags.showHairDirections && object.dynamic) drawHairDirections(*object.hairDynamics);
  if (flags.showWireframe) drawWireframe(*object.furMesh);
  drawOverlay(viewer.overlay);
  marks(FramePhase::overlay);
}

}  // namespace

void drawGroundQuad(const GlTexture& ground) {
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, ground.get());
  glBegin(GL_QUADS);
  glNormal3f(0, 1, 0);
  glTexCoord2f(0, 0);
  glVertex3f(-5, -0.85f, -1);
  glNormal3f(0, 1, 0);
  glTexCoord2f(0, 1);
  glVertex3f(-5, -0.85f, -7);
  glNormal3f(0, 1, 0);
  glTexCoord2f(1, 1);
  glVertex3f(5, -0.85f, -7);
  glNormal3f(0, 1, 0);
  glTexCoord2f(1, 0);
  glVertex3f(5, -0.85f, -1);
  glEnd();
  glDisable(GL_TEXTURE_2D);
}

void applyPendingMotion(DragState& drag, FurMesh& mesh) {
  rotateMeshX(mesh, drag.dragRotX);
  drag.dragRotX = 0;
  rotateMeshY(mesh, drag.dragRotY);
  drag.dragRotY = 0;
  translateMesh(mesh, -drag.dragPanX, 0, -drag.dragPanZ);
  drag.dragPanX = 0;
  drag.dragPanZ = 0;
}

void frameUpdate(Scene& scene, const FurPreset& preset) {
  FurObject& object = *scene.object;
  // The hair moves only while the fur is drawn ('r' off: it stands still).
  if (preset.display.renderFur && object.dynamic) stepHair(*object.hairDynamics, preset.dynamics);
}

void runFrame(Viewer& viewer, const FramePath& path, const PhaseMarks& marks) {
  clearAndDrawGround(viewer, path);
  marks(FramePhase::clearGround);
  if (path.update) {
    updateStep(viewer, path, marks);
  } else {
    marks(FramePhase::motionNormals);
    marks(FramePhase::hairStep);
  }
  drawStep(viewer, path.geometry, marks);
  if (path.drawOnTop) path.drawOnTop(viewer);
  glutSwapBuffers();
  viewer.framesDrawn += 1;
  marks(FramePhase::swap);
}

void reshape(int width, int height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  const int aspectHeight = height == 0 ? 1 : height;
  gluPerspective(60, static_cast<double>(width) / aspectHeight, 0.01, 50);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glutPostRedisplay();
}
