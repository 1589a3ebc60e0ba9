// The text overlay: frame rate and hint lines in a 200 x 200 top-left
// coordinate system laid over the whole window.
#include "app/overlay.h"

#include <epoxy/gl.h>
#include <GL/freeglut.h>
#include <GL/glu.h>

void setOverlayProjection() {
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  gluOrtho2D(0, 200, 0, 200);
  // (x, y) lands at (x, 200 - y): origin at the top-left, y downwards.
  glScalef(1, -1, 1);
  glTranslatef(0, -200, 0);
  glMatrixMode(GL_MODELVIEW);
}

namespace {
void drawTextLine(void* font, float x, float y, const char* text) {
  glRasterPos2f(x, y);
  for (const char* c = text; *c != '\0'; ++c) glutBitmapCharacter(font, *c);
}
}  // namespace

void drawOverlay(OverlayState& overlay) {
  countFrame(overlay, glutGet(GLUT_ELAPSED_TIME));
  setOverlayProjection();
  glPushMatrix();
  glLoadIdentity();
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glColor3f(1, 1, 1);
  drawTextLine(overlay.hudFont, 5, 15, overlay.fpsText);
  drawTextLine(overlay.hudFont, 5, 30, "Press X for gravity");
  drawTextLine(overlay.hudFont, 5, 35, "and use mouse to");
  drawTextLine(overlay.hudFont, 5, 40, "shake it!");
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}
