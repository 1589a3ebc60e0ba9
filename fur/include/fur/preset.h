// The fur record: every value that shapes a furred model, as one value
// record of four comparable parts: what the strands are grown from, how the
// shells sit on the surface and are shaded, how the hair moves, and what is
// drawn. The four programs are built with one each; furview and the library's
// scenes edit one, read and write it as a settings file, and compare two of
// them to know what a change asks for. It owns its strings; no other record
// repeats its fields. Public: the standard library only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fur {

// Which of the two fur-mesh builds a model gets.
enum class MeshBuild {
  sharedVertices,       // one vertex per model vertex, colours and fur from materials
  verticesPerTriangle,  // three vertices of its own per triangle, per-corner normals
};

// The hair step's constants: its time step and mass, and the defaults of the
// values the record lets a user tune (the programs run with these).
inline constexpr float kHairTimeStep = 0.05f;
inline constexpr float kHairMass = 0.1f;
inline constexpr float kHairSpring = 4.0f;
inline constexpr float kHairDamping = 0.9f;
inline constexpr float kGravityStrength = -2.81f;  // along +y; negative pulls down

// The GLSL pair the shells are drawn with.
enum class ShaderPair {
  fur,    // furVertex.cg + furFragment.cg
  grass,  // notLinearVertex.cg + grassFragment.cg
};

// What drives the hair tips.
enum class HairDriver {
  hairStep,      // the per-vertex hair step of the programs
  springSolver,  // the mass-spring solver built from the mesh
};

// What the strand volume is grown from: any difference grows it again.
struct StrandGrowth {
  int32_t textureSize = 0;
  int32_t shellCount = 0;
  int32_t strandBend = 1;
  int32_t strandLengthVariation = 1;
  int32_t strandDensity = 1;
  bool withUndercoat = false;
  int32_t undercoatBend = 1;  // the undercoat values are read only withUndercoat
  int32_t undercoatLengthVariation = 1;
  int32_t undercoatDensity = 1;
  int32_t undercoatHeight = 1;

  bool operator==(const StrandGrowth&) const = default;
};

// The shell detail's named values; any other is a triangle budget.
inline constexpr int32_t kShellDetailFull = -1;
inline constexpr int32_t kShellDetailAutomatic = 0;
inline constexpr int32_t kMinShellTriangles = 100;
inline constexpr int32_t kMaxShellTriangles = 100000000;

// The shells on the model: their spacing and shading, the mesh they are
// drawn over, fins, the shader pair and the skin.
struct FurSurface {
  float shellSpacing = 0.0f;         // model units between shells
  float shellHeightExponent = 0.5f;  // shell shading h^e
  MeshBuild meshBuild = MeshBuild::sharedVertices;
  bool useFins = false;
  ShaderPair shaders = ShaderPair::fur;
  bool useSkinTexture = false;
  std::string skinTexturePath;  // read only with useSkinTexture
  // How many faces the shells are drawn over: every face (the programs),
  // a count that follows the window and the model's size on it, or a fixed
  // triangle budget.
  int32_t shellDetail = kShellDetailFull;
  // Fewer shells drawn while the fur spans few pixels on the window.
  bool shellsByScreenSize = false;

  bool operator==(const FurSurface&) const = default;
};

// How the hair moves; the defaults are the hair step's constants above.
struct FurDynamics {
  HairDriver hairDriver = HairDriver::hairStep;
  bool gravityOn = false;
  float gravityStrength = kGravityStrength;  // along +y; negative pulls down
  float hairSpring = kHairSpring;  // pull back to the rest direction
  float hairDamping = kHairDamping;  // velocity kept per step

  bool operator==(const FurDynamics&) const = default;
};

// What is drawn: the scene's four display switches.
struct FurDisplay {
  bool showHairDirections = false;  // 'p'
  bool renderFur = true;            // 'r'; off: the spring solver steps instead
  bool showWireframe = false;       // 'w'
  bool showNormals = false;         // 'n'

  bool operator==(const FurDisplay&) const = default;
};

struct FurPreset {
  StrandGrowth growth;
  FurSurface surface;
  FurDynamics dynamics;
  FurDisplay display;

  bool operator==(const FurPreset&) const = default;
};

inline constexpr int kMaxShells = 128;
inline constexpr int kMaxTextureSize = 256;

// The shader sources of a pair, as the programs name them below their
// working folder ("./shader/...").
struct ShaderPaths {
  const char* vertex;
  const char* fragment;
};
constexpr ShaderPaths shaderPathsOf(ShaderPair pair) {
  return pair == ShaderPair::grass ? ShaderPaths{"./shader/notLinearVertex.cg", "./shader/grassFragment.cg"}
                                   : ShaderPaths{"./shader/furVertex.cg", "./shader/furFragment.cg"};
}

// The same files without their folder ("furVertex.cg", ...).
constexpr ShaderPaths shaderFilesOf(ShaderPair pair) {
  constexpr size_t kFolderLength = sizeof("./shader/") - 1;
  const ShaderPaths paths = shaderPathsOf(pair);
  return ShaderPaths{paths.vertex + kFolderLength, paths.fragment + kFolderLength};
}

}  // namespace fur
