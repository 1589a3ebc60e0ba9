// Fur mesh and dynamics: the system's own copy of the model geometry shaped
// for fur. Vertices carry the hair state, faces carry per-corner texture
// coordinates, a colour and the furred flag. Records only here; the build,
// rigid motion, hair dynamics and fin edges add their operations below.
// No OpenGL in this header (debug drawing has its own).
#pragma once

#include <cstdint>
#include <vector>

#include "common/vec3.h"

struct SpringSolver;

// Which of the two mesh builds a deliverable uses.
enum class MeshBuild {
  sharedVertices,       // one vertex per model vertex, colours and fur from materials
  verticesPerTriangle,  // three vertices of its own per triangle, per-corner normals
};

struct FurVertex {
  Vec3 position;
  Vec3 normal;
  Vec3 hairDir{0.0f, 1.0f, 0.0f};
  int32_t index = 0;
  bool onBoundary = false;
  Vec3 force;
  Vec3 velocity;
  Vec3 stepDir;
  Vec3 prevPosition;
  float timeStep = 0.0f;
  float mass = 0.0f;
  Vec3 tangentForce;
  float damping = 0.0f;
};

struct FurFace {
  FurVertex* corners[3] = {nullptr, nullptr, nullptr};
  float texCoords[3][2] = {};
  Vec3 facetNormal;
  float colour[4] = {0.8f, 0.4f, 0.2f, 1.0f};
  int32_t groupIndex = -1;
  bool furred = true;
};

struct FinEdge {
  FurVertex* end0 = nullptr;
  FurVertex* end1 = nullptr;
  float bottomS0 = 0.0f;
  float bottomS1 = 0.0f;
  float topS0 = 0.0f;
  float topS1 = 0.0f;
  float height = 0.0f;
  float shellRatio = 0.0f;
};

// Vertices live in one array sized once by the build; faces and fin edges
// point into it, so the mesh is never copied and the array never grows after
// the build.
struct FurMesh {
  int32_t texMode = 3;
  bool hasMaterials = false;
  bool skinInShells = true;
  std::vector<FurVertex> vertices;
  std::vector<FurFace> faces;
  std::vector<FinEdge> finEdges;
  Vec3 centre;

  FurMesh() = default;
  FurMesh(const FurMesh&) = delete;
  FurMesh& operator=(const FurMesh&) = delete;
};

struct HairDynamics {
  SpringSolver* springSolver = nullptr;  // empty in the programs; the frame skips the solver then
  FurMesh* mesh = nullptr;
  bool gravityOn = false;
  Vec3 gravityDir{0.0f, 1.0f, 0.0f};
  float gravityStrength = -2.81f;
};
