// A furred scene: a model with its fur, grown from a settings document, that
// a caller steps and draws into its own OpenGL context. The scene owns the
// fur mesh, the groom, the clip's playback, the hair's state, the shells'
// textures and programs and every other GPU resource it draws with.
//
// Every call that touches the GPU (createScene, apply, draw, readPicture and
// the scene's release) needs the context the scene was made in current; the
// caller owns the window, the loop and the swap. The library never prints
// and never ends the process: what fails comes back as a Failure.
// Public: the standard library only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fur/camera.h"
#include "fur/document.h"
#include "fur/failure.h"
#include "fur/math.h"
#include "fur/model.h"

namespace fur {

struct SceneState;  // the library's own; opaque here

// A scene's owner: move-only; releasing it releases its GPU resources (with
// its context current). An empty one (after a move) draws nothing.
struct Scene {
  std::unique_ptr<SceneState> state;

  Scene();
  Scene(Scene&&) noexcept;
  Scene& operator=(Scene&&) noexcept;
  ~Scene();
};

struct SceneOptions {
  // Where the shaders and textures are read from; empty: the library's own,
  // found beside it wherever it is installed.
  std::string runtimeRoot;
  // Every face grows fur, whatever the model's materials say.
  bool furEveryFace = false;
};

// The scene for a model and a document, on the current GL context: the
// model placed where the four programs put theirs (3 units in front of
// programsCamera's eye), its fur grown, the hair at rest. The document's
// groom file is read relative to the working folder.
Result<Scene> createScene(const Model& model, const SettingsDocument& document, const SceneOptions& options = {});

// The document the scene shows.
const SettingsDocument& sceneDocument(const Scene& scene);

// Brings the scene to another document. Everything that can fail (the
// values' limits, the skin picture, the shader programs, the groom file) is
// prepared beside what is drawn; only when all of it succeeded is it put in,
// and the change is returned. On failure nothing of the scene changed.
Result<DocumentChange> apply(Scene& scene, const SettingsDocument& document);

// How the model moved since the last step, as a drag turns and moves it:
// turns about its centre (radians, about the eye's x and y axes), then a
// move. The hair trails behind the motion.
struct Motion {
  float turnX = 0.0f;
  float turnY = 0.0f;
  Vec3 move;
};

// One step of the scene: the clip advanced by seconds, the model moved,
// the hair stepped (or laid at rest while it sleeps).
void step(Scene& scene, double seconds, const Motion& motion = {});

// Whether the hair has come to rest (a still model stops changing).
bool settled(const Scene& scene);

// Draws the furred model into the current framebuffer through the camera:
// skin, shells and fins, with depth testing. Clearing the framebuffer and
// swapping it are the caller's; the GL state the draw changes is put back.
void draw(Scene& scene, const Camera& camera);

// The posed surface under a ray: the point, its surface normal and the
// model vertex nearest to it.
struct SurfaceHit {
  Vec3 point;
  Vec3 normal;
  uint32_t vertex = 0;
  float distance = 0.0f;
};
std::optional<SurfaceHit> pick(const Scene& scene, const Ray& ray);

// ---- Grooming: length, density and comb painted per vertex ----

enum class GroomTool { longer, shorter, denser, thinner, comb, smooth, reset };

struct Brush {
  GroomTool tool = GroomTool::longer;
  float radius = 0.1f;    // in the model's units
  float strength = 0.5f;  // 0 to 1
};

// One dab of the brush at a point of the posed surface (a pick's point).
// dragDirection: the comb's stroke direction (ignored by other tools).
// Dabs between beginStroke and endStroke are one undo step.
void beginStroke(Scene& scene);
void dab(Scene& scene, const Brush& brush, Vec3 point, Vec3 dragDirection = {});
void endStroke(Scene& scene);
// A stroke along the points in order: begin, a dab at each, end.
void stroke(Scene& scene, const Brush& brush, const std::vector<Vec3>& points);
// False when there was nothing to undo (redo).
bool undo(Scene& scene);
bool redo(Scene& scene);
// Writes the groom as a groom file for this model; the failure names it.
std::optional<Failure> saveGroom(const Scene& scene, const std::string& path);

// ---- Pictures ----

// Pixels read back from the current framebuffer: RGBA, rows from the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};
Picture readPicture(const Viewport& viewport);
// Writes a picture as PNG; the failure names the file.
std::optional<Failure> writePicture(const std::string& path, const Picture& picture);

}  // namespace fur
