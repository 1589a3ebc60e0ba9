// Which programs draw: the enabled profiles and the program bound to each,
// put into effect through one GL program pipeline. A disabled stage is left
// out of the pipeline, which the compatibility profile runs fixed-function.
#include <string>

#include "render/shading_internal.h"

namespace {

struct StageState {
  bool enabled[2] = {false, false};
  ShadeProgram* bound[2] = {nullptr, nullptr};
  GLuint pipeline = 0;
};
StageState stages;

int stageIndex(ShadeProfile profile) { return profile == ShadeProfile::glslVertex ? 0 : 1; }

GLuint stageObject(int index) {
  ShadeProgram* program = stages.bound[index];
  return stages.enabled[index] && program != nullptr ? program->object : 0;
}

void applyStages() {
  const GLuint vertex = stageObject(0);
  const GLuint fragment = stageObject(1);
  // GL refuses to draw with a bound pipeline that holds no program, so an
  // empty one (profiles on, nothing bound after a failed set-up) is not bound.
  if (vertex == 0 && fragment == 0) {
    // Fully fixed-function again, as the skin and ground passes expect.
    glBindProgramPipeline(0);
    glUseProgram(0);
    return;
  }
  if (stages.pipeline == 0) glGenProgramPipelines(1, &stages.pipeline);
  glUseProgramStages(stages.pipeline, GL_VERTEX_SHADER_BIT, vertex);
  glUseProgramStages(stages.pipeline, GL_FRAGMENT_SHADER_BIT, fragment);
  glUseProgram(0);  // a program in use would override the pipeline
  glBindProgramPipeline(stages.pipeline);
}

// The profile must be one the current driver runs, or the pipeline calls
// would not exist.
bool checkProfile(ShadeProfile profile, const char* what) {
  if (!isProgrammableProfile(profile) ||
      latestShadeProfile(profile == ShadeProfile::glslVertex ? ShadeStage::vertex : ShadeStage::fragment) != profile) {
    setShadeError(ShadeError::unknownProfile, std::string("invalid profile to ") + what);
    return false;
  }
  return true;
}

}  // namespace

void enableShadeProfile(ShadeProfile profile) {
  if (!checkProfile(profile, "enable")) return;
  stages.enabled[stageIndex(profile)] = true;
  applyStages();
}

void disableShadeProfile(ShadeProfile profile) {
  if (!checkProfile(profile, "disable")) return;
  stages.enabled[stageIndex(profile)] = false;
  applyStages();
}

void bindShadeProgram(ShadeProgram* program) {
  if (program == nullptr) {
    setShadeError(ShadeError::nullProgram, "cannot bind a null program");
    return;
  }
  if (!program->loaded) {
    setShadeError(ShadeError::programNotLoaded, "cannot bind shader file \"" + program->path + "\": not loaded");
    return;
  }
  const int index = stageIndex(program->profile);
  stages.bound[index] = program;
  if (stages.enabled[index]) applyStages();
}

void forgetBoundShadeProgram(const ShadeProgram* program) {
  for (int i = 0; i < 2; ++i) {
    if (stages.bound[i] == program) {
      stages.bound[i] = nullptr;
      if (stages.enabled[i]) applyStages();
    }
  }
}
