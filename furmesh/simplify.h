// A coarser surface for the shells: the strands are a random pattern laid
// over the faces, so the shells need far fewer faces than the skin does. The
// simplified faces are made of the mesh's own vertices (a subset), so the
// hair state stays shared with the full mesh; each run of faces of one
// material and fur switch is simplified on its own with its border kept,
// so material borders and open edges (where fins stand) stay where they
// are. No OpenGL here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "furmesh/furmesh.h"
#include "furmesh/weld.h"

struct RandomSource;

struct SurfaceSimplification {
  std::vector<uint32_t> corners;      // 3 vertex indices of the mesh per face
  std::vector<uint32_t> sourceFaces;  // per face: a mesh face of the same run (material, fur switch, colour)
  std::string problem;                // not empty: no simplified surface, draw the full one
};

// How far the simplifier may move the surface, as a share of the mesh's
// extent, to reach its target.
inline constexpr float kSimplifyMaxError = 0.05f;

// Simplifies the mesh's faces to about targetFaces over the welded
// positions, each run's faces in spatial order (seams do not block it; each kept position maps back to a vertex
// of its group that the run uses). A run that would lose every face, or a
// target not below the face count, gives a problem instead.
SurfaceSimplification simplifySurface(const FurMesh& mesh, const PositionWeld& weld, size_t targetFaces,
                                      float maxError = kSimplifyMaxError);

// Gives the mesh its shell faces from the simplification: each takes the
// colour, group and fur switch of its source face, its own facet normal and
// its own texture layout (drawn from random). A simplification with a
// problem clears them.
void setShellFaces(FurMesh& mesh, const SurfaceSimplification& simplification, RandomSource& random);

// Drops the shell faces: the shells go back to every face.
void clearShellFaces(FurMesh& mesh);

// Takes the fur switch of each shell face from its source face again (after
// the faces' switches changed).
void refreshShellFaceFlags(FurMesh& mesh);
