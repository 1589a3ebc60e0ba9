// Immediate-mode drawing of the debug overlays (see debugdraw.h).
#include "furmesh/debugdraw.h"

#include <epoxy/gl.h>

namespace {

void vertexAt(Vec3 p) { glVertex3f(p.x, p.y, p.z); }

// Emits two vertices, so it must be called between glBegin(GL_LINES) and glEnd; the drawn length
// is length times the direction's own magnitude, since direction is not normalised here.
void lineAlong(Vec3 from, Vec3 direction, float length) {
  vertexAt(from);
  vertexAt(from + direction * length);
}

}  // namespace

void drawNormals(const FurMesh& mesh) {
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glBegin(GL_LINES);
  for (const FurFace& face : mesh.faces) {
    glColor3f(0.5f, 0.9f, 0.4f);
    for (const FurVertex* corner : face.corners) lineAlong(corner->position, corner->normal, 0.1f);
    glColor3f(0.9f, 0.9f, 0.9f);
    // A face whose facet normal is (0, 0, 0) gives a zero-length line here.
    lineAlong(face.corners[1]->position, face.facetNormal, 0.1f);
  }
  glEnd();
}

void drawHairDirections(const HairDynamics& dynamics) {
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glPointSize(3.0f);
  glBegin(GL_LINES);
  // With no mesh, glBegin and glEnd still pair up and nothing is drawn.
  if (dynamics.mesh != nullptr) {
    for (const FurVertex& vertex : dynamics.mesh->vertices) {
      glColor3f(1.0f, 1.0f, 1.0f);
      lineAlong(vertex.position, vertex.hairDir, 0.3125f);
    }
  }
  glEnd();
  glEnable(GL_LIGHTING);
  glEnable(GL_TEXTURE_2D);
}

void drawWireframe(const FurMesh& mesh) {
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glColor3f(0.8f, 0.4f, 0.4f);
  glBegin(GL_LINES);
  for (const FurFace& face : mesh.faces) {
    const Vec3 p0 = face.corners[0]->position;
    const Vec3 p1 = face.corners[1]->position;
    const Vec3 p2 = face.corners[2]->position;
    // Each face emits its three edges on its own, so an edge shared by two faces is drawn twice.
    vertexAt(p0);
    vertexAt(p1);
    vertexAt(p0);
    vertexAt(p2);
    vertexAt(p1);
    vertexAt(p2);
  }
  glEnd();
  glColor3f(0.0f, 1.0f, 0.0f);
  glPointSize(10.0f);
  glBegin(GL_POINTS);
  for (const FurFace& face : mesh.faces) {
    for (const FurVertex* corner : face.corners) {
      // A boundary vertex used by several faces is emitted once per face corner.
      if (corner->onBoundary) vertexAt(corner->position);
    }
  }
  glEnd();
  // Lighting and texturing are switched on whatever their state was before the call.
  glEnable(GL_LIGHTING);
  glEnable(GL_TEXTURE_2D);
}
