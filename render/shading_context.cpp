// Shading contexts, the profile a driver offers for each stage, the
// optimal-options request and the layer's last error.
#include <cstdio>
#include <string>

#include "render/shading_internal.h"

namespace {

// "4.50 ..." -> 450; 0 when the string is missing or unreadable.
int parseGlslVersion(const char* text) {
  int major = 0, minor = 0;
  if (text == nullptr || std::sscanf(text, "%d.%d", &major, &minor) != 2) return 0;
  if (minor < 10) minor *= 10;  // "1.1" style strings
  return major * 100 + minor;
}

}  // namespace

void setShadeError(ShadeContext* context, ShadeError error, std::string text) {
  context->lastError = error;
  context->lastErrorText = std::move(text);
}

ShadeError lastShadeError(const ShadeContext* context) {
  return context != nullptr ? context->lastError : ShadeError::noContext;
}

const char* lastShadeErrorText(const ShadeContext* context) {
  return context != nullptr ? context->lastErrorText.c_str() : "no shading context";
}

void clearShadeError(ShadeContext* context) {
  if (context == nullptr) return;
  context->lastError = ShadeError::none;
  context->lastErrorText.clear();
}

const char* shadeErrorName(ShadeError error) {
  switch (error) {
    case ShadeError::none: return "no error";
    case ShadeError::noContext: return "invalid shading context";
    case ShadeError::unknownProfile: return "invalid profile";
    case ShadeError::cannotOpenFile: return "cannot open shader file";
    case ShadeError::compileFailed: return "shader compile error";
    case ShadeError::linkFailed: return "shader link error";
    case ShadeError::programNotLoaded: return "program not loaded";
    case ShadeError::paramKindMismatch: return "parameter kind mismatch";
    case ShadeError::noTextureUnit: return "out of texture units";
    case ShadeError::singularMatrix: return "singular matrix";
  }
  return "unknown error";
}

bool isProgrammableProfile(ShadeProfile profile) {
  return profile == ShadeProfile::glslVertex || profile == ShadeProfile::glslFragment;
}

ShadeContext* createShadeContext() {
  // Contexts live until destroyed; the caller owns it (OwnedShadeContext).
  return new ShadeContext{};
}

void destroyShadeContext(ShadeContext* context) {
  if (context == nullptr) return;
  // Deleting the pipeline unbinds it when it is the one in use; the programs
  // (each owning its GL program) go after the pipeline that may still hold them.
  context->stages.pipeline.reset();
  context->programs.clear();
  delete context;
}

ShadeProfile profileForDriver(ShadeStage stage, int glVersion, int glslVersion, bool separateShaderObjects) {
  // The sources are "#version 410 compatibility" and each stage is its own
  // program object, so both the language level and separable programs are
  // needed; programmable stages as such came with GL 2.0.
  if (glVersion < 20 || glslVersion < 410 || !separateShaderObjects) return ShadeProfile::unknown;
  return stage == ShadeStage::vertex ? ShadeProfile::glslVertex : ShadeProfile::glslFragment;
}

ShadeProfile latestShadeProfile(ShadeStage stage) {
  // Without a current context GL_VERSION is null: nothing is programmable.
  if (glGetString(GL_VERSION) == nullptr || !epoxy_is_desktop_gl()) return ShadeProfile::unknown;
  const int glVersion = epoxy_gl_version();
  const int glslVersion =
      glVersion >= 20 ? parseGlslVersion(reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION))) : 0;
  const bool sso = glVersion >= 41 || epoxy_has_gl_extension("GL_ARB_separate_shader_objects");
  return profileForDriver(stage, glVersion, glslVersion, sso);
}

bool useOptimalShadeOptions(ShadeContext* context, ShadeProfile profile) {
  // GLSL has no portable optimisation switches (the driver always optimises),
  // so the request is only remembered; compiles behave the same either way.
  if (context == nullptr) return false;
  if (!isProgrammableProfile(profile)) {
    setShadeError(context, ShadeError::unknownProfile, "invalid profile for optimal options");
    return false;
  }
  context->optimalOptions[static_cast<int>(profile)] = true;
  return true;
}

bool shadeOptionsOptimal(const ShadeContext* context, ShadeProfile profile) {
  return context != nullptr && context->optimalOptions[static_cast<int>(profile)];
}
