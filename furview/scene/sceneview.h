// The scene's eye loaded into GL: the lens and eye of this frame's
// placement (as the programs load theirs in the programs' view), the
// overlay text moved out from under the panel, and the lawn of a framed
// view. Needs the GL context current.
#pragma once

#include "furview/scene/furscene.h"
#include "furview/scene/sceneframing.h"

// Loads the placement's lens and eye (its camera's matrices, made by GL's
// own calls) and moves the overlay text into the free part.
void loadSceneView(FurScene& scene, const ScenePlacement& placement);

// The lawn of a framed view, with the programs' ground texture: it reaches
// the horizon wherever the eye stands.
void drawFramedLawn(const GlTexture& ground, const LawnPatch& lawn);
