// Records behind the shading layer's handles and the helpers its source
// files share. Not for use outside the layer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "render/shading.h"

struct ShadeParam {
  ShadeProgram* program = nullptr;
  std::string name;
  GLenum type = 0;         // GLSL type as glGetActiveUniform reports it
  GLint location = -1;
  GLint arraySize = 1;
  int textureUnit = -1;    // samplers only
  GLenum textureTarget = 0;
  GLuint texture = 0;
  bool textureEnabled = false;
};

struct ShadeProgram {
  ShadeContext* context = nullptr;
  ShadeProfile profile = ShadeProfile::unknown;
  std::string path;
  GLuint object = 0;  // separable GL program with one stage
  bool loaded = false;
  std::vector<std::unique_ptr<ShadeParam>> params;  // every active uniform
};

struct ShadeContext {
  std::vector<std::unique_ptr<ShadeProgram>> programs;
  int nextTextureUnit = 1;  // unit 0 belongs to the fixed-function passes
};

// Records a failure as the last error.
void setShadeError(ShadeError error, std::string text);

// True for the two programmable profiles.
bool isProgrammableProfile(ShadeProfile profile);

// Forgets a program that is being deleted, so no stage keeps using it.
void forgetBoundShadeProgram(const ShadeProgram* program);

// Decides a profile from what the driver offers (versions as 10 x major +
// minor, e.g. 45 for GL 4.5 and 410 for GLSL 4.10). Kept free of GL so the
// rule can be checked without a driver.
ShadeProfile profileForDriver(ShadeStage stage, int glVersion, int glslVersion, bool separateShaderObjects);
