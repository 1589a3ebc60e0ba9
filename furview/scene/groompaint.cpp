// Groom mode: strokes from the pointer to the groom, and the brush circle.
#include "furview/groommode.h"

#include <epoxy/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "furview/scenegroom.h"
#include "furview/session.h"
#include "render/furobject.h"

namespace {

// Dabs along a stroke: a new one once the pointer's place on the surface
// has moved this share of the radius.
constexpr float kDabSpacing = 0.25f;

FurMesh& sessionMesh(FurviewSession& session) { return *session.viewer->scene.object->furMesh; }

std::array<Vec3, 3> probeOf(const FurMesh& mesh) {
  const size_t n = mesh.vertices.size();
  if (n == 0) return {};
  return {mesh.vertices[0].position, mesh.vertices[n / 2].position, mesh.vertices[n - 1].position};
}

// The face grid for the mesh as it stands now.
void freshFaceGrid(FurviewSession& session) {
  GroomPainting& painting = session.painting;
  const FurMesh& mesh = sessionMesh(session);
  const std::array<Vec3, 3> probe = probeOf(mesh);
  if (painting.gridMesh == &mesh && painting.gridProbe == probe) return;
  painting.faceGrid = buildFaceGrid(mesh);
  painting.gridMesh = &mesh;
  painting.gridProbe = probe;
  painting.offsetGrid = buildPointGrid(session.unturnedOffsets);
}

struct ViewMatrices {
  GLdouble modelView[16];
  GLdouble projection[16];
  GLint viewport[4];
};

ViewMatrices currentView() {
  ViewMatrices view;
  glGetDoublev(GL_MODELVIEW_MATRIX, view.modelView);
  glGetDoublev(GL_PROJECTION_MATRIX, view.projection);
  glGetIntegerv(GL_VIEWPORT, view.viewport);
  return view;
}

// The surface under the window pixel (x, y from the top), and its normal.
std::optional<std::array<Vec3, 2>> surfaceAt(FurviewSession& session, const ViewMatrices& view, int x, int y) {
  const double wx = x + 0.5, wy = view.viewport[3] - y - 0.5;
  GLdouble nearPoint[3], farPoint[3];
  if (gluUnProject(wx, wy, 0.0, view.modelView, view.projection, view.viewport, &nearPoint[0], &nearPoint[1],
                   &nearPoint[2]) != GL_TRUE ||
      gluUnProject(wx, wy, 1.0, view.modelView, view.projection, view.viewport, &farPoint[0], &farPoint[1],
                   &farPoint[2]) != GL_TRUE) {
    return std::nullopt;
  }
  const Vec3 origin{static_cast<float>(nearPoint[0]), static_cast<float>(nearPoint[1]),
                    static_cast<float>(nearPoint[2])};
  const Vec3 far{static_cast<float>(farPoint[0]), static_cast<float>(farPoint[1]), static_cast<float>(farPoint[2])};
  const FurMesh& mesh = sessionMesh(session);
  const std::optional<SurfaceHit> hit = pickSurface(session.painting.faceGrid, mesh, origin, far - origin);
  if (!hit) return std::nullopt;
  const FurFace& face = mesh.faces[hit->face];
  Vec3 normal = cross(face.corners[1]->position - face.corners[0]->position,
                      face.corners[2]->position - face.corners[0]->position);
  const float len = length(normal);
  normal = len > 0.0f ? normal * (1.0f / len) : Vec3{0, 0, 1};
  // Toward the eye, whichever way the face is wound.
  if (dot(normal, origin - hit->point) < 0.0f) normal = normal * -1.0f;
  return std::array<Vec3, 2>{hit->point, normal};
}

GroomBrush panelBrush(const FurviewSession& session) {
  const GroomPanelState& state = session.panel.groom;
  return GroomBrush{state.tool, brushRadius(session), state.strength};
}

// One dab at centre, and its partner across the mirror.
void dabAt(FurviewSession& session, Vec3 centre, std::optional<Vec3>& last, const GroomBrush& brush) {
  GroomPainting& painting = session.painting;
  FurMesh& mesh = sessionMesh(session);
  const Vec3 stroke = last ? centre - *last : Vec3{};
  verticesWithin(painting.faceGrid, mesh, centre, brush.radius, painting.under, painting.seen);
  applyBrushDab(session.groom, mesh, session.groomNeighbours, painting.under, brush, centre, stroke, painting.stroke);
  takeGroomVertices(session, painting.under);
  last = centre;
}

// The mirror's centre: the place of the partner of the vertex nearest the dab.
std::optional<Vec3> mirroredCentre(FurviewSession& session, Vec3 centre) {
  const MirrorAxis axis = session.panel.groom.mirror;
  if (axis == MirrorAxis::off) return std::nullopt;
  FurMesh& mesh = sessionMesh(session);
  GroomPainting& painting = session.painting;
  const float radius = brushRadius(session);
  verticesWithin(painting.faceGrid, mesh, centre, radius, painting.under, painting.seen);
  std::optional<uint32_t> nearest;
  float best = radius * radius;
  for (uint32_t i : painting.under) {
    const Vec3 d = mesh.vertices[i].position - centre;
    if (dot(d, d) <= best) {
      best = dot(d, d);
      nearest = i;
    }
  }
  if (!nearest) return std::nullopt;
  const std::optional<uint32_t> partner =
      mirrorPartner(painting.offsetGrid, session.unturnedOffsets, *nearest, axis, radius);
  if (!partner) return std::nullopt;
  return mesh.vertices[*partner].position;
}

void paintAt(FurviewSession& session, const ViewMatrices& view, int x, int y) {
  GroomPainting& painting = session.painting;
  const std::optional<std::array<Vec3, 2>> place = surfaceAt(session, view, x, y);
  if (!place) return;
  const GroomBrush brush = panelBrush(session);
  const Vec3 centre = (*place)[0];
  if (painting.lastCentre && length(centre - *painting.lastCentre) < brush.radius * kDabSpacing) return;
  const std::optional<Vec3> mirrored = mirroredCentre(session, centre);
  dabAt(session, centre, painting.lastCentre, brush);
  if (mirrored) dabAt(session, *mirrored, painting.lastMirrorCentre, brush);
}

void endStroke(FurviewSession& session) {
  GroomPainting& painting = session.painting;
  finishStroke(painting.history, painting.stroke, session.groom);
  painting.lastCentre.reset();
  painting.lastMirrorCentre.reset();
  painting.stroking = false;
  painting.strokeEnds = false;
}

void applyChanged(FurviewSession& session) { takeGroomVertices(session, session.painting.changed); }

}  // namespace

float brushRadius(const FurviewSession& session) {
  return static_cast<float>(modelRadius(session)) * session.panel.groom.radiusShare;
}

bool takeGroomPointer(FurviewSession& session, bool buttonEvent, bool down, int x, int y) {
  GroomPainting& painting = session.painting;
  // Known outside groom mode too: the circle shows as soon as it comes on.
  painting.pointer = std::array<int, 2>{x, y};
  if (!session.panel.groom.active) return false;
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

bool takeGroomKey(FurviewSession& session, unsigned char key) {
  if (key == 'g' || key == 'G') {
    session.panel.groom.active = !session.panel.groom.active;
    return true;
  }
  // In groom mode the digits pick the tool, in the panel's order.
  const int tool = key - '1';
  if (session.panel.groom.active && tool >= 0 && tool < static_cast<int>(GroomTool::count)) {
    session.panel.groom.tool = static_cast<GroomTool>(tool);
    return true;
  }
  // In groom mode m steps the mirror through its axes and back to off.
  if (session.panel.groom.active && (key == 'm' || key == 'M')) {
    MirrorAxis& mirror = session.panel.groom.mirror;
    mirror = static_cast<MirrorAxis>((static_cast<int>(mirror) + 1) % (static_cast<int>(MirrorAxis::z) + 1));
    return true;
  }
  if (key == 26) {
    undoSessionGroom(session);
    return true;
  }
  if (key == 25) {
    redoSessionGroom(session);
    return true;
  }
  return false;
}

void paintGroom(FurviewSession& session) {
  GroomPainting& painting = session.painting;
  painting.brushCircle.reset();
  if (!session.panel.groom.active) {
    if (painting.stroking) endStroke(session);
    painting.pending.clear();
    return;
  }
  if (painting.pending.empty() && !painting.pointer) return;
  const auto start = std::chrono::steady_clock::now();
  freshFaceGrid(session);
  const ViewMatrices view = currentView();
  for (const std::array<int, 2>& place : painting.pending) paintAt(session, view, place[0], place[1]);
  const bool painted = !painting.pending.empty();
  painting.pending.clear();
  if (painting.strokeEnds) endStroke(session);
  if (painting.pointer) {
    painting.brushCircle = surfaceAt(session, view, (*painting.pointer)[0], (*painting.pointer)[1]);
    std::copy_n(view.modelView, 16, painting.circleModelView.begin());
    std::copy_n(view.projection, 16, painting.circleProjection.begin());
  }
  if (painted) {
    painting.lastDabMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
}

void drawBrushCircle(const FurviewSession& session) {
  const GroomPainting& painting = session.painting;
  if (!session.panel.groom.active || !painting.brushCircle) return;
  const Vec3 centre = (*painting.brushCircle)[0];
  const Vec3 normal = (*painting.brushCircle)[1];
  const Vec3 u = groomTangent(normal, Vec3{1.0f, 0.3f, 0.1f});
  const Vec3 v = cross(normal, u);
  const float radius = brushRadius(session);
  // Lifted a little off the surface, so the skin does not hide it.
  const Vec3 lifted = centre + normal * (radius * 0.05f);
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadMatrixd(painting.circleProjection.data());
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadMatrixd(painting.circleModelView.data());
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  glDisable(GL_BLEND);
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

void undoSessionGroom(FurviewSession& session) {
  if (undoGroom(session.painting.history, session.groom, session.painting.changed)) applyChanged(session);
}

void redoSessionGroom(FurviewSession& session) {
  if (redoGroom(session.painting.history, session.groom, session.painting.changed)) applyChanged(session);
}

void clearSessionGroom(FurviewSession& session) {
  const Groom before = session.groom;
  Groom plain = plainGroom(before.vertices.size());
  recordWholeChange(session.painting.history, before, plain);
  setSessionGroom(session, std::move(plain));
}
