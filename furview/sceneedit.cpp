// Bringing furview's scene to new settings: the values read every frame at
// once, the strand volume regrown on the worker, the mesh, skin, fins,
// shaders and heights rebuilt as the change asks.
#include <cstdio>

#include "common/random.h"
#include "furmesh/furmesh.h"
#include "furview/furrefit.h"
#include "furview/session.h"
#include "furview/startsettings.h"

namespace {

FurObject& furObject(FurviewSession& session) { return *session.viewer->scene.objects.front(); }

std::string messageText(const Failure& failure) {
  std::string text;
  for (const Message& message : failure.messages) text += message.text;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// The dynamics constants, the view switches and the hair driver's damping.
void applyImmediate(FurviewSession& session) {
  const FurSettings& s = session.applied;
  Scene& scene = session.viewer->scene;
  scene.flags.renderFur = s.renderFur;
  scene.flags.showNormals = s.showNormals;
  scene.flags.showHairDirections = s.showHairDirections;
  scene.flags.showWireframe = s.showWireframe;
  FurObject& object = furObject(session);
  HairDynamics& dynamics = *object.hairDynamics;
  dynamics.gravityOn = s.gravityOn;
  dynamics.gravityStrength = s.gravityStrength;
  dynamics.spring = s.hairSpring;
  for (FurVertex& vertex : object.furMesh->vertices) vertex.damping = s.hairDamping;
  if (session.solver) session.solver->damping = s.hairDamping;
  session.viewer->config.shellHeightExponent = s.shellHeightExponent;
}

void applyMaterialFlags(FurviewSession& session, FurMesh& mesh) {
  for (FurFace& face : mesh.faces) {
    if (face.groupIndex < 0 || static_cast<size_t>(face.groupIndex) >= session.groupMaterial.size()) continue;
    const uint32_t material = session.groupMaterial[static_cast<size_t>(face.groupIndex)];
    if (material < session.materialFur.size()) face.furred = session.materialFur[material];
  }
}

// A new fur mesh of the build in the settings, from a fresh sequence as the
// programs start with, standing where the old one stood.
void rebuildMesh(FurviewSession& session) {
  Viewer& viewer = *session.viewer;
  FurObject& object = furObject(session);
  RandomSource fresh;
  std::unique_ptr<FurMesh> mesh = buildFurMesh(*viewer.scene.model, session.applied.meshBuild, fresh);
  viewer.randomAfterMesh = fresh;
  applyMaterialFlags(session, *mesh);
  const Vec3 place = object.furMesh->centre;
  translateMesh(*mesh, place.x - mesh->centre.x, place.y - mesh->centre.y, place.z - mesh->centre.z);
  object.furMesh = mesh.get();
  object.hairDynamics->mesh = mesh.get();
  initHairState(*object.hairDynamics);
  viewer.scene.meshes.front() = std::move(mesh);
}

void rebuildDriver(FurviewSession& session) {
  session.solver.reset();
  FurMesh& mesh = *furObject(session).furMesh;
  session.solverUnavailable = solverUnavailableReason(mesh.vertices.size());
  if (session.applied.hairDriver != HairDriver::springSolver) return;
  // The tips rest along the normals the frame pulls them to (each face's,
  // as the frame sets them), not the model's smoothed ones: springs built
  // along other directions would fight that pull for ever.
  for (FurFace& face : mesh.faces) updateFaceNormal(face);
  for (FurVertex& vertex : mesh.vertices) vertex.hairDir = vertex.normal;
  SolverDriveBuild made = buildSolverDrive(mesh);
  if (made.drive == nullptr) {
    // The panel greys the choice out with the reason; the hair step drives.
    session.solverUnavailable = made.error;
    session.applied.hairDriver = session.edited.hairDriver = HairDriver::hairStep;
    return;
  }
  session.solver = std::move(made.drive);
}

void startGrowth(FurviewSession& session) {
  session.growth.reset();  // cancels and waits for the one it replaces
  session.growth = std::make_unique<ShellGrowthJob>(session.viewer->preset->values, session.viewer->randomAfterMesh);
  session.growthStart = std::chrono::steady_clock::now();
}

// A part the refit could not make, shown in the panel where it belongs.
void showRefused(FurviewSession& session, const RefitFailure& failure) {
  (failure.part == RefitPart::skin ? session.skinMessage : session.shaderMessage) = refitFailureText(failure);
}

}  // namespace

std::unique_ptr<RootedPreset> rootedPresetOf(const FurSettings& settings, const std::filesystem::path& root) {
  FurSettings resolved = settings;
  resolved.skinTexturePath = resolveSkinPath(settings.skinTexturePath, root);
  // RootedPreset copies the paths it is given.
  return std::make_unique<RootedPreset>(furPresetOf(resolved), root.string());
}

void startSession(FurviewSession& session, const FurSettings& settings, bool everyFace) {
  session.applied = settings;
  session.edited = settings;
  const ObjModel& model = *session.viewer->scene.model;
  for (const ObjMaterial& material : model.materials) {
    session.materialNames.push_back(material.name);
    session.materialFur.push_back(everyFace || material.furred != 0);
  }
  for (const ObjGroup& group : model.groups) session.groupMaterial.push_back(group.material);
  applyImmediate(session);
  rebuildDriver(session);
  session.lastFrameStart = std::chrono::steady_clock::now();
}

void applySettings(FurviewSession& session, const FurSettings& requested) {
  const FurSettings next = requested;  // requested may be session.edited, which a refusal resets
  const SettingsChange change = classifySettingsChange(session.applied, next);
  if (!change.any()) return;
  Viewer& viewer = *session.viewer;
  // What can fail (the skin file, the shaders) is made beside the fur that
  // is drawn, before anything changes: a refusal leaves the scene and the
  // settings as they were, so the two never disagree.
  std::unique_ptr<RootedPreset> rooted = rootedPresetOf(next, session.runtimeRoot);
  PreparedRefit prepared = prepareRefit(furObject(session), rooted->values, change, std::nullopt);
  if (prepared.failure) {
    showRefused(session, *prepared.failure);
    session.edited = session.applied;
    return;
  }
  if (change.reloadSkin) session.skinMessage.clear();
  if (change.recompileShaders) session.shaderMessage.clear();
  session.applied = next;
  applyImmediate(session);

  // The old preset's strings stay alive until the fur object points at the
  // new one.
  std::unique_ptr<RootedPreset> previous = std::move(viewer.preset);
  viewer.preset = std::move(rooted);
  viewer.config.meshBuild = next.meshBuild;

  if (change.rebuildMesh) rebuildMesh(session);
  if (change.switchHairDriver || change.rebuildMesh) rebuildDriver(session);
  if (change.regrowShells || change.rebuildMesh) startGrowth(session);
  commitRefit(furObject(session), std::move(prepared), session.applied.shellHeightExponent);
  // The new mesh and driver take the dynamics values too.
  if (change.rebuildMesh || change.switchHairDriver) applyImmediate(session);
}

void setMaterialFur(FurviewSession& session, size_t material, bool furred) {
  if (material >= session.materialFur.size()) return;
  session.materialFur[material] = furred;
  FurObject& object = furObject(session);
  applyMaterialFlags(session, *object.furMesh);
  // Other faces are furred now: the shell face lists follow.
  buildShellCulling(object);
}

bool takeFinishedGrowth(FurviewSession& session) {
  if (session.growth == nullptr || !session.growth->settled()) return false;
  std::unique_ptr<ShellGrowthJob> job = std::move(session.growth);
  if (job->state() == GrowthState::failed) {
    if (auto failure = job->failure()) session.fileMessage = "Regrowing failed: " + messageText(*failure);
    return false;
  }
  std::optional<GrownShells> grown = job->takeResult();
  if (!grown) return false;
  SettingsChange change;
  change.rebuildHeights = true;
  change.rebuildFins = true;
  Viewer& viewer = *session.viewer;
  if (auto failure = refitFurObject(furObject(session), viewer.preset->values, session.applied.shellHeightExponent,
                                    change, std::move(grown))) {
    showRefused(session, *failure);
    return false;
  }
  return true;
}
