// The shells' surface and stride on the scene, following the model's size
// on the window: the scene phase's part of the detail setting and of
// shells by screen size.
#pragma once

#include <cstddef>
#include <string>

#include "furview/scene/furscene.h"
#include "furview/scene/sceneframing.h"

// Gives the object's mesh a shell surface of about target triangles (0:
// the shells over every face) and starts its shell face lists again. When
// the surface cannot be made the shells keep every face: returns why, else "".
// Programs made again for it offset the shells by shellSpacing.
std::string setShellDetail(FurObject& object, size_t target, float shellSpacing);

// The frame's part of the detail setting: the target for the model's
// radius in pixels, and the surface made again when it is out of date
// (shellDetailOutdated). A fall-back is said once on standard error.
void updateShellDetail(FurScene& scene, double radiusPixels);

// The frame's part of shells by screen size: the stride of the shells drawn
// for the fur's length in pixels (every shell when the setting is off).
void updateShellStride(FurScene& scene, double radiusPixels);

// Both, for this frame's placement: the shells follow the model's size on
// the window.
void updateSceneShells(FurScene& scene, const ScenePlacement& placement);
