// Records behind the shading layer's handles and the helpers its source
// files share. Not for use outside the layer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "render/glname.h"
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
  GlProgram object;  // separable GL program with one stage, deleted with the record
  bool loaded = false;
  std::vector<std::unique_ptr<ShadeParam>> params;  // every active uniform
};

// Which programs draw: per stage (vertex, fragment) whether it is enabled and
// the program bound to it, put into effect through the context's pipeline.
struct ShadeStages {
  bool enabled[2] = {false, false};
  ShadeProgram* bound[2] = {nullptr, nullptr};
  GlPipeline pipeline;  // made when a stage first runs a program
};

struct ShadeContext {
  std::vector<std::unique_ptr<ShadeProgram>> programs;
  int nextTextureUnit = 1;  // unit 0 belongs to the fixed-function passes
  ShadeStages stages;
  ShadeError lastError = ShadeError::none;
  std::string lastErrorText;
  bool optimalOptions[3] = {false, false, false};  // by ShadeProfile
  std::string sourcePreamble;  // lines put after each source's #version line
};

// Records a failure as the context's last error.
void setShadeError(ShadeContext* context, ShadeError error, std::string text);

// True for the two programmable profiles.
bool isProgrammableProfile(ShadeProfile profile);

// Decides a profile from what the driver offers (versions as 10 x major +
// minor, e.g. 45 for GL 4.5 and 410 for GLSL 4.10). Kept free of GL so the
// rule can be checked without a driver.
ShadeProfile profileForDriver(ShadeStage stage, int glVersion, int glslVersion, bool separateShaderObjects);
