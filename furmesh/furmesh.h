// Fur mesh and dynamics: the system's own copy of the model geometry shaped
// for fur. Vertices carry the hair state, faces carry per-corner texture
// coordinates, a colour and the furred flag. Records only here; the build,
// rigid motion, hair dynamics and fin edges add their operations below.
// No OpenGL in this header (debug drawing has its own).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/furpreset.h"
#include "common/vec3.h"

struct ObjModel;
struct TgaImage;
struct RandomSource;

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
};

// A face of a model with its own picture: which of the mesh's pictures
// its skin shows, where (the model's texture coordinates per corner) and
// tinted by what (the material's colour). picture -1: the face's skin is
// drawn as any other, in its colour.
struct FacePicture {
  int32_t picture = -1;
  float texCoords[3][2] = {};
  float tint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

struct FurFace {
  FurVertex* corners[3] = {nullptr, nullptr, nullptr};
  float texCoords[3][2] = {};
  Vec3 facetNormal;
  float colour[4] = {0.8f, 0.4f, 0.2f, 1.0f};
  int32_t groupIndex = -1;
  bool furred = true;
  FacePicture skinPicture;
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
  // The shells' own coarser surface over the same vertices (furview's
  // detail setting); empty: the shells are drawn over faces. sources holds
  // the face of faces each was made from.
  std::vector<FurFace> shellFaces;
  std::vector<uint32_t> shellFaceSources;
  // The side (model units, as the texture coordinates) of the patches the
  // shell texture is laid anew in over the shell surface, so its strands
  // are cut where the faces' would be: the square of the faces' mean area.
  // 0 without a shell surface of its own.
  float shellPatchSize = 0.0f;
  // furview's groom as the shells and the hair step see it, per vertex;
  // empty (the programs): every hair of length 1 at full density, resting
  // along its normal. Length scales the shell spacing, density is the share
  // of strands kept, the rest direction is what the spring pulls toward.
  std::vector<float> hairLength;
  std::vector<float> hairDensity;
  std::vector<Vec3> hairRest;
  // The model's own pictures the faces' skin shows (FacePicture::picture
  // indexes them); empty for OBJ models.
  std::vector<std::shared_ptr<const TgaImage>> pictures;

  FurMesh() = default;
  FurMesh(const FurMesh&) = delete;
  FurMesh& operator=(const FurMesh&) = delete;
};

// The hair step's state: the mesh whose vertices carry the hair. What the
// step is tuned by (gravity, spring, damping) is read from the fur record's
// FurDynamics at each step.
struct HairDynamics {
  FurMesh* mesh = nullptr;
};

// Gravity pulls along y; FurDynamics::gravityStrength says how hard and which way.
inline constexpr Vec3 kGravityDirection{0.0f, 1.0f, 0.0f};

// The faces the shells are drawn over: the shell surface when there is
// one, else every face.
inline const std::vector<FurFace>& shellSurfaceFaces(const FurMesh& mesh) {
  return mesh.shellFaces.empty() ? mesh.faces : mesh.shellFaces;
}

// Whether the mesh carries a groom for every vertex (furview's).
inline bool meshIsGroomed(const FurMesh& mesh) {
  return !mesh.hairLength.empty() && mesh.hairLength.size() == mesh.vertices.size() &&
         mesh.hairDensity.size() == mesh.vertices.size();
}

// ---- Build (build.cpp, texcoords.cpp) ----

// Builds the fur mesh from a model that has been read, centred and given
// facet normals. Triangles or group entries whose indices fall outside the
// model's arrays are left out; a corner without a usable normal takes the
// triangle's facet normal. The face texture offsets draw from random.
std::unique_ptr<FurMesh> buildFurMesh(const ObjModel& model, MeshBuild build, RandomSource& random);

// Lays every face out flat in texture space (corner 0 at (j, j), corner 1 on
// the s axis); with texMode 3 each face draws its own offset j, one draw per
// face in face order.
void computeFaceTexCoords(FurMesh& mesh, RandomSource& random);
// The same layout for any list of faces.
void computeFaceListTexCoords(std::vector<FurFace>& faces, int32_t texMode, RandomSource& random);

// ---- Rigid motion and face normals (motion.cpp) ----

// Moves the centre and every vertex; prevPosition is left alone.
void translateMesh(FurMesh& mesh, float dx, float dy, float dz);
// Turns about the x axis through the centre (+y towards -z). Saves every
// position into prevPosition first: the frame calls it first, also with 0.
void rotateMeshX(FurMesh& mesh, float angle);
// Turns about the y axis through the centre (+x towards -z).
void rotateMeshY(FurMesh& mesh, float angle);
// Stores the face's unit normal into its three corners. A face of zero area
// leaves its corners' normals as they were.
void updateFaceNormal(FurFace& face);
// Each face's normal into its corners (as updateFaceNormal, face order),
// then, at a crease (a vertex with a face around it turned more than about
// 37 degrees, cos 0.8, from the normal the last face left it), the mean of the unit
// normals of the faces around the vertex, each weighed by its angle there.
// Where a block's corners are shared, the last face's normal alone can
// leave a face with every corner's hair leaning off it onto its
// neighbours, and its shells slide along it at a glancing view: bare skin.
// A smooth surface keeps the per-face normals exactly.
void updateVertexNormals(FurMesh& mesh);

// ---- Hair-direction dynamics (hair.cpp) ----

// Puts every hair of the mesh at rest along its vertex normal.
void initHairState(HairDynamics& dynamics);
// One step for every vertex with the record's gravity, spring and damping:
// gravity (when on) is added to a vertex's force just before that vertex is
// updated. A mesh with rest directions (hairRest, one per vertex) springs
// each hair toward its own instead of the normal.
void stepHair(HairDynamics& dynamics, const FurDynamics& motion);
// One vertex: the hair keeps pointing at its old tip, the spring pulls it
// to the normal, the force pushes it, and the force is used up; damping is
// the share of the velocity kept.
void updateHairVertex(FurVertex& vertex, float spring = kHairSpring, float damping = kHairDamping);
// The same with the spring pulling toward rest (a unit vector).
void updateHairVertexToward(FurVertex& vertex, Vec3 rest, float spring, float damping = kHairDamping);
// Lays every hair where the step comes to rest on a still model: along the
// spring's pull toward its rest direction plus gravity, with no velocity.
// The step's own approach to that balance ends wherever its rounding leaves
// it; this is the same place every time. A hair whose pull is zero keeps
// its direction.
void settleHairAtRest(HairDynamics& dynamics, const FurDynamics& motion);

// ---- Keyboard pushes (keypush.cpp) ----

// 'k': force.x -= 3 and force.y += 1 on vertices 9..11 and 24..35.
void pushVerticesK(FurMesh& mesh);
// 'l': force.x += 5 on vertices 17..23 and 36..47.
void pushVerticesL(FurMesh& mesh);

// ---- Fin edges (finedges.cpp) ----

// Numbers the vertices and marks both ends of every edge that exactly one
// face uses. Marks are only ever set, never cleared.
void markBoundaryVertices(FurMesh& mesh);
// Marks the boundary, then appends a fin edge for every face corner pair
// whose two vertices are both marked (face order; pairs 0-1, 0-2, 1-2).
void buildFinEdges(FurMesh& mesh);
