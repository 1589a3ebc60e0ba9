// Groom mode in the window: the pointer's places of a stroke, taken from
// the window's input, turned into rays through this frame's view, picked on
// the posed mesh and painted with the panel's brush (and across the mirror),
// one undo step per stroke; the brush circle drawn on the surface under the
// pointer. Runs on the main thread with the GL context current.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "groom/groombrush.h"
#include "groom/groompick.h"

struct FurviewSession;
struct FurMesh;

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
  // The brush under the pointer: centre and surface normal, and the view it
  // was found in (the circle is drawn in it again over the scene's kept
  // picture while the scene rests).
  std::optional<std::array<Vec3, 2>> brushCircle;
  std::array<double, 16> circleModelView{};
  std::array<double, 16> circleProjection{};
  std::string message;  // the groom file's last save or load
  // Scratch.
  std::vector<uint32_t> under;
  std::vector<uint8_t> seen;
  std::vector<uint32_t> changed;
  double lastDabMilliseconds = 0.0;  // the last frame's painting, for the log
};

// The window's left button in groom mode: pressed, dragged or released at
// (x, y). True when taken (the model is not turned then).
bool takeGroomPointer(FurviewSession& session, bool buttonEvent, bool down, int x, int y);

// 'g' (groom mode on or off), in groom mode '1' to '7' (the tools in the
// panel's order) and 'm' (the mirror's next axis, then off again), Ctrl+Z
// and Ctrl+Y (as the window sends them, 26 and 25): true when taken.
bool takeGroomKey(FurviewSession& session, unsigned char key);

// After the frame's view is placed and before the scene is drawn: the
// pending places painted, the brush circle found.
void paintGroom(FurviewSession& session);

// The circle under the pointer, over the drawn scene or its kept picture,
// from the moment groom mode is on and the pointer is over the surface.
void drawBrushCircle(const FurviewSession& session);

// Undo, redo, clear-all as the panel asks; the session's groom follows.
void undoSessionGroom(FurviewSession& session);
void redoSessionGroom(FurviewSession& session);
void clearSessionGroom(FurviewSession& session);

// The brush's radius in the mesh's units.
float brushRadius(const FurviewSession& session);
