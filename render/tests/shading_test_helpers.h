// Shared pieces of the shading GL tests: shader paths, small textures, the
// shell pass's vertex parameters, quads sent the way the shell pass sends
// them, and reading back where the drawing landed.
#pragma once

#include <epoxy/gl.h>

#include <string>

#include "render/shading.h"

// A file of the project's shader folder.
std::string shaderSource(const char* name);

// Writes text to a fresh file in the test's temporary folder.
std::string writeTempShader(const char* name, const std::string& text);

// A 4 x 4 RGBA texture of one colour (bytes), uploaded as the fur textures
// are (repeat wrap, linear filter), left unbound.
GLuint makeSolidTexture(unsigned char r, unsigned char g, unsigned char b, unsigned char a);

// The per-draw parameters of a fur vertex program, set the way the shell
// pass sets them: the two matrices, the light, the shell index and spacing.
void setShellVertexParams(ShadeProgram* vertex, float shellNum, float offset);

// Takes both GLSL profiles of the context out of the pipeline (back to fixed
// function).
void stopPrograms(ShadeContext* context);

// Identity projection and modelview, full viewport, depth test and blending
// off, black transparent clear.
void resetFixedState();

// A quad from (x0, y0) to (x1, y1) at z, packed like the shell pass does:
// position w = hairDir.x, texture r, q = hairDir.y, hairDir.z; white face
// colour unless given.
struct QuadSpec {
  float x0 = -0.25f, y0 = -0.25f, x1 = 0.25f, y1 = 0.25f, z = 0.0f;
  float hair[3] = {0, 0, 0};
  float normal[3] = {0, 0, 1};
  float colour[4] = {1, 1, 1, 1};
};
void drawPackedQuad(const QuadSpec& quad);

// Where pixels brighter than a small threshold are, in window pixels.
struct Coverage {
  int count = 0;
  double centreX = 0, centreY = 0;  // mean position of covered pixels
  double meanR = 0, meanG = 0, meanB = 0;  // mean colour of covered pixels
};
Coverage measureCoverage();
