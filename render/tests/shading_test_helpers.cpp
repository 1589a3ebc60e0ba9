// Helpers of the shading GL tests.
#include "render/tests/shading_test_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "shells/furtextureupload.h"
#include "testsupport/gl_context.h"

// Joins the compile-time FUR_SOURCE_DIR with the shader folder and the name; it does not check
// that the file exists.
std::string shaderSource(const char* name) { return std::string(FUR_SOURCE_DIR) + "/shader/" + name; }

std::string writeTempShader(const char* name, const std::string& text) {
  // gtest's TempDir() already ends in a path separator, so the name is appended directly.
  const std::string path = ::testing::TempDir() + name;
  // The temporary stream is flushed and closed at the end of this statement, so the file is
  // complete before the path is returned. Binary mode writes the text byte for byte.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

GLuint makeSolidTexture(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
  std::vector<uint8_t> pixels;
  // 16 pixels of 4 bytes each give 64 bytes, one 4 x 4 RGBA image of a single colour.
  for (int i = 0; i < 16; ++i) pixels.insert(pixels.end(), {r, g, b, a});
  GLuint texture = 0;
  glGenTextures(1, &texture);
  uploadFurTexture(texture, 4, GL_LINEAR, pixels);
  // Unbinding keeps the new texture out of the state that the next draw sees.
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

void setShellVertexParams(ShadeProgram* vertex, float shellNum, float offset) {
  setShadeParamMatrix(findShadeParam(vertex, "furModelViewProj"), ShadeMatrix::modelViewProjection);
  setShadeParamMatrix(findShadeParam(vertex, "furModelViewInverse"), ShadeMatrix::modelViewInverse);
  setShadeParam4f(findShadeParam(vertex, "light"), -1.0f, -1.0f, 2.0f, 0.0f);
  setShadeParam1f(findShadeParam(vertex, "shellNum"), shellNum);
  setShadeParam1f(findShadeParam(vertex, "offset"), offset);
}

void stopPrograms(ShadeContext* context) {
  disableShadeProfile(context, ShadeProfile::glslVertex);
  disableShadeProfile(context, ShadeProfile::glslFragment);
}

void resetFixedState() {
  glViewport(0, 0, kTestWindowWidth, kTestWindowHeight);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glActiveTexture(GL_TEXTURE0);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  while (glGetError() != GL_NO_ERROR) {
  }  // start each test with an empty error queue
}

void drawPackedQuad(const QuadSpec& q) {
  // The corners go counter-clockwise when x1 > x0 and y1 > y0, so under GL's default front-face
  // rule the quad faces the viewer.
  const float corners[4][2] = {{q.x0, q.y0}, {q.x1, q.y0}, {q.x1, q.y1}, {q.x0, q.y1}};
  glBegin(GL_QUADS);
  for (int i = 0; i < 4; ++i) {
    // The colour, normal and texture coordinate must be set before each glVertex4f, because that
    // call emits the vertex with whatever attributes are current.
    glColor4f(q.colour[0], q.colour[1], q.colour[2], q.colour[3]);
    glNormal3f(q.normal[0], q.normal[1], q.normal[2]);
    // s and t are the corner plus 0.5, which maps the default corners -0.25..0.25 to 0.25..0.75. r
    // and q carry the hair direction's y and z.
    glMultiTexCoord4f(GL_TEXTURE0, corners[i][0] + 0.5f, corners[i][1] + 0.5f, q.hair[1], q.hair[2]);
    glVertex4f(corners[i][0], corners[i][1], q.z, q.hair[0]);
  }
  glEnd();
}

Coverage measureCoverage() {
  const std::vector<uint8_t> pixels = readBackBuffer();
  Coverage c;
  double sx = 0, sy = 0, sr = 0, sg = 0, sb = 0;
  for (int y = 0; y < kTestWindowHeight; ++y) {
    for (int x = 0; x < kTestWindowWidth; ++x) {
      const uint8_t* p = &pixels[(static_cast<size_t>(y) * kTestWindowWidth + x) * 4];
      // A pixel counts only if some channel exceeds 12, so the black clear colour and faint noise
      // are skipped; alpha is ignored.
      if (std::max({p[0], p[1], p[2]}) <= 12) continue;
      ++c.count;
      // Adding 0.5 measures from pixel centres: a single lit pixel at (3, 7) gives a centre of
      // (3.5, 7.5).
      sx += x + 0.5;
      sy += y + 0.5;
      sr += p[0];
      sg += p[1];
      sb += p[2];
    }
  }
  // With nothing covered, the centre and means stay zero instead of dividing by zero.
  if (c.count > 0) {
    c.centreX = sx / c.count;
    c.centreY = sy / c.count;
    c.meanR = sr / c.count;
    c.meanG = sg / c.count;
    c.meanB = sb / c.count;
  }
  return c;
}
