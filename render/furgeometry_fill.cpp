// Filling the skin and shell vertex records from the fur mesh. No GL here.
#include "furmesh/furmesh.h"
#include "render/furgeometry.h"

namespace {

// Skin corner: half the face colour, opaque; (s, t) with r = 0, q = 1 and
// w = 1, as two- and three-component submissions would give.
FurVertexRecord skinRecord(const FurFace& face, int corner) {
  const FurVertex& v = *face.corners[corner];
  return FurVertexRecord{
      {v.position.x, v.position.y, v.position.z, 1.0f},
      {face.texCoords[corner][0], face.texCoords[corner][1], 0.0f, 1.0f},
      {v.normal.x, v.normal.y, v.normal.z},
      {face.colour[0] * 0.5f, face.colour[1] * 0.5f, face.colour[2] * 0.5f, 1.0f},
  };
}

// Skin corner of a face with its own picture: the model's texture
// coordinates, half the material's colour for the picture to tint.
FurVertexRecord pictureSkinRecord(const FurFace& face, int corner) {
  FurVertexRecord record = skinRecord(face, corner);
  const FacePicture& picture = face.skinPicture;
  record.texCoord[0] = picture.texCoords[corner][0];
  record.texCoord[1] = picture.texCoords[corner][1];
  for (int c = 0; c < 3; ++c) record.colour[c] = picture.tint[c] * 0.5f;
  return record;
}

// Shell corner: the face colour unchanged; the hair direction travels in
// position w and texture r, q for the vertex program to unpack.
FurVertexRecord shellRecord(const FurFace& face, int corner) {
  const FurVertex& v = *face.corners[corner];
  return FurVertexRecord{
      {v.position.x, v.position.y, v.position.z, v.hairDir.x},
      {face.texCoords[corner][0], face.texCoords[corner][1], v.hairDir.y, v.hairDir.z},
      {v.normal.x, v.normal.y, v.normal.z},
      {face.colour[0], face.colour[1], face.colour[2], face.colour[3]},
  };
}

// A groomed shell corner: the hair direction scaled by the vertex's length
// (the vertex program pushes shells out along it, so the spacing scales),
// and the colour's alpha, free since faces are opaque, carrying its density.
FurVertexRecord groomedShellRecord(const FurFace& face, int corner, const FurMesh& mesh) {
  FurVertexRecord record = shellRecord(face, corner);
  const auto index = static_cast<size_t>(face.corners[corner] - mesh.vertices.data());
  const float scale = mesh.hairLength[index];
  record.position[3] *= scale;
  record.texCoord[2] *= scale;
  record.texCoord[3] *= scale;
  record.colour[3] = mesh.hairDensity[index];
  return record;
}

}  // namespace

void fillFurGeometry(FurGeometry& geometry, const FurMesh& mesh) {
  geometry.skin.clear();
  geometry.shell.clear();
  // Sized once: growing by doubling would touch about twice the memory on
  // the first frame, and fresh pages are what the first frame waits for.
  // Every face bounds the shell records too: room left unwritten for faces
  // without fur is never touched, and no count over the faces is needed on
  // every frame. Later frames keep the capacity, so these do nothing then.
  // The shells go over their own coarser surface when the mesh has one.
  const std::vector<FurFace>& shellFaces = shellSurfaceFaces(mesh);
  geometry.skin.reserve(mesh.faces.size() * 3);
  geometry.shell.reserve(shellFaces.size() * 3);
  geometry.skinRuns.clear();
  if (mesh.pictures.empty()) {
    for (const FurFace& face : mesh.faces) {
      for (int corner = 0; corner < 3; ++corner) geometry.skin.push_back(skinRecord(face, corner));
    }
  } else {
    for (const FurFace& face : mesh.faces) {
      const int32_t picture = face.skinPicture.picture;
      if (geometry.skinRuns.empty() || geometry.skinRuns.back().picture != picture) {
        geometry.skinRuns.push_back(SkinRun{picture, static_cast<uint32_t>(geometry.skin.size()), 0});
      }
      geometry.skinRuns.back().count += 3;
      for (int corner = 0; corner < 3; ++corner) {
        geometry.skin.push_back(picture >= 0 ? pictureSkinRecord(face, corner) : skinRecord(face, corner));
      }
    }
  }
  const bool groomed = meshIsGroomed(mesh);
  for (const FurFace& face : shellFaces) {
    if (!face.furred) continue;
    if (groomed) {
      for (int corner = 0; corner < 3; ++corner) geometry.shell.push_back(groomedShellRecord(face, corner, mesh));
      continue;
    }
    for (int corner = 0; corner < 3; ++corner) geometry.shell.push_back(shellRecord(face, corner));
  }
  geometry.uploaded = false;
}
