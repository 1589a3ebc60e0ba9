// The scene's parts made again after a change, shared by the scene's own
// functions (settings, clip, framing, materials). Internal to the scene
// library.
#pragma once

#include "furview/scene/furscene.h"

inline FurObject& furObject(FurScene& scene) { return *scene.viewer->scene.object; }

// The faces take their materials' fur switches.
void applyMaterialFlags(const FurScene& scene, FurMesh& mesh);

// The hair welded where the model repeats a position (shared build only).
void rebuildWeld(FurScene& scene);

// The hair driver the settings ask for: the spring solver where it can
// drive the mesh, else the hair step. True when the solver was asked for
// and the hair step drives instead (applied says so).
bool rebuildDriver(FurScene& scene);

// Each vertex's offset from the mesh's centre as it stands now.
void keepUnturnedOffsets(FurScene& scene, const FurMesh& mesh);
