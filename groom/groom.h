// Grooming: per-vertex hair length, density and comb that furview paints on
// a model, how they reach the fur mesh (shell length, strand density, the
// hair's rest direction), and the groom file. The comb is kept in each
// vertex's own surface frame (its normal and the edge to a fixed
// neighbour), so it turns with the model. Pure: no OpenGL, no files but the
// one being read or written.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/report.h"
#include "common/vec3.h"

struct FurMesh;

inline constexpr float kMaxGroomLength = 3.0f;
// A comb of full strength lays the hair this far over from the normal.
inline constexpr float kMaxCombRadians = 1.2f;

struct GroomVertex {
  float length = 1.0f;   // times the shell spacing, 0 to kMaxGroomLength
  float density = 1.0f;  // share of strands kept, 0 (bald) to 1
  // The comb in the vertex's frame (along its tangent, along normal x
  // tangent); the vector's length is the strength, 0 to 1.
  float combU = 0.0f;
  float combV = 0.0f;

  bool operator==(const GroomVertex&) const = default;
};

struct Groom {
  std::vector<GroomVertex> vertices;  // one per fur mesh vertex

  bool operator==(const Groom&) const = default;
};

// A groom of count untouched vertices.
Groom plainGroom(size_t count);

// Whether every vertex is untouched (then the mesh needs no groom channels).
bool groomIsPlain(const Groom& groom);

// Each value brought inside its limits (NaN to the default); the comb's
// strength at most 1.
GroomVertex clampGroomVertex(GroomVertex vertex);

// ---- Surface frames and the fur mesh (groommesh.cpp) ----

// Per vertex the other end of an edge of the first face that uses it (in
// face order), which fixes its tangent; the vertex itself when no face
// uses it.
std::vector<uint32_t> groomFrameNeighbours(const FurMesh& mesh);

// The unit tangent at a vertex: the edge to its neighbour flattened onto
// the plane across the normal; any unit vector across the normal when the
// edge runs along it.
Vec3 groomTangent(Vec3 normal, Vec3 toNeighbour);

// The direction a hair rests in: the normal turned toward the comb by its
// strength times kMaxCombRadians.
Vec3 combRestDirection(Vec3 normal, Vec3 tangent, const GroomVertex& vertex);

// The comb vector (combU, combV) that lays a hair at normal toward the
// surface direction `along` (flattened onto the plane), with strength.
void setCombToward(GroomVertex& vertex, Vec3 normal, Vec3 tangent, Vec3 along, float strength);

// Fills the mesh's groom channels (length, density; the rest directions
// from the current normals) from the groom; a plain groom or one of another
// vertex count empties them, and the mesh is drawn as without a groom.
void applyGroomToMesh(FurMesh& mesh, const Groom& groom, const std::vector<uint32_t>& neighbours);

// The channels of the given vertices brought up to date (after a brush dab
// or an undo); the whole groom put on when the mesh has no channels yet.
void applyGroomVertices(FurMesh& mesh, const Groom& groom, const std::vector<uint32_t>& neighbours,
                        std::span<const uint32_t> vertices);

// The rest directions again from the mesh's current normals and positions
// (every frame: they turn with the model). Does nothing without channels.
void updateGroomRest(FurMesh& mesh, const Groom& groom, const std::vector<uint32_t>& neighbours);

// How the combed hairs lie (for testing): over the vertices combed at
// strength 0.5 or more, the mean angle of the hair from the normal, of the
// comb's rest direction from the normal, and of the hair's lean (its part
// along the surface) from the comb's direction, in degrees.
struct CombReport {
  size_t combed = 0;
  double hairFromNormal = 0.0;
  double restFromNormal = 0.0;
  double leanFromComb = 0.0;
};
CombReport combReport(const FurMesh& mesh, const Groom& groom, const std::vector<uint32_t>& neighbours);

// The model's fingerprint a groom file keeps: a hash of each vertex's
// offset from the centre as read (before any turn) and of the faces'
// corner indices.
uint64_t groomFingerprint(std::span<const Vec3> unturnedOffsets, const FurMesh& mesh);

// ---- The groom file (groomfile.cpp) ----
//
// Little-endian binary: "FURGROOM", u32 version (1), u32 vertex count, u64
// model fingerprint, then per vertex four float32: length, density, comb u,
// comb v. Nothing follows.

inline constexpr uint32_t kGroomFileVersion = 1;
inline constexpr int kGroomExitStatus = 2;

struct GroomReadResult {
  std::optional<Groom> groom;      // whole and valid for the model
  std::optional<Failure> failure;  // set when groom is not: one line naming the file
};

// Reads a groom for a model of vertexCount vertices with this fingerprint;
// anything else (another model, a damaged file, values out of range) is
// refused as a whole. name is what the message calls the file.
GroomReadResult parseGroomBytes(std::span<const uint8_t> bytes, const std::string& name, size_t vertexCount,
                                uint64_t fingerprint);
GroomReadResult readGroomFile(const std::string& path, size_t vertexCount, uint64_t fingerprint);

std::vector<uint8_t> formatGroomBytes(const Groom& groom, uint64_t fingerprint);
// Writes formatGroomBytes to path; the failure names the file.
std::optional<Failure> writeGroomFile(const std::string& path, const Groom& groom, uint64_t fingerprint);
