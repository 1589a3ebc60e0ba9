// Parameters: looking them up by name and setting uniforms, matrices read
// from the GL at call time, and the textures of sampler parameters.
#include <string>

#include "render/shading_internal.h"
#include "render/shading_matrix.h"

namespace {

// A null parameter has no context to record the failure in; the setter's
// false result is its report.
bool checkParam(const ShadeParam* param, GLenum wanted, const char* setter) {
  if (param == nullptr) return false;
  const bool fits = wanted == 0 ? param->textureTarget != 0 : param->type == wanted;
  if (!fits) {
    setShadeError(param->program->context, ShadeError::paramKindMismatch,
                  std::string(setter) + " does not fit parameter \"" + param->name + "\" of \"" + param->program->path + "\"");
    return false;
  }
  return true;
}

Mat4 currentMatrix(GLenum which) {
  Mat4 m;
  glGetFloatv(which, m.m.data());
  return m;
}

// Binds the sampler's texture (or nothing) to its own unit and leaves the
// active unit as it was, so the fixed-function passes keep using unit 0.
void bindToUnit(const ShadeParam* param, GLuint texture) {
  GLint previous = GL_TEXTURE0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &previous);
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(param->textureUnit));
  glBindTexture(param->textureTarget, texture);
  glActiveTexture(static_cast<GLenum>(previous));
}

}  // namespace

ShadeParam* findShadeParam(ShadeProgram* program, const char* name) {
  if (program == nullptr || name == nullptr) return nullptr;
  for (auto& param : program->params) {
    if (param->name == name) return param.get();
  }
  return nullptr;
}

bool setShadeParamMatrix(ShadeParam* param, ShadeMatrix which) {
  if (!checkParam(param, GL_FLOAT_MAT4, "setting a matrix")) return false;
  const Mat4 modelView = currentMatrix(GL_MODELVIEW_MATRIX);
  Mat4 value;
  if (which == ShadeMatrix::modelViewProjection) {
    value = multiplyMat4(currentMatrix(GL_PROJECTION_MATRIX), modelView);
  } else if (!invertMat4(modelView, &value)) {
    setShadeError(param->program->context, ShadeError::singularMatrix,
                  "modelview matrix has no inverse for \"" + param->name + "\"");
    return false;
  }
  // Both sides are column-major, so no transpose.
  glProgramUniformMatrix4fv(param->program->object.get(), param->location, 1, GL_FALSE, value.m.data());
  return true;
}

bool setShadeParam1f(ShadeParam* param, float x) {
  if (!checkParam(param, GL_FLOAT, "setting one float")) return false;
  glProgramUniform1f(param->program->object.get(), param->location, x);
  return true;
}

bool setShadeParam4f(ShadeParam* param, float x, float y, float z, float w) {
  if (!checkParam(param, GL_FLOAT_VEC4, "setting four floats")) return false;
  glProgramUniform4f(param->program->object.get(), param->location, x, y, z, w);
  return true;
}

bool setShadeParamTexture(ShadeParam* param, GLuint texture) {
  if (!checkParam(param, 0, "setting a texture")) return false;
  param->texture = texture;
  if (param->textureEnabled) bindToUnit(param, texture);
  return true;
}

bool enableShadeParamTexture(ShadeParam* param) {
  if (!checkParam(param, 0, "enabling a texture")) return false;
  param->textureEnabled = true;
  bindToUnit(param, param->texture);
  return true;
}

bool disableShadeParamTexture(ShadeParam* param) {
  if (!checkParam(param, 0, "disabling a texture")) return false;
  param->textureEnabled = false;
  bindToUnit(param, 0);
  return true;
}

int shadeParamTextureUnit(const ShadeParam* param) { return param != nullptr ? param->textureUnit : -1; }
