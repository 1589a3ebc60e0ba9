// Debug overlays of the fur mesh: vertex and facet normals, hair directions,
// and the triangle edges with the boundary vertices. Immediate-mode OpenGL in
// the mesh's current coordinates, under whatever matrices are set.
#pragma once

#include "furmesh/furmesh.h"

// Green vertex normals (0.1 long) and a grey facet normal from corner 1 of
// each face. Leaves lighting and texturing off.
void drawNormals(const FurMesh& mesh);

// A white line 0.3125 long along every vertex's hair direction. Switches
// lighting and texturing on at the end; leaves the point size at 3.
void drawHairDirections(const HairDynamics& dynamics);

// Reddish edges of every face and green points on its boundary corners.
// Switches lighting and texturing on at the end; leaves the point size at 10.
void drawWireframe(const FurMesh& mesh);
