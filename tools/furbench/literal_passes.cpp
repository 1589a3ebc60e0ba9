// Immediate-mode fur passes: the same state changes, draw order and faces
// per shell as the streamed passes, with every corner sent through glColor /
// glNormal / glTexCoord / glVertex each time it is drawn.
#include "tools/furbench/literal_passes.h"

#include <epoxy/gl.h>

void drawSkinLiteral(FurObject& object) {
  glBegin(GL_TRIANGLES);
  for (const FurFace& face : object.furMesh->faces) {
    glColor4f(face.colour[0] * 0.5f, face.colour[1] * 0.5f, face.colour[2] * 0.5f, 1.0f);
    for (int corner = 0; corner < 3; ++corner) {
      const FurVertex& v = *face.corners[corner];
      glNormal3f(v.normal.x, v.normal.y, v.normal.z);
      glTexCoord2f(face.texCoords[corner][0], face.texCoords[corner][1]);
      glVertex3f(v.position.x, v.position.y, v.position.z);
    }
  }
  glEnd();
}

namespace {

void sendShellFace(const FurFace& face) {
  glColor4f(face.colour[0], face.colour[1], face.colour[2], face.colour[3]);
  for (int corner = 0; corner < 3; ++corner) {
    const FurVertex& v = *face.corners[corner];
    glNormal3f(v.normal.x, v.normal.y, v.normal.z);
    glTexCoord4f(face.texCoords[corner][0], face.texCoords[corner][1], v.hairDir.y, v.hairDir.z);
    glVertex4f(v.position.x, v.position.y, v.position.z, v.hairDir.x);
  }
}

}  // namespace

void drawShellGeometryLiteral(FurObject& object, int shell) {
  const std::vector<FurFace>& faces = shellSurfaceFaces(*object.furMesh);
  const ShellFaceIndexData& index = object.shellIndex.data;
  const bool listed = object.shellIndex.uploaded && static_cast<size_t>(shell) < index.count.size() &&
                      (index.furredFaces.empty() || index.furredFaces.back() < faces.size());
  glBegin(GL_TRIANGLES);
  if (listed) {
    // The faces the streamed pass keeps for this shell, in the same order.
    const uint32_t first = index.first[shell], end = first + index.count[shell];
    for (uint32_t k = first; k < end; ++k) sendShellFace(faces[index.furredFaces[index.faces[k]]]);
  } else {
    for (const FurFace& face : faces) {
      if (face.furred) sendShellFace(face);
    }
  }
  glEnd();
}

const FurGeometrySender kLiteralGeometry = {nullptr, drawSkinLiteral, drawShellGeometryLiteral};
