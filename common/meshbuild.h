// Which of the two fur-mesh builds a program uses. Kept below the fur mesh
// so that the build-time choices can name it without the mesh's records.
#pragma once

enum class MeshBuild {
  sharedVertices,       // one vertex per model vertex, colours and fur from materials
  verticesPerTriangle,  // three vertices of its own per triangle, per-corner normals
};
