// Where the scene's eye stands: the model framed again, the wheel's zoom,
// the sphere that holds the model and its fur, and this frame's placement
// for the window and the panel's place, with the camera it gives. Pure: the
// placement is loaded into GL by loadSceneView (sceneview.h).
#pragma once

#include "furview/framing.h"
#include "furview/scene/furscene.h"

// The model framed again ('f', "Frame model"), as furview first shows it
// with the panel: the drag's turns and moves undone, the model where the
// programs put it but stood in its first view (firstTurn), its hair at
// rest; the zoom back to 1 and the eye fitted to the part of the window the
// panel leaves free, a little above the model. The solver, made again for
// the new stand, may fall back to the hair step: the outcome says so.
SettingsOutcome frameModel(FurScene& scene);

// The wheel: notches towards the model (negative: away) bring the eye
// closer, within the framing's limits.
void zoomView(FurScene& scene, int notches);

// The radius of the sphere about the mesh's centre that holds the mesh and
// its fur.
double modelRadius(const FurScene& scene);

// This frame's eye for a width x height window with the panel where it
// stands: the lens and eye (setup) and the camera they give, the part of
// the window the panel leaves free, the model's radius in pixels (what the
// shells' detail follows) and where the overlay text moves to.
struct ScenePlacement {
  ViewSetup setup;
  Camera camera;
  ScreenRect area;
  int width = 0, height = 0;
  double radiusPixels = 0.0;
  PixelOffset overlay;
};
ScenePlacement placeScene(const FurScene& scene, const PanelPlacement& panel, int width, int height);
