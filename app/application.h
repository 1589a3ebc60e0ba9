// Application shell: the scene with its fur objects and display switches,
// the viewer that owns it with the mouse and overlay state, the frame, and
// the GLUT callbacks, which are thin adapters over the window's viewer.
#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/overlay.h"
#include "common/furpreset.h"
#include "common/random.h"
#include "common/report.h"
#include "image/gltexture.h"
#include "model/objmodel.h"
#include "render/furobject.h"
#include "shells/shellset.h"

struct Deliverable;

// The scene owns its model, its fur mesh, the fur object drawn over it and
// the ground's texture (its own: the fur's regrowths leave it alone); the
// object is released before the mesh it draws. What is drawn and how the
// hair moves is the viewer's preset.
struct Scene {
  std::unique_ptr<ObjModel> model;  // read, centred, with facet normals
  std::unique_ptr<FurMesh> mesh;
  std::unique_ptr<FurObject> object;
  GlTexture ground;
};

// What a viewer is made from, taken by createViewer (the viewer keeps the
// preset and the model's path). The programs fill it from the deliverable
// they were built as; other front ends may choose every field at run time.
struct ViewerConfig {
  std::string modelPath;              // below runtimeRoot; unused when model is given
  std::unique_ptr<ObjModel> model;    // a model read already (centred and given normals here)
  std::future<ObjReadResult> modelRead;  // the model at modelPath being read ahead (startModelRead)
  FurPreset preset;                   // what the fur is made from; its files are read below runtimeRoot
  std::string runtimeRoot = ".";      // holds shader/ and textures/ ("." keeps paths as written)
  bool furEveryFace = false;          // every face grows fur, whatever its material says
  // The front end builds the shell face lists itself, once it has chosen the
  // shells' surface (lists over every face of a big model would be thrown
  // away unused).
  bool shellListsLater = false;
  // Told as each long step of the start begins (the fur mesh, the strands
  // and shells), for a front end that shows how far it has come; the
  // programs leave it empty.
  std::function<void(const char* step)> startStep;
};

ViewerConfig viewerConfig(const Deliverable& deliverable);

// Starts reading the configured model (modelPath below runtimeRoot) on a
// thread of its own, so that it is read while the window opens; createViewer
// takes the result, notes and failure included, as if it had read it itself.
// Call once the paths are final; does nothing when a model is given.
void startModelRead(ViewerConfig& config);

// One viewer: everything a window shows and everything it owns. Made and
// released with its GL context current.
struct Viewer {
  // What the scene shows: the one record of the fur's values. The keys and
  // furview's settings change it; the frame reads its display switches and
  // the hair step its dynamics.
  FurPreset preset;
  std::string modelPath;  // the model's file as configured ("" when it was given read), for reports
  Scene scene;
  DragState drag;
  OverlayState overlay;
  bool quitRequested = false;  // ESC: the loop ends and the owner releases the viewer
  uint64_t framesDrawn = 0;
  // The shared sequence as the mesh build left it: strands grown again later
  // start from here, so they are those a program grows for the same values.
  RandomSource randomAfterMesh;
};

struct ViewerCreation {
  std::unique_ptr<Viewer> viewer;  // empty on failure
  std::optional<Failure> failure;
};

// Fixed GL state, the scene, the fur mesh of the configured model and its
// fur object. Needs the GL context current. A model or texture that
// cannot be read is returned as the failure; shading failures show their
// notice and the viewer is made without shells.
ViewerCreation createViewer(ViewerConfig config, ErrorNotice notice = nullptr);

// The start-up steps createViewer runs on its new viewer, which holds the
// configuration's preset already.
std::optional<Failure> initApplication(Viewer& viewer, ViewerConfig& config, ErrorNotice notice);

// Creates the fur object for the scene's mesh, assembled from the viewer's
// preset; its files are read below the configuration's root.
std::optional<Failure> addFurObject(Viewer& viewer, const ViewerConfig& config, ErrorNotice notice);

// What the keys act on in this viewer.
KeyTarget keyTarget(Viewer& viewer);

// How a frame runs: the viewer's own frame moves the mesh, steps the hair and
// streams its geometry; the benchmark changes how the geometry is sent, or
// leaves out the update step for its raster floor.
struct FramePath {
  bool update = true;
  FurGeometrySender geometry = kStreamedGeometry;
  // Front ends with more to do: stepHair replaces the hair step of the
  // update step (frameUpdate) when set; drawOnTop draws over the overlay,
  // just before the swap. moveSurface moves the mesh's vertices after the
  // drag's motion and before the face normals follow (an animated model's
  // pose). vertexNormals: every vertex takes the mean of its faces' normals
  // (updateVertexNormals) instead of the last face's (updateFaceNormal).
  bool vertexNormals = false;
  std::function<void(Viewer&)> stepHair = {};
  std::function<void(Viewer&)> moveSurface = {};
  std::function<void(Viewer&)> drawOnTop = {};
  // Draws the ground instead of the programs' quad (after the clear).
  std::function<void(Viewer&)> drawGround = {};
};

// One frame, the only place its sequence is written: clear and ground, the
// update step (motion, normals, hair step or solver), the draw step (debug
// drawings, skin, shells, fins, overlay, what the path draws on top), then
// the buffer swap.
void runFrame(Viewer& viewer, const FramePath& path = {}, const PhaseMarks& marks = {});

// The update step's fur part: the object's hair step with the preset's
// dynamics, while fur is drawn and the object is dynamic.
void frameUpdate(Scene& scene, const FurPreset& preset);

// Frame pieces: the textured ground quad under the model, and the mouse motion
// gathered since the last frame applied to the mesh. Each accumulator is
// emptied right after use; the X rotation runs every frame, also by 0, since
// it is what saves each vertex's previous position.
void drawGroundQuad(const GlTexture& ground);
void applyPendingMotion(DragState& drag, FurMesh& mesh);

// GLUT callbacks over the current window's viewer (its window data).
void display();
void reshape(int width, int height);
void keyboard(unsigned char key, int x, int y);
void motion(int x, int y);
void mouse(int button, int state, int x, int y);
