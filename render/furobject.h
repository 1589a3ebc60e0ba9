// Fur rendering: one furred model (fur mesh, hair dynamics, shell set, shell
// height table and its pair of shading programs with their parameter
// handles), its assembly at start-up and the skin, shell and fin passes drawn
// every frame.
#pragma once

#include <optional>
#include <vector>

#include "common/report.h"
#include "furmesh/furmesh.h"
#include "presets/presets.h"
#include "render/furgeometry.h"
#include "render/shading.h"
#include "shells/shellset.h"

struct FurObject {
  HairDynamics* hairDynamics = nullptr;
  FurMesh* furMesh = nullptr;
  ShellSet* shellSet = nullptr;
  std::vector<float> shellHeights;
  ShadeContext* cgContext = nullptr;
  ShadeProgram* vertexProgram = nullptr;
  ShadeProgram* fragmentProgram = nullptr;
  ShadeProfile vertexProfile = ShadeProfile::unknown;
  ShadeProfile fragmentProfile = ShadeProfile::unknown;
  ShadeParam* skinTextureParam = nullptr;
  ShadeParam* shellTextureParam = nullptr;
  ShadeParam* modelViewProjParam = nullptr;
  ShadeParam* modelViewInverseParam = nullptr;
  ShadeParam* lightParam = nullptr;
  ShadeParam* shadowParam = nullptr;
  ShadeParam* shellNumParam = nullptr;
  ShadeParam* offsetParam = nullptr;
  bool dynamic = true;
  FurGeometry geometry;  // the per-frame vertex data of the skin and the shells
};

// Shows a blocking notice (caption, text); null shows nothing but the
// message on standard error.
using ErrorNotice = void (*)(const char* caption, const char* text);

// Builds everything of the object but its mesh and dynamic flag: the shell
// set from the deliverable's preset, fin edges when it has fins, the shading
// programs (a failure there shows its notice and start-up goes on), the hair
// dynamics and the shell heights. Returns the failure reading a texture,
// which ends the program.
std::optional<Failure> assembleFurObject(FurObject& object, const Deliverable& deliverable,
                                         ErrorNotice notice = nullptr);

// Compiles and loads the two programs and looks up their parameters; true
// when everything was obtained. On a failure it shows the notice and stops,
// leaving the handles not reached null.
bool initCgPrograms(FurObject& object, ErrorNotice notice = nullptr);

// One frame of the object: a hair step when dynamic, then the skin, the
// shells 1 to shellCount - 1 and, with fins, the fin pass.
void drawFur(FurObject& object);
// How the geometry of one shell is sent: the viewer's drawShellGeometry, or
// the benchmark's immediate-mode path.
using ShellGeometryDraw = void (*)(FurObject& object);
// The shells first to end - 1, each sent by drawGeometry.
void drawShells(int first, FurObject& object, int end, ShellGeometryDraw drawGeometry);
// The programmed part of the frame, shared by the viewer and the benchmark:
// with both programs present, the shells 1 to shellCount - 1 drawn by
// drawGeometry, then the fins when the preset has them. Either way both
// profiles are disabled afterwards, so the next fixed-function drawing runs
// without the programs.
void drawShellAndFinPasses(FurObject& object, ShellGeometryDraw drawGeometry);
// The fixed-function state of the skin pass: no blending or lighting, the
// skin texture bound (texturing off without one).
void beginSkinPass(const FurObject& object);
// The skin texture's name, 0 when the preset has none.
uint32_t skinTextureName(const ShellSet& shells);
void drawSkin(FurObject& object);
void drawShellGeometry(FurObject& object);
void drawFins(FurObject& object);
void drawFinGeometry(const FurMesh& mesh);
