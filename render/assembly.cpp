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
  std::string text;
  if (!object.programsFailure) return text;
  for (const Message& message : object.programsFailure->messages) text += message.text;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

bool initCgPrograms(FurObject& object, ErrorNotice notice) {
  const char* vertexPath = object.dynamic ? object.vertexProgramPath.c_str() : "shader/furv.cg";
  FurProgramsMade made =
      makeFurPrograms(vertexPath, object.fragmentProgramPath.c_str(), object.shellSet->shellSpacing,
                      object.groomShading);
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

  if (shells.useFins) {
    buildFinEdges(*object.furMesh);
    const float height = static_cast<float>(shells.shellCount * static_cast<double>(shells.shellSpacing));
    const float ratio = static_cast<float>(static_cast<double>(shells.shellCount) / shells.textureSize);
    for (FinEdge& edge : object.furMesh->finEdges) {
      edge.height = height;
      edge.shellRatio = ratio;
    }
  }

  if (buildShellLists) buildShellCulling(object);

  initCgPrograms(object, notice);  // a failure has shown its notice; start-up goes on

  object.hairDynamics = std::make_unique<HairDynamics>();
  object.hairDynamics->mesh = object.furMesh;
  object.hairDynamics->gravityOn = false;
  object.hairDynamics->gravityDir = Vec3{0.0f, 1.0f, 0.0f};
  object.hairDynamics->gravityStrength = kGravityStrength;
  initHairState(*object.hairDynamics);

  object.shellHeights = buildShellHeights(shells.shellCount, preset.surface.shellHeightExponent);
  return std::nullopt;
}
