// Keeping the scene's picture in a texture and drawing it back unchanged.
#include "furview/loop/scenepicture.h"

void keepScenePicture(ScenePicture& picture, int width, int height) {
  // A window with no size keeps nothing, and the size of the picture kept before stays as it was.
  if (width <= 0 || height <= 0) return;
  // The texture binding changed below is restored by the matching pop.
  glPushAttrib(GL_TEXTURE_BIT);
  glActiveTexture(GL_TEXTURE0);
  if (!picture.texture) {
    GLuint name = 0;
    glGenTextures(1, &name);
    picture.texture.reset(name);
    // A fresh texture has no storage yet, so the zero size forces the storage to be made below.
    picture.width = picture.height = 0;
  }
  glBindTexture(GL_TEXTURE_2D, picture.texture.get());
  const bool sameSize = picture.width == width && picture.height == height;
  // Storage is made only when the size changes; at the kept size the copy overwrites the old
  // picture in place.
  if (!sameSize) {
    // Nearest, no mipmaps: each texel lands on its own pixel again.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  }
  glReadBuffer(GL_BACK);
  // Copies the back buffer's pixels, starting at its lower-left corner, into the texture starting
  // at texel (0, 0).
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
  glPopAttrib();
  picture.width = width;
  picture.height = height;
}

void drawScenePicture(const ScenePicture& picture) {
  if (!picture.texture || picture.width <= 0 || picture.height <= 0) return;
  // The fixed pipeline draws the quad: no program and no pipeline of the
  // scene's may stay bound meanwhile.
  GLint program = 0, pipeline = 0;
  // The program and the pipeline are saved here and bound again by hand at the end, outside the
  // attribute push.
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  glGetIntegerv(GL_PROGRAM_PIPELINE_BINDING, &pipeline);
  glUseProgram(0);
  glBindProgramPipeline(0);
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_FOG);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glDepthMask(GL_FALSE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  // The viewport spans the picture's size, and the unit-square projection maps the texture
  // coordinates onto it one to one, so no texel is stretched.
  glViewport(0, 0, picture.width, picture.height);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, picture.texture.get());
  // With REPLACE the texel's colour is drawn as it is, not tinted by the current colour.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, 1, 0, 1, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(0, 0);
  glTexCoord2f(1, 0);
  glVertex2f(1, 0);
  glTexCoord2f(1, 1);
  glVertex2f(1, 1);
  glTexCoord2f(0, 1);
  glVertex2f(0, 1);
  glEnd();
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_TEXTURE);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  // The attributes are restored first, then the pipeline and the program saved at the start.
  glPopAttrib();
  glBindProgramPipeline(static_cast<GLuint>(pipeline));
  glUseProgram(static_cast<GLuint>(program));
}
