// Bringing furview's scene to new settings: the values read every frame at
// once, the strand volume regrown on the worker, the mesh, skin, fins,
// shaders and heights rebuilt as the change asks; the model put back as it
// was read when it is framed again.
#include <cstdio>

#include "common/random.h"
#include "furmesh/furmesh.h"
#include "furmesh/simplify.h"
#include "furview/firstview.h"
#include "furview/furrefit.h"
#include "furview/scenegroom.h"
#include "furview/session.h"
#include "furview/startsettings.h"
#include "model/assimpread.h"
#include "groom/groomcarry.h"
#include "image/imagefile.h"
#include "shells/shellheights.h"

bool followsCreases(const FurviewSession& session) {
  return readsThroughAssimp(session.viewer->scene.model->path);
}

void updateSessionNormals(const FurviewSession& session, FurMesh& mesh) {
  if (followsCreases(session)) {
    updateVertexNormals(mesh);
  } else {
    for (FurFace& face : mesh.faces) updateFaceNormal(face);
  }
}

namespace {

FurObject& furObject(FurviewSession& session) { return *session.viewer->scene.object; }

std::string messageText(const Failure& failure) {
  std::string text;
  for (const Message& message : failure.messages) text += message.text;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// What the frame reads of the settings: the view switches and the hair's
// constants. No GPU resource is touched.
void applyImmediate(FurviewSession& session) {
  const FurDynamics& motion = session.applied.dynamics;
  Scene& scene = session.viewer->scene;
  scene.flags = session.applied.display;
  FurObject& object = furObject(session);
  HairDynamics& dynamics = *object.hairDynamics;
  dynamics.gravityOn = motion.gravityOn;
  dynamics.gravityStrength = motion.gravityStrength;
  dynamics.spring = motion.hairSpring;
  for (FurVertex& vertex : object.furMesh->vertices) vertex.damping = motion.hairDamping;
  if (session.solver) session.solver->damping = motion.hairDamping;
}

void applyMaterialFlags(FurviewSession& session, FurMesh& mesh) {
  for (FurFace& face : mesh.faces) {
    if (face.groupIndex < 0 || static_cast<size_t>(face.groupIndex) >= session.groupMaterial.size()) continue;
    const uint32_t material = session.groupMaterial[static_cast<size_t>(face.groupIndex)];
    if (material < session.materialFur.size()) face.furred = session.materialFur[material];
  }
  refreshShellFaceFlags(mesh);
}

// The shared build keeps the model's vertices: where the model repeats a
// position (a seam) the hair is welded. The separate build's corners are
// apart by design, as in the programs.
void rebuildWeld(FurviewSession& session) {
  session.weld = session.applied.surface.meshBuild == MeshBuild::sharedVertices
                     ? weldPositions(*furObject(session).furMesh)
                     : PositionWeld{};
}

void keepUnturnedOffsets(FurviewSession& session, const FurMesh& mesh) {
  session.unturnedOffsets.clear();
  session.unturnedOffsets.reserve(mesh.vertices.size());
  for (const FurVertex& vertex : mesh.vertices) session.unturnedOffsets.push_back(vertex.position - mesh.centre);
}

// The first view's turn for the mesh as it stands unturned, with the
// model file's own axes where it has them.
Mat4 meshFirstTurn(const FurviewSession& session, const FurMesh& mesh) {
  std::vector<std::array<uint32_t, 3>> triangles;
  triangles.reserve(mesh.faces.size());
  const FurVertex* first = mesh.vertices.data();
  for (const FurFace& face : mesh.faces) {
    triangles.push_back({static_cast<uint32_t>(face.corners[0] - first), static_cast<uint32_t>(face.corners[1] - first),
                         static_cast<uint32_t>(face.corners[2] - first)});
  }
  const ObjModel* model = session.viewer->scene.model.get();
  return firstViewTurn(OutlineModel{session.unturnedOffsets, triangles},
                       model != nullptr ? model->axes : std::optional<ModelAxes>{});
}

// A new fur mesh of the build in the settings, from a fresh sequence as the
// programs start with, standing where the old one stood.
void rebuildMesh(FurviewSession& session) {
  Viewer& viewer = *session.viewer;
  FurObject& object = furObject(session);
  RandomSource fresh;
  std::unique_ptr<FurMesh> mesh = buildFurMesh(*viewer.scene.model, session.applied.surface.meshBuild, fresh);
  viewer.randomAfterMesh = fresh;
  // The old build as the groom's carry reads it, kept until the groom is across.
  const std::unique_ptr<FurMesh> oldMesh = std::move(viewer.scene.mesh);
  const std::vector<Vec3> oldOffsets = session.unturnedOffsets;
  const std::vector<uint32_t> oldNeighbours = session.groomNeighbours;
  const Groom oldGroom = session.groom;
  // A new mesh stands unturned, or in the first view in a framed view: its
  // own offsets are the ones to go back to.
  keepUnturnedOffsets(session, *mesh);
  const Mat4 stand = session.view.fitted ? session.firstTurn : Mat4{};
  if (session.playback) {
    session.playback->sourceVertex = furVertexSources(*viewer.scene.model, session.applied.surface.meshBuild);
    session.playback->turn = stand;
  }
  applyMaterialFlags(session, *mesh);
  const Vec3 place = object.furMesh->centre;
  for (size_t i = 0; i < mesh->vertices.size(); ++i) {
    mesh->vertices[i].position = mesh->centre + transformDirection(stand, session.unturnedOffsets[i]);
  }
  translateMesh(*mesh, place.x - mesh->centre.x, place.y - mesh->centre.y, place.z - mesh->centre.z);
  for (FurFace& face : mesh->faces) updateFaceNormal(face);
  object.furMesh = mesh.get();
  object.hairDynamics->mesh = mesh.get();
  // The hair starts along the normals the frame pulls it to (the build's
  // where they are each face's in turn).
  if (followsCreases(session)) updateVertexNormals(*mesh);
  initHairState(*object.hairDynamics);
  viewer.scene.mesh = std::move(mesh);
  rebuildWeld(session);
  // The other build numbers its vertices apart: the groom goes across by
  // position (its undo steps, in the old numbering, do not).
  resetSessionGroom(session);
  if (oldMesh != nullptr && !groomIsPlain(oldGroom)) {
    const GroomBuild from{*oldMesh, oldOffsets, oldNeighbours};
    const GroomBuild to{*furObject(session).furMesh, session.unturnedOffsets, session.groomNeighbours};
    setSessionGroom(session, carryGroomByPosition(from, oldGroom, to));
  }
  // The new mesh has no shell surface yet: the next frame makes one.
  session.shellTarget = 0;
  session.shellDetailWarning.clear();
}

void rebuildDriver(FurviewSession& session) {
  session.solver.reset();
  FurMesh& mesh = *furObject(session).furMesh;
  session.solverUnavailable = solverUnavailableReason(mesh.vertices.size());
  // The solver's springs rest along the surface it was built on; a model
  // whose surface bends under it would pull the tips to the wrong places.
  if (session.solverUnavailable.empty() && session.playback) {
    session.solverUnavailable = "The spring solver is for still models; this one is animated.";
  }
  if (session.applied.dynamics.hairDriver != HairDriver::springSolver) return;
  if (session.playback) {
    session.applied.dynamics.hairDriver = session.edited.dynamics.hairDriver = HairDriver::hairStep;
    return;
  }
  // The tips rest along the normals the frame pulls them to (the mean of
  // the faces', as the frame sets them), not the model's own: springs built
  // along other directions would fight that pull for ever.
  updateSessionNormals(session, mesh);
  for (FurVertex& vertex : mesh.vertices) vertex.hairDir = vertex.normal;
  SolverDriveBuild made = buildSolverDrive(mesh);
  if (made.drive == nullptr) {
    // The panel greys the choice out with the reason; the hair step drives.
    // The size limit's own sentence where that is why; else the builder's.
    if (session.solverUnavailable.empty()) session.solverUnavailable = made.error;
    session.applied.dynamics.hairDriver = session.edited.dynamics.hairDriver = HairDriver::hairStep;
    return;
  }
  session.solver = std::move(made.drive);
}

void startGrowth(FurviewSession& session) {
  session.growth.reset();  // cancels and waits for the one it replaces
  session.growth = std::make_unique<ShellGrowthJob>(session.applied.growth, session.viewer->randomAfterMesh);
  session.growthStart = std::chrono::steady_clock::now();
}

// A part the refit could not make, shown in the panel where it belongs.
void showRefused(FurviewSession& session, const RefitFailure& failure) {
  (failure.part == RefitPart::skin ? session.skinMessage : session.shaderMessage) = refitFailureText(failure);
}

// Whether the change asks for work on the GPU side or the mesh: anything
// but the frame's own values and the height table.
bool needsRefit(const SettingsChange& c) {
  return c.regrowShells || c.reloadSkin || c.recompileShaders || c.rebuildFins || c.rebuildMesh;
}

}  // namespace

FurPreset scenePreset(const FurPreset& settings, const std::filesystem::path& root) {
  FurPreset scene = settings;
  scene.surface.skinTexturePath = resolveSkinPath(settings.surface.skinTexturePath, root);
  return scene;
}

void startSession(FurviewSession& session, const FurPreset& settings, bool everyFace) {
  session.applied = settings;
  session.edited = settings;
  const ObjModel& model = *session.viewer->scene.model;
  for (const ObjMaterial& material : model.materials) {
    session.materialNames.push_back(material.name);
    session.materialFur.push_back(everyFace || material.furred != 0);
  }
  for (const ObjGroup& group : model.groups) session.groupMaterial.push_back(group.material);
  FurObject& object = furObject(session);
  // The hair starts along the normals the frame pulls it to, not the
  // model's own.
  if (followsCreases(session)) {
    updateVertexNormals(*object.furMesh);
    initHairState(*object.hairDynamics);
  }
  keepUnturnedOffsets(session, *object.furMesh);
  session.firstTurn = meshFirstTurn(session, *object.furMesh);
  applyImmediate(session);
  rebuildWeld(session);
  resetSessionGroom(session);
  rebuildDriver(session);
  session.lastFrameStart = std::chrono::steady_clock::now();
}

void applySettings(FurviewSession& session, const FurPreset& requested) {
  const FurPreset next = requested;  // requested may be session.edited, which a refusal resets
  const SettingsChange change = classifySettingsChange(session.applied, next);
  if (!change.any()) return;
  FurObject& object = furObject(session);
  if (!needsRefit(change)) {
    // The frame's own values: the switches and hair constants, a uniform
    // and the fins' height, and the height table. Nothing is built on the
    // GPU and the face lists stay.
    session.applied = next;
    applyImmediate(session);
    if (change.switchHairDriver) {
      rebuildDriver(session);
      applyImmediate(session);
    }
    if (object.shellSet->shellSpacing != next.surface.shellSpacing) {
      applyShellSpacing(object, next.surface.shellSpacing);
    }
    if (change.rebuildHeights) {
      object.shellHeights = buildShellHeights(object.shellSet->shellCount, next.surface.shellHeightExponent);
    }
    return;
  }
  // What can fail (the skin file, the shaders) is made beside the fur that
  // is drawn, before anything changes: a refusal leaves the scene and the
  // settings as they were, so the two never disagree.
  const FurPreset scene = scenePreset(next, session.runtimeRoot);
  const std::string root = session.runtimeRoot.string();
  PreparedRefit prepared = prepareRefit(object, scene, root, change, std::nullopt);
  if (prepared.failure) {
    showRefused(session, *prepared.failure);
    session.edited = session.applied;
    return;
  }
  if (change.reloadSkin) session.skinMessage.clear();
  if (change.recompileShaders) session.shaderMessage.clear();
  session.applied = next;
  applyImmediate(session);

  if (change.rebuildMesh) rebuildMesh(session);
  if (change.switchHairDriver || change.rebuildMesh) rebuildDriver(session);
  if (change.regrowShells) startGrowth(session);
  commitRefit(furObject(session), std::move(prepared), scene);
  // The new mesh and driver take the dynamics values too.
  if (change.rebuildMesh || change.switchHairDriver) applyImmediate(session);
}

void startSessionAnimation(FurviewSession& session, const std::optional<std::string>& clip, double speed,
                           double startSeconds, std::optional<double> fixedStep) {
  Viewer& viewer = *session.viewer;
  PlaybackStart start = startPlayback(*viewer.scene.model, session.applied.surface.meshBuild, clip);
  if (!start.playback) return;
  session.playback = std::move(start.playback);
  AnimationPlayback& playback = *session.playback;
  playback.speed = speed;
  playback.playSeconds = startSeconds;
  playback.fixedStep = fixedStep;
  // The mesh stands in the pose of its start, the hair at rest along it.
  FurObject& object = furObject(session);
  FurMesh& mesh = *object.furMesh;
  poseFurMesh(playback, mesh);
  for (FurVertex& vertex : mesh.vertices) vertex.prevPosition = vertex.position;
  updateSessionNormals(session, mesh);
  initHairState(*object.hairDynamics);
  rebuildWeld(session);
  rebuildDriver(session);
  applyImmediate(session);
}

void advanceSessionAnimation(FurviewSession& session, double frameSeconds) {
  if (!session.playback) return;
  DragState& drag = session.viewer->drag;
  addPlaybackTurn(*session.playback, drag.dragRotX, drag.dragRotY);
  advancePlayback(*session.playback, frameSeconds);
}

std::optional<AnimationSetting> sessionAnimationSetting(const FurviewSession& session) {
  if (!session.playback) return std::nullopt;
  const AnimationPlayback& playback = *session.playback;
  AnimationSetting setting;
  if (playback.clip < playback.rig->clips.size()) setting.clip = playback.rig->clips[playback.clip].name;
  setting.speed = playback.speed;
  return setting;
}

namespace {

// The file's clip and speed on the playing model; the clip's name when the
// model has none of that name, else "".
std::string applyAnimationSetting(FurviewSession& session, const std::optional<AnimationSetting>& setting) {
  if (!setting || !session.playback) return "";
  AnimationPlayback& playback = *session.playback;
  playback.speed = setting->speed;
  if (!setting->clip) return "";
  const std::optional<size_t> clip = findClip(*playback.rig, *setting->clip);
  if (!clip) return *setting->clip;
  if (*clip != playback.clip) {
    playback.clip = *clip;
    playback.playSeconds = 0.0;
  }
  return "";
}

}  // namespace

std::string loadSessionSettings(FurviewSession& session, const std::string& path) {
  SettingsReadResult read = readSettingsFile(path);
  if (read.failure) return messageText(*read.failure);
  const std::string skinBefore = session.skinMessage;
  const std::string shaderBefore = session.shaderMessage;
  session.edited = *read.settings;
  applySettings(session, *read.settings);
  // Taken, the scene holds the file's values; only the driver may have
  // fallen back to the hair step where the solver cannot drive the mesh.
  FurPreset wanted = *read.settings;
  wanted.dynamics.hairDriver = session.applied.dynamics.hairDriver;
  if (session.applied == wanted) {
    const std::vector<std::string> unknown = applyMaterialSwitches(session, read.materialFur);
    const std::string missingClip = applyAnimationSetting(session, read.animation);
    std::string loaded = "Loaded " + path;
    if (!unknown.empty()) loaded += " (no material of this model is named " + unknownMaterialsText(unknown) + ")";
    if (!missingClip.empty()) loaded += " (this model has no clip named \"" + missingClip + "\")";
    // The groom it names, beside it; one that does not fit is said, the
    // settings stand.
    if (!read.groomFile.empty()) {
      if (auto failure = loadSessionGroom(session, groomPathBeside(path, read.groomFile))) {
        loaded += "; groom not loaded: " + messageText(*failure);
      }
    }
    return loaded;
  }
  std::string why = session.skinMessage != skinBefore ? session.skinMessage : session.shaderMessage;
  if (session.skinMessage == skinBefore && session.shaderMessage == shaderBefore && !session.skinMessage.empty()) {
    why = session.skinMessage;
  }
  return "Not loaded: " + path + ": " + why;
}

void applySessionKey(FurviewSession& session, unsigned char key) {
  // furview's own key, beside the programs' table.
  if (key == 'f' || key == 'F') {
    frameModel(session);
    return;
  }
  FurPreset next = session.applied;
  // The key table acts on the settings' switches and gravity; the pushes
  // act on the mesh at once.
  HairDynamics gravity;
  gravity.gravityOn = next.dynamics.gravityOn;
  Viewer& viewer = *session.viewer;
  if (applyKey(KeyTarget{next.display, viewer.scene.object->furMesh, &gravity}, key) == KeyOutcome::quit) {
    viewer.quitRequested = true;
    return;
  }
  next.dynamics.gravityOn = gravity.gravityOn;
  session.edited.display = next.display;
  session.edited.dynamics.gravityOn = next.dynamics.gravityOn;
  applySettings(session, next);
}

void frameModel(FurviewSession& session) {
  Viewer& viewer = *session.viewer;
  FurObject& object = furObject(session);
  FurMesh& mesh = *object.furMesh;
  DragState& drag = viewer.drag;
  drag.dragRotX = drag.dragRotY = drag.dragPanX = drag.dragPanZ = 0.0f;
  const Vec3 home{0.0f, 0.0f, -static_cast<float>(kHomeDistance)};
  if (session.unturnedOffsets.size() == mesh.vertices.size()) {
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
      FurVertex& vertex = mesh.vertices[i];
      vertex.position = home + transformDirection(session.firstTurn, session.unturnedOffsets[i]);
      vertex.prevPosition = vertex.position;  // no swing from the jump
    }
    mesh.centre = home;
  }
  if (session.playback) {
    // Stood in the first view, posed at the clip's time now, without a swing.
    session.playback->turn = session.firstTurn;
    poseFurMesh(*session.playback, mesh);
    for (FurVertex& vertex : mesh.vertices) vertex.prevPosition = vertex.position;
  }
  // The hair starts again from the normals of the model as it now stands.
  updateSessionNormals(session, mesh);
  initHairState(*object.hairDynamics);
  if (session.solver) rebuildDriver(session);
  applyImmediate(session);
  session.view.fitted = true;
  session.view.zoom = 1.0;
}

namespace {

// The faces take the materials' fur switches; other faces are furred now,
// so the shell face lists follow.
void furFacesOfMaterials(FurviewSession& session) {
  FurObject& object = furObject(session);
  applyMaterialFlags(session, *object.furMesh);
  buildShellCulling(object);
}

}  // namespace

void setMaterialFur(FurviewSession& session, size_t material, bool furred) {
  if (material >= session.materialFur.size()) return;
  session.materialFur[material] = furred;
  furFacesOfMaterials(session);
}

std::vector<MaterialFur> sessionMaterialFur(const FurviewSession& session) {
  std::vector<MaterialFur> switches;
  for (size_t i = 0; i < session.materialNames.size(); ++i) {
    switches.push_back(MaterialFur{session.materialNames[i], session.materialFur[i]});
  }
  return switches;
}

std::vector<std::string> applyMaterialSwitches(FurviewSession& session, std::span<const MaterialFur> switches) {
  std::vector<std::string> unknown;
  std::vector<bool> next = session.materialFur;
  for (const MaterialFur& wanted : switches) {
    bool found = false;
    for (size_t i = 0; i < session.materialNames.size(); ++i) {
      if (session.materialNames[i] != wanted.name) continue;
      next[i] = wanted.furred;
      found = true;
    }
    if (!found) unknown.push_back(wanted.name);
  }
  if (next != session.materialFur) {
    session.materialFur = std::move(next);
    furFacesOfMaterials(session);
  }
  return unknown;
}

std::string unknownMaterialsText(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "\"" : ", \"") + name + "\"";
  return text;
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
  if (auto failure = refitFurObject(furObject(session), scenePreset(session.applied, session.runtimeRoot),
                                    session.runtimeRoot.string(), change, std::move(grown))) {
    showRefused(session, *failure);
    return false;
  }
  return true;
}
