// Groom painting: strokes from the pointer to the groom, and the brush circle.
#include "furview/scene/groompaint.h"

#include <epoxy/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "furview/scene/furscene.h"
#include "furview/scene/sceneframing.h"
#include "furview/scene/scenegroom.h"
#include "render/furobject.h"

namespace {

// Dabs along a stroke: a new one once the pointer's place on the surface
// has moved this share of the radius.
constexpr float kDabSpacing = 0.25f;

FurMesh& sceneMesh(FurScene& scene) { return *scene.viewer->scene.object->furMesh; }

// Three positions (first, middle and last vertex) stand for the whole mesh: while they match, the
// mesh counts as unmoved. An empty mesh gives three zero vectors.
std::array<Vec3, 3> probeOf(const FurMesh& mesh) {
  const size_t n = mesh.vertices.size();
  if (n == 0) return {};
  return {mesh.vertices[0].position, mesh.vertices[n / 2].position, mesh.vertices[n - 1].position};
}

// The face grid for the mesh as it stands now.
void freshFaceGrid(FurScene& scene) {
  GroomPainting& painting = scene.painting;
  const FurMesh& mesh = sceneMesh(scene);
  const std::array<Vec3, 3> probe = probeOf(mesh);
  // The grid is kept while the same mesh object has the same probe. A posed or reframed mesh moves
  // its probe and gets a new face grid and mirror grid, so picks follow where the surface stands
  // now.
  if (painting.gridMesh == &mesh && painting.gridProbe == probe) return;
  painting.faceGrid = buildFaceGrid(mesh);
  painting.gridMesh = &mesh;
  painting.gridProbe = probe;
  painting.offsetGrid = buildPointGrid(scene.unturnedOffsets);
}

// The surface under the window pixel (x, y from the top), and its normal.
std::optional<std::array<Vec3, 2>> surfaceAt(FurScene& scene, const Camera& camera, int x, int y) {
  // The pixel's centre, with y turned to GL's bottom-up rows: for a viewport height of 600, y = 0
  // becomes wy = 599.5.
  const double wx = x + 0.5, wy = camera.viewport[3] - y - 0.5;
  // gluUnProject only does the sums: the camera's own matrices, not GL's.
  const GLint viewport[4] = {camera.viewport[0], camera.viewport[1], camera.viewport[2], camera.viewport[3]};
  GLdouble nearPoint[3], farPoint[3];
  // Depths 0 and 1 give points on the near and far planes, and the ray runs from near toward far.
  // A failed unprojection picks nothing.
  if (gluUnProject(wx, wy, 0.0, camera.modelView.data(), camera.projection.data(), viewport, &nearPoint[0],
                   &nearPoint[1], &nearPoint[2]) != GL_TRUE ||
      gluUnProject(wx, wy, 1.0, camera.modelView.data(), camera.projection.data(), viewport, &farPoint[0],
                   &farPoint[1], &farPoint[2]) != GL_TRUE) {
    return std::nullopt;
  }
  const Vec3 origin{static_cast<float>(nearPoint[0]), static_cast<float>(nearPoint[1]),
                    static_cast<float>(nearPoint[2])};
  const Vec3 far{static_cast<float>(farPoint[0]), static_cast<float>(farPoint[1]), static_cast<float>(farPoint[2])};
  const FurMesh& mesh = sceneMesh(scene);
  // The pick reads the face grid that freshFaceGrid built, so that has to run earlier in the
  // frame.
  const std::optional<SurfaceHit> hit = pickSurface(scene.painting.faceGrid, mesh, origin, far - origin);
  if (!hit) return std::nullopt;
  const FurFace& face = mesh.faces[hit->face];
  Vec3 normal = cross(face.corners[1]->position - face.corners[0]->position,
                      face.corners[2]->position - face.corners[0]->position);
  const float len = length(normal);
  // A degenerate face, whose cross product has zero length, gets +z instead of a division by zero.
  normal = len > 0.0f ? normal * (1.0f / len) : Vec3{0, 0, 1};
  // Toward the eye, whichever way the face is wound.
  if (dot(normal, origin - hit->point) < 0.0f) normal = normal * -1.0f;
  return std::array<Vec3, 2>{hit->point, normal};
}

GroomBrush paintBrush(const FurScene& scene, const GroomBrushChoice& choice) {
  return GroomBrush{choice.tool, brushRadius(scene, choice), choice.strength};
}

// One dab at centre, and its partner across the mirror.
void dabAt(FurScene& scene, Vec3 centre, std::optional<Vec3>& last, const GroomBrush& brush) {
  GroomPainting& painting = scene.painting;
  FurMesh& mesh = sceneMesh(scene);
  // The stroke's direction is the move from the previous dab on this side. The first dab of a
  // stroke has none and gets a zero vector.
  const Vec3 stroke = last ? centre - *last : Vec3{};
  // Fills painting.under with the vertices near the centre. The dab paints them and
  // takeGroomVertices carries them onto the mesh.
  verticesWithin(painting.faceGrid, mesh, centre, brush.radius, painting.under, painting.seen);
  applyBrushDab(scene.groom.groom, mesh, scene.groom.neighbours, painting.under, brush, centre, stroke, painting.stroke);
  takeGroomVertices(scene, painting.under);
  // Kept for the next dab's stroke vector on this side. paintAt's spacing test reads only the main
  // side's.
  last = centre;
}

// The mirror's centre: the place of the partner of the vertex nearest the dab.
std::optional<Vec3> mirroredCentre(FurScene& scene, const GroomBrushChoice& choice, Vec3 centre) {
  const MirrorAxis axis = choice.mirror;
  if (axis == MirrorAxis::off) return std::nullopt;
  FurMesh& mesh = sceneMesh(scene);
  GroomPainting& painting = scene.painting;
  const float radius = brushRadius(scene, choice);
  verticesWithin(painting.faceGrid, mesh, centre, radius, painting.under, painting.seen);
  std::optional<uint32_t> nearest;
  // Starting from the radius squared keeps only vertices inside the brush, and <= lets a later
  // vertex at the same distance win. With a radius of 0.3, a vertex 0.31 away is never chosen, and
  // no vertex under the brush means no mirror dab.
  float best = radius * radius;
  for (uint32_t i : painting.under) {
    const Vec3 d = mesh.vertices[i].position - centre;
    if (dot(d, d) <= best) {
      best = dot(d, d);
      nearest = i;
    }
  }
  if (!nearest) return std::nullopt;
  // The partner is looked up among the unturned offsets, so the mirror follows the model as it was
  // read. Its place is then taken from the posed mesh.
  const std::optional<uint32_t> partner =
      mirrorPartner(painting.offsetGrid, scene.unturnedOffsets, *nearest, axis, radius);
  if (!partner) return std::nullopt;
  return mesh.vertices[*partner].position;
}

void paintAt(FurScene& scene, const GroomBrushChoice& choice, const Camera& camera, int x, int y) {
  GroomPainting& painting = scene.painting;
  const std::optional<std::array<Vec3, 2>> place = surfaceAt(scene, camera, x, y);
  if (!place) return;
  const GroomBrush brush = paintBrush(scene, choice);
  const Vec3 centre = (*place)[0];
  // With a radius of 0.2, a new dab needs a move of 0.05; a move of 0.03 is dropped, mirror
  // included. A stroke's first place always dabs, since lastCentre is empty.
  if (painting.lastCentre && length(centre - *painting.lastCentre) < brush.radius * kDabSpacing) return;
  // Found before the main dab: both use painting.under as scratch, and dabAt refills it.
  const std::optional<Vec3> mirrored = mirroredCentre(scene, choice, centre);
  dabAt(scene, centre, painting.lastCentre, brush);
  if (mirrored) dabAt(scene, *mirrored, painting.lastMirrorCentre, brush);
}

void endStroke(FurScene& scene) {
  GroomPainting& painting = scene.painting;
  // The stroke's changes become one undo step. Both sides' last dabs are then forgotten, so the
  // next stroke starts without a stroke vector.
  finishStroke(painting.history, painting.stroke, scene.groom.groom);
  painting.lastCentre.reset();
  painting.lastMirrorCentre.reset();
  painting.stroking = false;
  painting.strokeEnds = false;
}

void applyChanged(FurScene& scene) { takeGroomVertices(scene, scene.painting.changed); }

}  // namespace

float brushRadius(const FurScene& scene, const GroomBrushChoice& brush) {
  // A model radius of 2.0 and a share of 0.15 give a brush of 0.3 mesh units. The radius includes
  // the fur's reach.
  return static_cast<float>(modelRadius(scene)) * brush.radiusShare;
}

bool takeGroomPointer(GroomPainting& painting, bool groomActive, bool buttonEvent, bool down, int x, int y) {
  // Known outside groom mode too: the circle shows as soon as it comes on.
  painting.pointer = std::array<int, 2>{x, y};
  // Outside groom mode the pointer is still kept, but the event is not taken, so the model's
  // turning gets it.
  if (!groomActive) return false;
  if (buttonEvent) {
    if (down) {
      painting.stroking = true;
      painting.strokeEnds = false;
      painting.pending.push_back({x, y});
    } else if (painting.stroking) {
      painting.pending.push_back({x, y});
      painting.strokeEnds = true;
    }
    return true;
  }
  if (painting.stroking) painting.pending.push_back({x, y});
  return true;
}

void paintGroom(FurScene& scene, const GroomBrushChoice& choice, const Camera& camera) {
  GroomPainting& painting = scene.painting;
  // Cleared every frame, so the circle goes away once the pointer is off the surface.
  painting.brushCircle.reset();
  if (!choice.active) {
    // Leaving groom mode mid-stroke still closes the stroke into an undo step. Places queued
    // meanwhile are dropped.
    if (painting.stroking) endStroke(scene);
    painting.pending.clear();
    return;
  }
  if (painting.pending.empty() && !painting.pointer) return;
  const auto start = std::chrono::steady_clock::now();
  freshFaceGrid(scene);
  for (const std::array<int, 2>& place : painting.pending) paintAt(scene, choice, camera, place[0], place[1]);
  const bool painted = !painting.pending.empty();
  painting.pending.clear();
  // This comes after the pending places, so the release point itself is painted before the stroke
  // closes.
  if (painting.strokeEnds) endStroke(scene);
  if (painting.pointer) {
    painting.brushCircle = surfaceAt(scene, camera, (*painting.pointer)[0], (*painting.pointer)[1]);
    // The camera is kept with the circle, so drawBrushCircle can draw it again over the kept
    // picture through the same matrices.
    painting.circleCamera = camera;
  }
  if (painted) {
    painting.lastDabMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
}

void drawBrushCircle(const FurScene& scene, const GroomBrushChoice& choice) {
  const GroomPainting& painting = scene.painting;
  if (!choice.active || !painting.brushCircle) return;
  const Vec3 centre = (*painting.brushCircle)[0];
  const Vec3 normal = (*painting.brushCircle)[1];
  const Vec3 u = groomTangent(normal, Vec3{1.0f, 0.3f, 0.1f});
  // Together with the normal, u and v span the plane the circle lies in.
  const Vec3 v = cross(normal, u);
  const float radius = brushRadius(scene, choice);
  // Lifted a little off the surface, so the skin does not hide it.
  const Vec3 lifted = centre + normal * (radius * 0.05f);
  // GL state and both matrices are pushed here and popped at the end, so the scene's own settings
  // come back unchanged.
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadMatrixd(painting.circleCamera.projection.data());
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadMatrixd(painting.circleCamera.modelView.data());
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  glDisable(GL_BLEND);
  // Without depth testing, the circle shows through the fur around it.
  glDisable(GL_DEPTH_TEST);
  glLineWidth(2.0f);
  glColor3f(1.0f, 0.85f, 0.2f);
  glBegin(GL_LINE_LOOP);
  constexpr int kSegments = 48;
  for (int i = 0; i < kSegments; ++i) {
    const float a = 2.0f * static_cast<float>(M_PI) * static_cast<float>(i) / kSegments;
    const Vec3 p = lifted + (u * std::cos(a) + v * std::sin(a)) * radius;
    glVertex3f(p.x, p.y, p.z);
  }
  glEnd();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopAttrib();
}

void undoSceneGroom(FurScene& scene) {
  // The changed list names only the vertices the undo touched. The mesh is updated just for them,
  // and not at all when there is nothing to undo.
  if (undoGroom(scene.painting.history, scene.groom.groom, scene.painting.changed)) applyChanged(scene);
}

void redoSceneGroom(FurScene& scene) {
  if (redoGroom(scene.painting.history, scene.groom.groom, scene.painting.changed)) applyChanged(scene);
}

void clearSceneGroom(FurScene& scene) {
  // The old groom is copied before it is replaced, so clearing is itself one undo step.
  const Groom before = scene.groom.groom;
  Groom plain = plainGroom(before.vertices.size());
  recordWholeChange(scene.painting.history, before, plain);
  setSceneGroom(scene, std::move(plain));
}
