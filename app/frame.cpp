// The frame (display and idle callback), the per-object update and reshape.
#include <epoxy/gl.h>
#include <GL/freeglut.h>
#include <GL/glu.h>

#include "app/application.h"
#include "furmesh/debugdraw.h"
#include "furmesh/furmesh.h"
#include "render/furobject.h"
#include "solver/springsolver.h"

void drawGroundQuad(const FurObject& object) {
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, object.shellSet->textureTable[2]);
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

void applyPendingMotion(FurMesh& mesh) {
  rotateMeshX(mesh, drag.dragRotX);
  drag.dragRotX = 0;
  rotateMeshY(mesh, drag.dragRotY);
  drag.dragRotY = 0;
  translateMesh(mesh, -drag.dragPanX, 0, -drag.dragPanZ);
  drag.dragPanX = 0;
  drag.dragPanZ = 0;
}

void frameUpdate(Scene& target) {
  for (int i = 0; i < target.objectCount; ++i) {
    FurObject& object = *target.objects[i];
    if (target.showNormals) drawNormals(*object.furMesh);
    if (target.renderFur) {
      drawFur(object);
    } else if (object.hairDynamics->springSolver != nullptr) {
      runSolverSteps(*object.hairDynamics->springSolver);
    }
    if (target.showHairDirections && object.dynamic) drawHairDirections(*object.hairDynamics);
    if (target.showWireframe) drawWireframe(*object.furMesh);
  }
}

void display() {
  glClearColor(0.5f, 0.7f, 0.9f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  FurObject& first = *scene->objects[0];
  drawGroundQuad(first);
  FurMesh& mesh = *first.furMesh;
  applyPendingMotion(mesh);
  for (FurFace& face : mesh.faces) updateFaceNormal(face);
  frameUpdate(*scene);
  drawOverlay();
  glutSwapBuffers();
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
