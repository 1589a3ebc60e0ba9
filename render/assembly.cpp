// Assembling a fur object at start-up: shell set, fin edges, the per-shell
// face index, shading programs with their parameters, hair dynamics and
// shell heights.
#include <cstdio>
#include <memory>
#include <string>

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
// again with another preset: handles first, then what owns them.
void releaseFurParts(FurObject& o) {
  o.vertexProgram = o.fragmentProgram = nullptr;
  o.vertexProfile = o.fragmentProfile = ShadeProfile::unknown;
  o.skinTextureParam = o.shellTextureParam = o.modelViewProjParam = o.modelViewInverseParam = nullptr;
  o.lightParam = o.shadowParam = o.shellNumParam = o.offsetParam = nullptr;
  o.cgContext.reset();
  o.hairDynamics.reset();
  o.shellIndex = ShellFaceIndex{};
  o.shellSet.reset();
  o.shellHeights.clear();
  if (o.furMesh != nullptr) o.furMesh->finEdges.clear();
}

// Shows the context's last error text, as every failed compile does.
bool failWithShadeError(const ShadeContext* context, ErrorNotice notice) {
  showNotice(notice, lastShadeErrorText(context));
  return false;
}

}  // namespace

bool initCgPrograms(FurObject& object, ErrorNotice notice) {
  object.cgContext.reset(createShadeContext());
  if (object.cgContext == nullptr) {
    showNotice(notice, "Failed To Create Cg Context");
    return false;
  }
  object.vertexProfile = latestShadeProfile(ShadeStage::vertex);
  if (object.vertexProfile == ShadeProfile::unknown) {
    showNotice(notice, "Invalid profile type");
    return false;
  }
  const char* vertexPath = object.dynamic ? object.vertexProgramPath.c_str() : "shader/furv.cg";
  object.vertexProgram = compileShadeProgramFile(object.cgContext.get(), object.vertexProfile, vertexPath);
  if (object.vertexProgram == nullptr) return failWithShadeError(object.cgContext.get(), notice);

  object.fragmentProfile = latestShadeProfile(ShadeStage::fragment);
  if (object.fragmentProfile == ShadeProfile::unknown) {
    showNotice(notice, "Invalid profile type");
    return false;
  }
  object.fragmentProgram =
      compileShadeProgramFile(object.cgContext.get(), object.fragmentProfile, object.fragmentProgramPath.c_str());
  if (object.fragmentProgram == nullptr) return failWithShadeError(object.cgContext.get(), notice);

  loadShadeProgram(object.vertexProgram);
  loadShadeProgram(object.fragmentProgram);

  object.modelViewProjParam = findShadeParam(object.vertexProgram, "furModelViewProj");
  object.modelViewInverseParam = findShadeParam(object.vertexProgram, "furModelViewInverse");
  object.skinTextureParam = findShadeParam(object.fragmentProgram, "skinTexture");
  object.shellTextureParam = findShadeParam(object.fragmentProgram, "shellTexture");
  object.lightParam = findShadeParam(object.vertexProgram, "light");
  object.shadowParam = findShadeParam(object.fragmentProgram, "shadow");
  object.shellNumParam = findShadeParam(object.vertexProgram, "shellNum");
  object.offsetParam = findShadeParam(object.vertexProgram, "offset");

  setShadeParam1f(object.offsetParam, object.shellSet->shellSpacing);
  return true;
}

std::optional<Failure> assembleFurObject(FurObject& object, const FurPreset& preset, ErrorNotice notice,
                                         const std::string& root) {
  releaseFurParts(object);
  const ShaderPaths shaders = shaderPathsOf(preset.surface.shaders);
  object.vertexProgramPath = pathBelowRoot(root, shaders.vertex);
  object.fragmentProgramPath = pathBelowRoot(root, shaders.fragment);
  // The shell set holds the whole strand volume (8 MiB): one heap block.
  object.shellSet.reset(new ShellSet);
  if (auto failure = initShellSet(*object.shellSet, preset, sharedRandom(), root)) return failure;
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

  buildShellCulling(object);

  initCgPrograms(object, notice);  // a failure has shown its notice; start-up goes on

  object.hairDynamics = std::make_unique<HairDynamics>();
  object.hairDynamics->mesh = object.furMesh;
  object.hairDynamics->gravityOn = false;
  object.hairDynamics->gravityDir = Vec3{0.0f, 1.0f, 0.0f};
  object.hairDynamics->gravityStrength = -2.81f;
  initHairState(*object.hairDynamics);

  object.shellHeights = buildShellHeights(shells.shellCount, preset.surface.shellHeightExponent);
  return std::nullopt;
}
