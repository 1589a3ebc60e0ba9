// Settings from the four programs' presets, and back to the fur preset the
// shell code takes.
#include <cstring>

#include "presets/presets.h"
#include "settings/settings.h"

namespace {

constexpr const char* kShaderFolder = "./shader/";
constexpr const char* kFurVertexPath = "./shader/furVertex.cg";
constexpr const char* kFurFragmentPath = "./shader/furFragment.cg";
constexpr const char* kGrassVertexPath = "./shader/notLinearVertex.cg";
constexpr const char* kGrassFragmentPath = "./shader/grassFragment.cg";

// The pair a preset's fragment program belongs to.
ShaderPair shaderPairOf(const FurPreset& preset) {
  const char* fragment = preset.fragmentProgramPath != nullptr ? preset.fragmentProgramPath : "";
  return std::strcmp(fragment, kGrassFragmentPath) == 0 ? ShaderPair::grass : ShaderPair::fur;
}

}  // namespace

ShaderFiles shaderFilesOf(ShaderPair pair) {
  const char* const* paths = nullptr;
  static const char* const fur[2] = {kFurVertexPath, kFurFragmentPath};
  static const char* const grass[2] = {kGrassVertexPath, kGrassFragmentPath};
  paths = pair == ShaderPair::grass ? grass : fur;
  const size_t folder = std::strlen(kShaderFolder);
  return ShaderFiles{paths[0] + folder, paths[1] + folder};
}

std::optional<FurSettings> settingsForPreset(std::string_view name) {
  const Deliverable* deliverable = findDeliverable(name);
  if (deliverable == nullptr) return std::nullopt;
  const FurPreset& p = deliverable->preset;
  FurSettings s;
  s.shellCount = p.shellCount;
  s.shellSpacing = p.shellSpacing;
  s.textureSize = p.textureSize;
  s.shellHeightExponent = deliverable->shellHeightExponent;
  s.strandDensity = p.strandDensity;
  s.strandBend = p.strandBend;
  s.strandLengthVariation = p.strandLengthVariation;
  s.withUndercoat = p.withUndercoat;
  s.undercoatDensity = p.undercoatDensity;
  s.undercoatBend = p.undercoatBend;
  s.undercoatLengthVariation = p.undercoatLengthVariation;
  s.undercoatHeight = p.undercoatHeight;
  s.useSkinTexture = p.useSkinTexture;
  s.skinTexturePath = p.skinTexturePath != nullptr ? p.skinTexturePath : "";
  s.meshBuild = deliverable->meshBuild;
  s.useFins = p.useFins;
  s.shaders = shaderPairOf(p);
  return s;
}

FurPreset furPresetOf(const FurSettings& s) {
  const bool grass = s.shaders == ShaderPair::grass;
  FurPreset p;
  p.shellSpacing = s.shellSpacing;
  p.textureSize = s.textureSize;
  p.shellCount = s.shellCount;
  p.strandBend = s.strandBend;
  p.strandLengthVariation = s.strandLengthVariation;
  p.strandDensity = s.strandDensity;
  p.withUndercoat = s.withUndercoat;
  p.undercoatBend = s.undercoatBend;
  p.undercoatLengthVariation = s.undercoatLengthVariation;
  p.undercoatDensity = s.undercoatDensity;
  p.undercoatHeight = s.undercoatHeight;
  p.useSkinTexture = s.useSkinTexture;
  p.skinTexturePath = s.skinTexturePath.c_str();
  p.useFins = s.useFins;
  p.fragmentProgramPath = grass ? kGrassFragmentPath : kFurFragmentPath;
  p.vertexProgramPath = grass ? kGrassVertexPath : kFurVertexPath;
  return p;
}
