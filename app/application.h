// Application shell: the scene with its fur objects and display flags, the
// GLUT window and callbacks, the frame, and the state the mouse, keyboard and
// overlay share between frames.
#pragma once

#include <cstdint>
#include <memory>

#include "app/commands.h"
#include "app/overlay.h"
#include "model/objmodel.h"

struct FurMesh;
struct FurObject;

struct SceneModel {
  std::unique_ptr<ObjModel> objModel;  // read, centred, with facet normals
};

struct Scene {
  FurObject* objects[2] = {nullptr, nullptr};
  SceneModel* model = nullptr;
  int32_t objectCount = 0;
  bool showHairDirections = false;
  bool renderFur = true;
  bool showWireframe = false;
  bool showNormals = false;
};

// Shell globals: the scene, the mouse and drag accumulators, the overlay.
extern Scene* scene;
extern DragState drag;
extern OverlayState overlay;

// Fixed GL state, the scene and its fur object; ends the process on a fatal
// start-up failure (unreadable model or texture).
bool initApplication();

// Creates a fur object for the mesh, assembles it and appends it to the scene.
void addFurObject(Scene& scene, FurMesh* mesh);

// GLUT callbacks.
void display();
void reshape(int width, int height);
void keyboard(unsigned char key, int x, int y);
void motion(int x, int y);
void mouse(int button, int state, int x, int y);

// The per-object part of the frame.
void frameUpdate(Scene& scene);

// Frame steps: the textured ground quad under the model, and the mouse motion
// gathered since the last frame applied to the mesh. Each accumulator is
// emptied right after use; the X rotation runs every frame, also by 0, since
// it is what saves each vertex's previous position.
void drawGroundQuad(const FurObject& object);
void applyPendingMotion(FurMesh& mesh);
