// The frame's hair on the scene: the spring solver when it drives it, else
// the viewer's own hair step, welded where the model repeats a position;
// the settled hair laid at its exact rest and asleep; the mesh's normals as
// the frame sets them.
#pragma once

#include "furview/scene/furscene.h"
#include "furview/settlewatch.h"

// The frame's hair step. settle: the watch of the hair's settling, told
// the directions the hair is laid at when it falls asleep. layAtRest: a
// still model's picture needs only where the hair comes to rest, so it is
// laid there at once instead of stepped until it settles.
void stepSceneHair(FurScene& scene, SettleWatch& settle, bool layAtRest);

// Whether the scene's hair may be laid at its rest at once for a picture:
// no clip moving the model, and the hair step driving it (the spring
// solver's balance has no closed form: its hair is stepped until it
// settles).
bool hairLaysAtRestAtOnce(const FurScene& scene);

// After a live frame: hair that has settled (settle's run of still frames)
// on a still model is laid at its exact rest and falls asleep
// (hairsleep.h). True when it did: the picture changed a trace.
bool layHairToSleep(FurScene& scene, SettleWatch& settle);

// Whether the mesh's normals follow its creases (updateVertexNormals): a
// model read through the asset library. An OBJ model keeps each face's in
// turn, as the programs set them, and so their pictures.
bool followsCreases(const FurScene& scene);
// The mesh's normals as the frame sets them.
void updateSceneNormals(const FurScene& scene, FurMesh& mesh);
