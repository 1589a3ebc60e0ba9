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
void drawTextLine(const OverlayState& overlay, float x, float y, const char* text) {
  glRasterPos2f(x, y);
  // An empty bitmap moves the raster position by whole pixels (window y
  // runs up).
  if (overlay.offsetX != 0 || overlay.offsetY != 0) {
    glBitmap(0, 0, 0.0f, 0.0f, static_cast<float>(overlay.offsetX), static_cast<float>(-overlay.offsetY), nullptr);
  }
  void* font = overlay.hudFont;
  for (const char* c = text; *c != '\0'; ++c) glutBitmapCharacter(font, *c);
}
}  // namespace

void drawOverlay(OverlayState& overlay) {
  if (!overlay.callerDrawsRate) countFrame(overlay, glutGet(GLUT_ELAPSED_TIME));
  setOverlayProjection();
  glPushMatrix();
  glLoadIdentity();
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glColor3f(1, 1, 1);
  if (!overlay.callerDrawsRate) drawTextLine(overlay, 5, 15, overlay.fpsText);
  drawTextLine(overlay, 5, 30, "Press X for gravity");
  drawTextLine(overlay, 5, 35, "and use mouse to");
  drawTextLine(overlay, 5, 40, "shake it!");
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}

void drawOverlayRateLine(const OverlayState& overlay, const char* text) {
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
  setOverlayProjection();
  glPushMatrix();
  glLoadIdentity();
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_DEPTH_TEST);
  glColor3f(1, 1, 1);
  drawTextLine(overlay, 5, 15, text);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
}
