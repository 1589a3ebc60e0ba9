// The literal fur passes: the skin and every shell sent corner by corner
// through immediate-mode calls (colour, normal, texture coordinates, vertex),
// as the passes were first laid out. Kept as the benchmark's reference for
// speed and for the picture the streamed passes must reproduce.
#pragma once

struct FurObject;

// Skin: every face, half colour, 2-component (s, t), 3-component position.
void drawSkinLiteral(FurObject& object);
// One shell: furred faces, hair direction packed into position w and r, q.
// Fits drawShellAndFinPasses in place of the streamed drawShellGeometry.
void drawShellGeometryLiteral(FurObject& object);
// drawFur with the literal geometry: hair step when dynamic, the skin state
// and skin, then the shells, fins and profile reset.
void drawFurLiteral(FurObject& object);
