// Bringing furview's scene to new settings: the values read every frame at
// once, the strand volume regrown on the worker, the mesh, skin, fins,
// shaders and heights rebuilt as the change asks.
#include "furview/scene/scenesettings.h"

#include "common/random.h"
#include "furmesh/furmesh.h"
#include "furmesh/simplify.h"
#include "furview/firstview.h"
#include "furview/scene/furrefit.h"
#include "furview/scene/sceneanimation.h"
#include "furview/scene/sceneframing.h"
#include "furview/scene/scenegroom.h"
#include "furview/scene/scenehair.h"
#include "furview/scene/scenematerials.h"
#include "furview/scene/scenerebuild.h"
#include "furview/startsettings.h"
#include "groom/groomcarry.h"
#include "shells/shellheights.h"

void applyMaterialFlags(const FurScene& scene, FurMesh& mesh) {
  for (FurFace& face : mesh.faces) {
    if (face.groupIndex < 0 || static_cast<size_t>(face.groupIndex) >= scene.groupMaterial.size()) continue;
    const uint32_t material = scene.groupMaterial[static_cast<size_t>(face.groupIndex)];
    if (material < scene.materials.size()) face.furred = scene.materials[material].furred;
  }
  refreshShellFaceFlags(mesh);
}

// The shared build keeps the model's vertices: where the model repeats a
// position (a seam) the hair is welded. The separate build's corners are
// apart by design, as in the programs.
void rebuildWeld(FurScene& scene) {
  scene.weld = scene.viewer->preset.surface.meshBuild == MeshBuild::sharedVertices
                   ? weldPositions(*furObject(scene).furMesh)
                   : PositionWeld{};
}

void keepUnturnedOffsets(FurScene& scene, const FurMesh& mesh) {
  scene.unturnedOffsets.clear();
  scene.unturnedOffsets.reserve(mesh.vertices.size());
  for (const FurVertex& vertex : mesh.vertices) scene.unturnedOffsets.push_back(vertex.position - mesh.centre);
}

bool rebuildDriver(FurScene& scene) {
  scene.solver.reset();
  FurMesh& mesh = *furObject(scene).furMesh;
  scene.solverUnavailable = solverUnavailableReason(mesh.vertices.size());
  // The solver's springs rest along the surface it was built on; a model
  // whose surface bends under it would pull the tips to the wrong places.
  if (scene.solverUnavailable.empty() && scene.playback) {
    scene.solverUnavailable = "The spring solver is for still models; this one is animated.";
  }
  if (scene.viewer->preset.dynamics.hairDriver != HairDriver::springSolver) return false;
  if (scene.playback) {
    scene.viewer->preset.dynamics.hairDriver = HairDriver::hairStep;
    return true;
  }
  // The tips rest along the normals the frame pulls them to (the mean of
  // the faces', as the frame sets them), not the model's own: springs built
  // along other directions would fight that pull for ever.
  updateSceneNormals(scene, mesh);
  for (FurVertex& vertex : mesh.vertices) vertex.hairDir = vertex.normal;
  SolverDriveBuild made = buildSolverDrive(mesh);
  if (made.drive == nullptr) {
    // The panel greys the choice out with the reason; the hair step drives.
    // The size limit's own sentence where that is why; else the builder's.
    if (scene.solverUnavailable.empty()) scene.solverUnavailable = made.error;
    scene.viewer->preset.dynamics.hairDriver = HairDriver::hairStep;
    return true;
  }
  scene.solver = std::move(made.drive);
  return false;
}

namespace {

// The first view's turn for the mesh as it stands unturned, with the
// model file's own axes where it has them.
Mat4 meshFirstTurn(const FurScene& scene, const FurMesh& mesh) {
  std::vector<std::array<uint32_t, 3>> triangles;
  triangles.reserve(mesh.faces.size());
  const FurVertex* first = mesh.vertices.data();
  for (const FurFace& face : mesh.faces) {
    triangles.push_back({static_cast<uint32_t>(face.corners[0] - first), static_cast<uint32_t>(face.corners[1] - first),
                         static_cast<uint32_t>(face.corners[2] - first)});
  }
  const ObjModel* model = scene.viewer->scene.model.get();
  return firstViewTurn(OutlineModel{scene.unturnedOffsets, triangles},
                       model != nullptr ? model->axes : std::optional<ModelAxes>{});
}

// A new fur mesh of the build in the settings, from a fresh sequence as the
// programs start with, standing where the old one stood.
void rebuildMesh(FurScene& scene) {
  Viewer& viewer = *scene.viewer;
  FurObject& object = furObject(scene);
  RandomSource fresh;
  std::unique_ptr<FurMesh> mesh = buildFurMesh(*viewer.scene.model, scene.viewer->preset.surface.meshBuild, fresh);
  viewer.randomAfterMesh = fresh;
  // The old build as the groom's carry reads it, kept until the groom is across.
  const std::unique_ptr<FurMesh> oldMesh = std::move(viewer.scene.mesh);
  const std::vector<Vec3> oldOffsets = scene.unturnedOffsets;
  const std::vector<uint32_t> oldNeighbours = scene.groom.neighbours;
  const Groom oldGroom = scene.groom.groom;
  // A new mesh stands unturned, or in the first view in a framed view: its
  // own offsets are the ones to go back to.
  keepUnturnedOffsets(scene, *mesh);
  const Mat4 stand = scene.view.fitted ? scene.firstTurn : Mat4{};
  if (scene.playback) {
    scene.playback->sourceVertex = furVertexSources(*viewer.scene.model, scene.viewer->preset.surface.meshBuild);
    scene.playback->turn = stand;
  }
  applyMaterialFlags(scene, *mesh);
  const Vec3 place = object.furMesh->centre;
  for (size_t i = 0; i < mesh->vertices.size(); ++i) {
    mesh->vertices[i].position = mesh->centre + transformDirection(stand, scene.unturnedOffsets[i]);
  }
  translateMesh(*mesh, place.x - mesh->centre.x, place.y - mesh->centre.y, place.z - mesh->centre.z);
  for (FurFace& face : mesh->faces) updateFaceNormal(face);
  object.furMesh = mesh.get();
  object.hairDynamics->mesh = mesh.get();
  // The hair starts along the normals the frame pulls it to (the build's
  // where they are each face's in turn).
  if (followsCreases(scene)) updateVertexNormals(*mesh);
  initHairState(*object.hairDynamics);
  viewer.scene.mesh = std::move(mesh);
  rebuildWeld(scene);
  // The other build numbers its vertices apart: the groom goes across by
  // position (its undo steps, in the old numbering, do not).
  resetSceneGroom(scene);
  if (oldMesh != nullptr && !groomIsPlain(oldGroom)) {
    const GroomBuild from{*oldMesh, oldOffsets, oldNeighbours};
    const GroomBuild to{*furObject(scene).furMesh, scene.unturnedOffsets, scene.groom.neighbours};
    setSceneGroom(scene, carryGroomByPosition(from, oldGroom, to));
  }
  // The new mesh has no shell surface yet: the next frame makes one.
  scene.shellTarget = 0;
  scene.shellDetailWarning.clear();
}


void startGrowth(FurScene& scene) {
  scene.growth.reset();  // cancels and waits for the one it replaces
  scene.growth = std::make_unique<ShellGrowthJob>(scene.viewer->preset.growth, scene.viewer->randomAfterMesh);
  scene.growthStart = std::chrono::steady_clock::now();
}
// A part the refit could not make, shown in the panel where it belongs.
void showRefused(FurScene& scene, const RefitFailure& failure) {
  (failure.part == RefitPart::skin ? scene.skinMessage : scene.shaderMessage) = refitFailureText(failure);
}

// Whether the change asks for work on the GPU side or the mesh: anything
// but the frame's own values and the height table.
bool needsRefit(const SettingsChange& c) {
  return c.regrowShells || c.reloadSkin || c.recompileShaders || c.rebuildFins || c.rebuildMesh;
}

}  // namespace

FurPreset scenePreset(const FurPreset& settings, const std::filesystem::path& root) {
  FurPreset preset = settings;
  preset.surface.skinTexturePath = resolveSkinPath(settings.surface.skinTexturePath, root);
  return preset;
}

void startScene(FurScene& scene, const FurPreset& settings, bool everyFace) {
  scene.viewer->preset = settings;
  const ObjModel& model = *scene.viewer->scene.model;
  for (const ObjMaterial& material : model.materials) {
    scene.materials.push_back(MaterialSwitch{material.name, everyFace || material.furred != 0});
  }
  for (const ObjGroup& group : model.groups) scene.groupMaterial.push_back(group.material);
  FurObject& object = furObject(scene);
  // The hair starts along the normals the frame pulls it to, not the
  // model's own.
  if (followsCreases(scene)) {
    updateVertexNormals(*object.furMesh);
    initHairState(*object.hairDynamics);
  }
  keepUnturnedOffsets(scene, *object.furMesh);
  scene.firstTurn = meshFirstTurn(scene, *object.furMesh);
  rebuildWeld(scene);
  resetSceneGroom(scene);
  rebuildDriver(scene);
}

SettingsOutcome applySettings(FurScene& scene, const FurPreset& requested) {
  const FurPreset next = requested;  // requested may be a draft the caller resets on a refusal
  SettingsOutcome outcome;
  const SettingsChange change = classifySettingsChange(scene.viewer->preset, next);
  if (!change.any()) return outcome;
  FurObject& object = furObject(scene);
  if (!needsRefit(change)) {
    // The frame's own values: the switches and hair constants, a uniform
    // and the fins' height, and the height table. Nothing is built on the
    // GPU and the face lists stay.
    const float spacingBefore = scene.viewer->preset.surface.shellSpacing;
    scene.viewer->preset = next;
    if (change.switchHairDriver) outcome.driverFellBack = rebuildDriver(scene);
    if (spacingBefore != next.surface.shellSpacing) applyShellSpacing(object, next.surface.shellSpacing);
    if (change.rebuildHeights) {
      object.shellHeights = buildShellHeights(object.shellSet->growth.shellCount, next.surface.shellHeightExponent);
    }
    return outcome;
  }
  // What can fail (the skin file, the shaders) is made beside the fur that
  // is drawn, before anything changes: a refusal leaves the scene and the
  // settings as they were, so the two never disagree.
  const FurPreset preset = scenePreset(next, scene.runtimeRoot);
  const std::string root = scene.runtimeRoot.string();
  PreparedRefit prepared = prepareRefit(object, preset, root, change, std::nullopt);
  if (prepared.failure) {
    showRefused(scene, *prepared.failure);
    outcome.refused = true;
    return outcome;
  }
  if (change.reloadSkin) scene.skinMessage.clear();
  if (change.recompileShaders) scene.shaderMessage.clear();
  scene.viewer->preset = next;

  if (change.rebuildMesh) rebuildMesh(scene);
  if (change.switchHairDriver || change.rebuildMesh) outcome.driverFellBack = rebuildDriver(scene);
  if (change.regrowShells) startGrowth(scene);
  commitRefit(furObject(scene), std::move(prepared), preset);
  return outcome;
}

SettingsLoad loadSceneSettings(FurScene& scene, const std::string& path) {
  SettingsLoad load;
  SettingsReadResult read = readSettingsFile(path);
  if (read.failure) {
    load.line = read.failure->text();
    return load;
  }
  const std::string skinBefore = scene.skinMessage;
  const std::string shaderBefore = scene.shaderMessage;
  load.read = *read.settings;
  load.outcome = applySettings(scene, *read.settings);
  // Taken, the scene holds the file's values; only the driver may have
  // fallen back to the hair step where the solver cannot drive the mesh.
  FurPreset wanted = *read.settings;
  wanted.dynamics.hairDriver = scene.viewer->preset.dynamics.hairDriver;
  if (scene.viewer->preset == wanted) {
    const std::vector<std::string> unknown = applyMaterialSwitches(scene, read.materialFur);
    const std::string missingClip = applyAnimationSetting(scene, read.animation);
    std::string loaded = "Loaded " + path;
    if (!unknown.empty()) loaded += " (no material of this model is named " + unknownMaterialsText(unknown) + ")";
    if (!missingClip.empty()) loaded += " (this model has no clip named \"" + missingClip + "\")";
    // The groom it names, beside it; one that does not fit is said, the
    // settings stand.
    if (!read.groomFile.empty()) {
      if (auto failure = loadSceneGroom(scene, groomPathBeside(path, read.groomFile))) {
        loaded += "; groom not loaded: " + failure->text();
      }
    }
    load.line = loaded;
    return load;
  }
  std::string why = scene.skinMessage != skinBefore ? scene.skinMessage : scene.shaderMessage;
  if (scene.skinMessage == skinBefore && scene.shaderMessage == shaderBefore && !scene.skinMessage.empty()) {
    why = scene.skinMessage;
  }
  load.line = "Not loaded: " + path + ": " + why;
  return load;
}

SceneKey applySceneKey(FurScene& scene, unsigned char key) {
  SceneKey result;
  // furview's own key, beside the programs' table.
  if (key == 'f' || key == 'F') {
    result.outcome = frameModel(scene);
    return result;
  }
  FurPreset next = scene.viewer->preset;
  // The key table acts on the settings' switches and gravity; the pushes
  // act on the mesh at once.
  Viewer& viewer = *scene.viewer;
  if (applyKey(KeyTarget{next, viewer.scene.object->furMesh}, key) == KeyOutcome::quit) {
    viewer.quitRequested = true;
    return result;
  }
  result.keyed = next;
  result.outcome = applySettings(scene, next);
  return result;
}

GrowthIntake takeFinishedGrowth(FurScene& scene) {
  GrowthIntake intake;
  if (scene.growth == nullptr || !scene.growth->settled()) return intake;
  std::unique_ptr<ShellGrowthJob> job = std::move(scene.growth);
  if (job->state() == GrowthState::failed) {
    if (auto failure = job->failure()) intake.failure = failure->text();
    return intake;
  }
  std::optional<GrownShells> grown = job->takeResult();
  if (!grown) return intake;
  SettingsChange change;
  change.rebuildHeights = true;
  change.rebuildFins = true;
  if (auto failure = refitFurObject(furObject(scene), scenePreset(scene.viewer->preset, scene.runtimeRoot),
                                    scene.runtimeRoot.string(), change, std::move(grown))) {
    showRefused(scene, *failure);
    return intake;
  }
  intake.taken = true;
  return intake;
}
