// The literal fur passes: the skin and every shell sent corner by corner
// through immediate-mode calls (colour, normal, texture coordinates, vertex),
// as the passes were first laid out. Kept as the benchmark's reference for
// speed and for the picture the streamed passes must reproduce.
#pragma once

struct FurMesh;
struct FurObject;

// Skin: every face, half colour, 2-component (s, t), 3-component position.
void drawSkinLiteral(const FurMesh& mesh);
// One shell: furred faces, hair direction packed into position w and r, q.
void drawShellGeometryLiteral(const FurMesh& mesh);
// The shell loop of drawShells with the literal geometry.
void drawShellsLiteral(int first, FurObject& object, int end);
// The skin state, skin, shells, fins and profile reset of drawFur, without the
// hair step (the caller runs it).
void drawFurPassesLiteral(FurObject& object);
// drawFur with the literal geometry: hair step when dynamic, then the passes.
void drawFurLiteral(FurObject& object);
