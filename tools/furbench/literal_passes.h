// The literal fur geometry: the skin and every shell sent corner by corner
// through immediate-mode calls (colour, normal, texture coordinates, vertex),
// as the passes were first laid out. Kept as the benchmark's reference for
// speed and for the picture the streamed passes must reproduce.
#pragma once

#include "render/furobject.h"

// Skin: every face, half colour, 2-component (s, t), 3-component position.
void drawSkinLiteral(FurObject& object);
// One shell: the furred faces the object's shell index keeps for it (every
// furred face without an index), hair direction packed into position w and
// r, q.
void drawShellGeometryLiteral(FurObject& object, int shell);

// drawFur's way of sending geometry for the literal path: nothing prepared.
extern const FurGeometrySender kLiteralGeometry;
