// Groom painting on the scene: the pointer's places of a stroke turned into
// rays through the frame's camera, picked on the posed mesh and painted
// with the brush (and across the mirror), one undo step per stroke; the
// brush circle drawn on the surface under the pointer. The camera is a
// value (framing.h): nothing here reads GL's matrices. Main thread, with
// the GL context current for the circle.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "furview/framing.h"
#include "groom/groombrush.h"
#include "groom/groompick.h"

struct FurScene;
struct FurMesh;

// Groom mode and the brush it paints with.
struct GroomBrushChoice {
  bool active = false;  // groom mode
  GroomTool tool = GroomTool::longer;
  float radiusShare = 0.15f;  // the brush's radius as a share of the model's radius
  float strength = 0.5f;
  MirrorAxis mirror = MirrorAxis::off;
};

struct GroomPainting {
  GroomHistory history;
  GroomStroke stroke;
  bool stroking = false;      // the left button is down in groom mode
  bool strokeEnds = false;    // it came up: the stroke ends after the pending places
  std::vector<std::array<int, 2>> pending;  // the stroke's pointer places since the last frame
  std::optional<std::array<int, 2>> pointer;  // where the pointer is (the brush circle)
  std::optional<Vec3> lastCentre, lastMirrorCentre;  // the stroke's last dab on each side
  // The face grid of the posed mesh, and the positions it was built for
  // (built again once the mesh has moved).
  UniformGrid faceGrid;
  const FurMesh* gridMesh = nullptr;
  std::array<Vec3, 3> gridProbe{};
  UniformGrid offsetGrid;  // over the unturned offsets, for the mirror
  // The brush under the pointer: centre and surface normal, and the camera
  // it was found through (the circle is drawn through it again over the
  // scene's kept picture while the scene rests).
  std::optional<std::array<Vec3, 2>> brushCircle;
  Camera circleCamera;
  // Scratch.
  std::vector<uint32_t> under;
  std::vector<uint8_t> seen;
  std::vector<uint32_t> changed;
  double lastDabMilliseconds = 0.0;  // the last frame's painting, for the log
};

// The window's left button in groom mode: pressed, dragged or released at
// (x, y). True when taken (the model is not turned then).
bool takeGroomPointer(GroomPainting& painting, bool groomActive, bool buttonEvent, bool down, int x, int y);

// After the frame's camera is placed and before the scene is drawn: the
// pending places painted, the brush circle found.
void paintGroom(FurScene& scene, const GroomBrushChoice& brush, const Camera& camera);

// The circle under the pointer, over the drawn scene or its kept picture,
// from the moment groom mode is on and the pointer is over the surface.
void drawBrushCircle(const FurScene& scene, const GroomBrushChoice& brush);

// Undo, redo, clear-all; the scene's groom follows.
void undoSceneGroom(FurScene& scene);
void redoSceneGroom(FurScene& scene);
void clearSceneGroom(FurScene& scene);

// The brush's radius in the mesh's units.
float brushRadius(const FurScene& scene, const GroomBrushChoice& brush);
