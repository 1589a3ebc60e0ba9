// Fur rendering: one furred model (fur mesh, hair dynamics, shell set, shell
// height table and its pair of shading programs with their parameter
// handles), its assembly and the skin, shell and fin passes drawn every
// frame. The object owns what its assembly makes (dynamics, shell set with
// its textures, the programs record with its shading context, the vertex
// buffer, the per-shell face index); the mesh belongs to the scene.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/report.h"
#include "furmesh/furmesh.h"
#include "render/furgeometry.h"
#include "render/furprograms.h"
#include "render/shading.h"
#include "render/shellvisibility.h"
#include "shells/shellset.h"

struct FurObject {
  std::unique_ptr<HairDynamics> hairDynamics;
  FurMesh* furMesh = nullptr;
  OwnedShellSet shellSet;
  std::vector<float> shellHeights;
  std::string vertexProgramPath;  // the shader sources, below the runtime root
  std::string fragmentProgramPath;
  // Replaced only by a whole new record; empty when none could be made,
  // and then programsFailure says why (the skin is drawn alone).
  FurPrograms programs;
  std::optional<Failure> programsFailure;
  bool dynamic = true;
  // Every stride-th shell is drawn, down from the outermost (furview's
  // shells by screen size); the programs draw every one.
  int shellStride = 1;
  // The programs are (to be) made for furview's meshes (groomed, or with a
  // shell surface of their own): they thin the strands by the groom's
  // density and lay the shell texture in patches over a shell surface.
  bool groomShading = false;
  FurGeometry geometry;  // the per-frame vertex data of the skin and the shells
  // The mesh's pictures as textures, made when the skin first draws them
  // (again when the mesh brings other pictures).
  std::vector<std::shared_ptr<const TgaImage>> pictureSources;
  std::vector<GlTexture> pictureTextures;
  ShellFaceIndex shellIndex;  // per shell the shell faces that can show a strand there
  ShellVisibility visibility;  // this frame's clusters the skin leaves visible

  FurObject() = default;
  FurObject(const FurObject&) = delete;
  FurObject& operator=(const FurObject&) = delete;
};

// Shows a blocking notice (caption, text); null shows nothing but the
// message on standard error.
using ErrorNotice = void (*)(const char* caption, const char* text);

// Builds everything of the object but its mesh and dynamic flag: the shell
// set from the preset, fin edges when it has fins, the shading programs (a
// failure there shows its notice and the assembly goes on), the hair
// dynamics and the shell heights. The preset's files (skin, shaders) and the
// named textures are read below root. Returns the failure reading a
// texture, which ends the programs. Anything the object held before is
// released first, so a fur object can be assembled again. Without
// buildShellLists the shell face lists are left to the caller (who is about
// to give the shells a surface of their own). The strands draw from random,
// or from the process's shared sequence when it is null.
std::optional<Failure> assembleFurObject(FurObject& object, const FurPreset& preset, ErrorNotice notice = nullptr,
                                         const std::string& root = {}, bool buildShellLists = true,
                                         RandomSource* random = nullptr);

// Makes the programs of the object's shader files (a static object's vertex
// program is shader/furv.cg) and swaps them in; true when that worked. On a
// failure it shows the notice with the failure's text, records it in
// programsFailure and leaves the programs the object had.
bool initCgPrograms(FurObject& object, ErrorNotice notice = nullptr);

// Why the object's programs could not be made (the failure's text without
// its last newline); "" when they were.
std::string programsProblem(const FurObject& object);

// The parts of a frame, in order, as the benchmark's phase clock sees them.
enum class FramePhase { clearGround, motionNormals, hairStep, submission, skin, shells, overlay, swap, count };

// Called at the end of each part of a frame; empty by default.
struct PhaseMarks {
  void (*mark)(void* context, FramePhase phase) = nullptr;
  void* context = nullptr;
  void operator()(FramePhase phase) const {
    if (mark != nullptr) mark(context, phase);
  }
};

// How the fur passes send their geometry. The viewer streams this frame's
// records (prepare fills and uploads them) and draws on each shell the faces
// that can show there; the benchmark passes its immediate-mode path, records
// uploaded once (its raster floor), or every face on every shell.
using FurGeometryDraw = void (*)(FurObject& object);
using FurShellDraw = void (*)(FurObject& object, int shell);
struct FurGeometrySender {
  FurGeometryDraw prepare = nullptr;  // once per frame before the skin; may be null
  FurGeometryDraw skin = nullptr;
  FurShellDraw shell = nullptr;       // one shell
  FurGeometryDraw afterSkin = nullptr;  // between the skin and the shells; may be null
};
extern const FurGeometrySender kStreamedGeometry;

// The object's part of the update step: one hair step when it is dynamic.
void stepFur(FurObject& object);

// The object's fur for one frame: the geometry prepared, the skin pass, the
// shells 1 to shellCount - 1 and, with fins, the fin pass; both profiles are
// disabled afterwards. The hair step is not part of it (stepFur).
void drawFur(FurObject& object, const FurGeometrySender& geometry = kStreamedGeometry, const PhaseMarks& marks = {});

// The shells first to end - 1, each sent by drawGeometry.
void drawShells(int first, FurObject& object, int end, FurShellDraw drawGeometry);
// The fixed-function state of the skin pass: no blending or lighting, the
// skin texture bound (texturing off without one).
void beginSkinPass(const FurObject& object);
// The skin texture's name, 0 when the preset has none.
uint32_t skinTextureName(const ShellSet& shells);
// Fills this frame's records from the mesh and uploads them.
void prepareStreamedGeometry(FurObject& object);
void drawSkin(FurObject& object);
// Tests which clusters of shell faces the skin hides on this frame
// (drawShellGeometry leaves them out).
void findHiddenShellFaces(FurObject& object);
// One shell's faces: those that can show a strand on it.
void drawShellGeometry(FurObject& object, int shell);
// Every shell face, whatever the shell shows (the method the lists replace).
void drawEveryShellFace(FurObject& object, int shell);
// Starts building the shell face index from the object's mesh and shell
// set; assembly calls it after the shell set, and the shell pass uploads
// and uses the lists as soon as they are there.
void buildShellCulling(FurObject& object);
void drawFins(FurObject& object);
void drawFinGeometry(const FurMesh& mesh);
