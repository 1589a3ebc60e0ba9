// Assembling a fur object at start-up: shell set, fin edges, the per-shell
// face index, shading programs with their parameters, hair dynamics and
// shell heights.
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "common/random.h"
#include "common/runtime_path.h"
#include "render/furobject.h"
#include "shells/shellheights.h"

namespace {

void showNotice(ErrorNotice notice, const char* text) {
  if (notice != nullptr) {
    notice("Error", text);
  } else {
    std::fprintf(stderr, "Error: %s\n", text);
  }
}

// Everything a previous assembly made, so that a fur object can be built
// again with another preset.
void releaseFurParts(FurObject& o) {
  o.programs = FurPrograms{};
  o.programsFailure.reset();
  o.hairDynamics.reset();
  dropShellFaceIndex(o.shellIndex);
  o.shellSet.reset();
  o.shellHeights.clear();
  if (o.furMesh != nullptr) o.furMesh->finEdges.clear();
}

}  // namespace

std::string programsProblem(const FurObject& object) {
  return object.programsFailure ? object.programsFailure->text() : std::string();
}

bool initCgPrograms(FurObject& object, float shellSpacing, ErrorNotice notice) {
  const char* vertexPath = object.dynamic ? object.vertexProgramPath.c_str() : "shader/furv.cg";
  FurProgramsMade made =
      makeFurPrograms(vertexPath, object.fragmentProgramPath.c_str(), shellSpacing, object.groomShading);
  if (made.failure) {
    object.programsFailure = std::move(made.failure);
    showNotice(notice, programsProblem(object).c_str());
    return false;
  }
  object.programs = std::move(made.programs);
  object.programsFailure.reset();
  return true;
}

std::optional<Failure> assembleFurObject(FurObject& object, const FurPreset& preset, ErrorNotice notice,
                                         const std::string& root, bool buildShellLists, RandomSource* random) {
  releaseFurParts(object);
  const ShaderPaths shaders = shaderPathsOf(preset.surface.shaders);
  object.vertexProgramPath = pathBelowRoot(root, shaders.vertex);
  object.fragmentProgramPath = pathBelowRoot(root, shaders.fragment);
  // The shell set holds the whole strand volume (8 MiB): one heap block.
  object.shellSet.reset(new ShellSet);
  if (auto failure = initShellSet(*object.shellSet, preset, random != nullptr ? *random : sharedRandom(), root)) return failure;
  const ShellSet& shells = *object.shellSet;

  if (preset.surface.useFins) {
    buildFinEdges(*object.furMesh);
    const int32_t shellCount = shells.growth.shellCount;
    const float height = static_cast<float>(shellCount * static_cast<double>(preset.surface.shellSpacing));
    const float ratio = static_cast<float>(static_cast<double>(shellCount) / shells.growth.textureSize);
    for (FinEdge& edge : object.furMesh->finEdges) {
      edge.height = height;
      edge.shellRatio = ratio;
    }
  }

  if (buildShellLists) buildShellCulling(object);

  initCgPrograms(object, preset.surface.shellSpacing, notice);  // a failure has shown its notice; start-up goes on

  object.hairDynamics = std::make_unique<HairDynamics>();
  object.hairDynamics->mesh = object.furMesh;
  initHairState(*object.hairDynamics);

  object.shellHeights = buildShellHeights(shells.growth.shellCount, preset.surface.shellHeightExponent);
  return std::nullopt;
}
