// The scene's life: made from a model and a document, brought to other
// documents whole or not at all, stepped with the model's motion and drawn
// through a caller's camera into the caller's context.
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "fur/src/state.h"
#include "furmesh/debugdraw.h"

namespace fur {

namespace {

// Where the programs' first frame puts a model: this far in front of the eye.
constexpr float kHomeDistance = 3.0f;

// A hair direction moving less than this per step counts as still; the
// hair has settled after this many still steps in a row.
constexpr float kStillChange = 1e-6f;
constexpr int32_t kStillSteps = 12;

void placeAtHome(FurMesh& mesh) {
  translateMesh(mesh, 0.0f, 0.0f, -kHomeDistance);
  for (FurVertex& vertex : mesh.vertices) vertex.prevPosition = vertex.position;
}

// The hair laid where the step brings it to rest on a still model.
void layHairAtRest(SceneState& state) {
  FurMesh& mesh = *state.fur.mesh;
  for (FurFace& face : mesh.faces) updateFaceNormal(face);
  updateGroomRest(mesh, state.groom.groom, state.groom.neighbours);
  settleHairAtRest(*state.fur.object->hairDynamics, state.document.fur.dynamics);
  state.settling = HairSettling{};
}

void noteSettling(HairSettling& settling, const FurMesh& mesh) {
  float largest = INFINITY;
  if (settling.lastDirections.size() == mesh.vertices.size()) {
    largest = 0.0f;
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
      const Vec3 d = mesh.vertices[i].hairDir - settling.lastDirections[i];
      largest = std::max({largest, std::abs(d.x), std::abs(d.y), std::abs(d.z)});
    }
  }
  settling.lastDirections.resize(mesh.vertices.size());
  for (size_t i = 0; i < mesh.vertices.size(); ++i) settling.lastDirections[i] = mesh.vertices[i].hairDir;
  settling.stillSteps = largest < kStillChange ? settling.stillSteps + 1 : 0;
}

// The new fur's groom: the old one carried over by vertex when the mesh has
// the same vertices, else plain.
void startGroom(SceneState& state) {
  const FurMesh& mesh = *state.fur.mesh;
  GroomEdit& groom = state.groom;
  groom.neighbours = groomFrameNeighbours(mesh);
  if (groom.groom.vertices.size() != mesh.vertices.size()) {
    groom.groom = plainGroom(mesh.vertices.size());
    groom.history = GroomHistory{};
  }
  groom.stroke = GroomStroke{};
  groom.stroking = false;
  refreshGroom(state, nullptr);
}

// The document's groom file read for the scene's mesh.
std::optional<Failure> readDocumentGroom(SceneState& state, const std::string& file) {
  if (file.empty()) return std::nullopt;
  const FurMesh& mesh = *state.fur.mesh;
  GroomReadResult read =
      readGroomFile(file, mesh.vertices.size(), groomFingerprint(state.fur.unturnedOffsets, mesh));
  if (read.failure) return read.failure;
  state.groom.groom = std::move(*read.groom);
  state.groom.history = GroomHistory{};
  refreshGroom(state, nullptr);
  return std::nullopt;
}

}  // namespace

Scene::Scene() = default;
Scene::Scene(Scene&&) noexcept = default;
Scene& Scene::operator=(Scene&&) noexcept = default;
Scene::~Scene() = default;

const UniformGrid& currentFaceGrid(SceneState& state) {
  if (state.gridStep != state.steps) {
    state.faceGrid = buildFaceGrid(*state.fur.mesh);
    state.gridStep = state.steps;
  }
  return state.faceGrid;
}

void refreshGroom(SceneState& state, const std::vector<uint32_t>* changed) {
  FurMesh& mesh = *state.fur.mesh;
  if (changed == nullptr) {
    applyGroomToMesh(mesh, state.groom.groom, state.groom.neighbours);
  } else {
    applyGroomVertices(mesh, state.groom.groom, state.groom.neighbours, *changed);
  }
  // The groomed programs thin the strands by the groom's density; once a
  // groom needs them they stay.
  FurObject& object = *state.fur.object;
  if (meshIsGroomed(mesh) && !object.groomShading) {
    object.groomShading = true;
    initCgPrograms(object, state.document.fur.surface.shellSpacing);
  }
}

Result<Scene> createScene(const Model& model, const SettingsDocument& document, const SceneOptions& options) {
  Result<Scene> result;
  if (model.data == nullptr) {
    result.failure = Failure{{Message{Stream::err, "no model to grow fur on\n"}}};
    return result;
  }
  auto state = std::make_unique<SceneState>();
  state->source = model.data;
  state->options = options;
  state->runtimeRoot = options.runtimeRoot.empty() ? libraryRuntimeRoot() : options.runtimeRoot;
  Result<SceneFur> fur = makeSceneFur(*model.data, document, options, state->runtimeRoot);
  if (!fur) {
    result.failure = std::move(fur.failure);
    return result;
  }
  state->fur = std::move(*fur.value);
  state->document = document;
  startGroom(*state);
  if (auto failure = readDocumentGroom(*state, document.groomFile)) {
    result.failure = std::move(failure);
    return result;
  }
  placeAtHome(*state->fur.mesh);
  layHairAtRest(*state);
  result.value.emplace();
  result.value->state = std::move(state);
  return result;
}

const SettingsDocument& sceneDocument(const Scene& scene) { return scene.state->document; }

Result<DocumentChange> apply(Scene& scene, const SettingsDocument& document) {
  Result<DocumentChange> result;
  SceneState& state = *scene.state;
  if (auto failure = validateDocument(document)) {
    result.failure = std::move(failure);
    return result;
  }
  const DocumentChange change = compareDocuments(state.document, document);
  const FurChange& fur = change.fur;
  const bool remake = fur.regrowShells || fur.rebuildHeights || fur.reloadSkin || fur.recompileShaders ||
                      fur.rebuildFins || fur.rebuildMesh || fur.switchHairDriver || change.materials;
  if (remake) {
    // Made whole beside the live fur; the live one stays until it succeeded.
    Result<SceneFur> made = makeSceneFur(*state.source, document, state.options, state.runtimeRoot);
    if (!made) {
      result.failure = std::move(made.failure);
      return result;
    }
    // Where the model stands now: its centre and turn carried over by the
    // new mesh, vertex by vertex when they match.
    FurMesh& next = *made.value->mesh;
    const FurMesh& live = *state.fur.mesh;
    if (next.vertices.size() == live.vertices.size()) {
      for (size_t i = 0; i < next.vertices.size(); ++i) {
        next.vertices[i].position = live.vertices[i].position;
        next.vertices[i].prevPosition = live.vertices[i].position;
      }
      next.centre = live.centre;
    } else {
      placeAtHome(next);
    }
    Groom kept = state.groom.groom;
    GroomHistory history = state.groom.history;
    std::swap(state.fur, *made.value);
    state.gridStep = UINT64_MAX;  // the grid was over the mesh just replaced
    state.groom.groom = std::move(kept);
    state.groom.history = std::move(history);
    startGroom(state);
  }
  if (change.groom) {
    if (document.groomFile.empty()) {
      state.groom.groom = plainGroom(state.fur.mesh->vertices.size());
      refreshGroom(state, nullptr);
    } else if (auto failure = readDocumentGroom(state, document.groomFile)) {
      result.failure = std::move(failure);
      return result;
    }
  }
  state.document = document;
  if (remake || change.groom) layHairAtRest(state);
  result.value = change;
  return result;
}

void step(Scene& scene, double /*seconds*/, const Motion& motion) {
  SceneState& state = *scene.state;
  FurMesh& mesh = *state.fur.mesh;
  FurObject& object = *state.fur.object;
  rotateMeshX(mesh, motion.turnX);  // first: it saves each vertex's previous position
  rotateMeshY(mesh, motion.turnY);
  translateMesh(mesh, motion.move.x, motion.move.y, motion.move.z);
  for (FurFace& face : mesh.faces) updateFaceNormal(face);
  updateGroomRest(mesh, state.groom.groom, state.groom.neighbours);
  // The hair moves only while the fur is drawn.
  if (state.document.fur.display.renderFur) stepHair(*object.hairDynamics, state.document.fur.dynamics);
  noteSettling(state.settling, mesh);
  state.steps += 1;
}

bool settled(const Scene& scene) { return scene.state->settling.stillSteps >= kStillSteps; }

void draw(Scene& scene, const Camera& camera) {
  if (scene.state == nullptr) return;
  SceneState& state = *scene.state;
  FurObject& object = *state.fur.object;
  const FurDisplay& display = state.document.fur.display;
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadMatrixf(camera.projection.m.data());
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadMatrixf(camera.view.m.data());
  const Viewport& v = camera.viewport;
  glViewport(v.x, v.y, v.width, v.height);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  if (display.showNormals) drawNormals(*object.furMesh);
  if (display.renderFur) drawFur(object, state.document.fur.surface);
  if (display.showHairDirections) drawHairDirections(*object.hairDynamics);
  if (display.showWireframe) drawWireframe(*object.furMesh);
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopClientAttrib();
  glPopAttrib();
}

std::optional<SurfaceHit> pick(const Scene& scene, const Ray& ray) {
  SceneState& state = *scene.state;
  const FurMesh& mesh = *state.fur.mesh;
  const auto hit = pickSurface(currentFaceGrid(state), mesh, ray.origin, ray.direction);
  if (!hit) return std::nullopt;
  const FurFace& face = mesh.faces[hit->face];
  SurfaceHit found;
  found.point = hit->point;
  found.normal = face.facetNormal;
  found.distance = hit->distance;
  float nearest = INFINITY;
  for (const FurVertex* corner : face.corners) {
    const float d = length(corner->position - hit->point);
    if (d < nearest) {
      nearest = d;
      found.vertex = static_cast<uint32_t>(corner - mesh.vertices.data());
    }
  }
  return found;
}

}  // namespace fur
