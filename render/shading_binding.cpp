// Which programs draw: a context's enabled profiles and the program bound to
// each, put into effect through the context's GL program pipeline. A
// disabled stage is left out of the pipeline, which the compatibility
// profile runs fixed-function.
#include <string>

#include "render/shading_internal.h"

namespace {

int stageIndex(ShadeProfile profile) { return profile == ShadeProfile::glslVertex ? 0 : 1; }

GLuint stageObject(const ShadeStages& stages, int index) {
  const ShadeProgram* program = stages.bound[index];
  return stages.enabled[index] && program != nullptr ? program->object.get() : 0;
}

void applyStages(ShadeStages& stages) {
  const GLuint vertex = stageObject(stages, 0);
  const GLuint fragment = stageObject(stages, 1);
  // GL refuses to draw with a bound pipeline that holds no program, so an
  // empty one (profiles on, nothing bound after a failed set-up) is not bound.
  if (vertex == 0 && fragment == 0) {
    // Fully fixed-function again, as the skin and ground passes expect.
    glBindProgramPipeline(0);
    glUseProgram(0);
    return;
  }
  if (!stages.pipeline) {
    GLuint name = 0;
    glGenProgramPipelines(1, &name);
    stages.pipeline.reset(name);
  }
  glUseProgramStages(stages.pipeline.get(), GL_VERTEX_SHADER_BIT, vertex);
  glUseProgramStages(stages.pipeline.get(), GL_FRAGMENT_SHADER_BIT, fragment);
  glUseProgram(0);  // a program in use would override the pipeline
  glBindProgramPipeline(stages.pipeline.get());
}

// The profile must be one the current driver runs, or the pipeline calls
// would not exist.
bool checkProfile(ShadeContext* context, ShadeProfile profile, const char* what) {
  if (context == nullptr) return false;
  if (!isProgrammableProfile(profile) ||
      latestShadeProfile(profile == ShadeProfile::glslVertex ? ShadeStage::vertex : ShadeStage::fragment) != profile) {
    setShadeError(context, ShadeError::unknownProfile, std::string("invalid profile to ") + what);
    return false;
  }
  return true;
}

bool setProfileEnabled(ShadeContext* context, ShadeProfile profile, bool enabled, const char* what) {
  if (!checkProfile(context, profile, what)) return false;
  context->stages.enabled[stageIndex(profile)] = enabled;
  applyStages(context->stages);
  return true;
}

}  // namespace

bool enableShadeProfile(ShadeContext* context, ShadeProfile profile) {
  return setProfileEnabled(context, profile, true, "enable");
}

bool disableShadeProfile(ShadeContext* context, ShadeProfile profile) {
  return setProfileEnabled(context, profile, false, "disable");
}

bool bindShadeProgram(ShadeProgram* program) {
  if (program == nullptr) return false;  // no context to record it in
  ShadeContext* context = program->context;
  if (!program->loaded) {
    setShadeError(context, ShadeError::programNotLoaded,
                  "cannot bind shader file \"" + program->path + "\": not loaded");
    return false;
  }
  const int index = stageIndex(program->profile);
  context->stages.bound[index] = program;
  if (context->stages.enabled[index]) applyStages(context->stages);
  return true;
}
