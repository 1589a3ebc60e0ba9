// Model import: the Wavefront OBJ model with its MTL materials as read, and
// the operations that read it (two passes over the text of a file or over text
// given in memory), centre and scale it into the unit cube and give its triangles facet
// normals. No OpenGL here: the reader is plain parsing, testable without a
// window, and it prints nothing: progress goes to an optional callback.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <forward_list>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/report.h"
#include "common/vec3.h"
#include "image/tgaimage.h"

struct AnimatedRig;

struct ObjTriangle {
  int32_t vertexIndices[3] = {0, 0, 0};    // 1-based into ObjModel::vertices
  int32_t normalIndices[3] = {0, 0, 0};    // 1-based; 0 when the face form has no normals
  int32_t texCoordIndices[3] = {0, 0, 0};  // 1-based; 0 when the face form has no texture coordinates
  int32_t facetNormalIndex = 0;            // 1-based into facetNormals, set by glmTriangleNormals
};

// A group of faces. Strict reading keeps one group per name; lenient
// reading one per name and material (names then repeat).
struct ObjGroup {
  std::string name;                       // "default", or the text after "g" with its leading blank(s)
  uint32_t triangleCount = 0;
  std::vector<uint32_t> triangleIndices;  // 0-based into ObjModel::triangles, in file order
  uint32_t material = 0;                  // 0-based into ObjModel::materials
};

struct ObjMaterial {
  std::string name;
  float diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
  float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
  float specular[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  float shininess = 65.0f;  // 0..128 scale
  int32_t furred = 0;       // 1 when the material carries fur (MTL statement starting with F)
  std::string texture;      // the file of its map_Kd statement as written; read, never drawn
};

// Which way the model stands, where its file says so: up, and the way its
// front faces, as unit directions in the model's own space.
struct ModelAxes {
  Vec3 up{0.0f, 1.0f, 0.0f};
  Vec3 front{0.0f, 0.0f, 1.0f};
};

struct ObjModel {
  std::string path;
  std::optional<std::string> materialLibrary;  // name from the last library statement
  uint32_t vertexCount = 0;
  std::vector<Vec3> vertices;  // vertexCount + 1 elements, element 0 unused
  uint32_t normalCount = 0;
  std::vector<Vec3> normals;  // normalCount + 1 elements (empty when normalCount is 0)
  uint32_t texCoordCount = 0;
  std::vector<std::array<float, 2>> texCoords;  // texCoordCount + 1 (empty when 0)
  uint32_t facetNormalCount = 0;
  std::vector<Vec3> facetNormals;  // triangleCount + 1 after glmTriangleNormals
  uint32_t triangleCount = 0;
  std::vector<ObjTriangle> triangles;  // exactly triangleCount, 0-based
  uint32_t materialCount = 0;
  std::vector<ObjMaterial> materials;  // "default" first; empty without a library
  uint32_t groupCount = 0;
  // Newest name first, "default" last; lenient reading puts the groups a
  // material change adds right after the name's earlier ones.
  std::forward_list<ObjGroup> groups;
  // What moves the vertices of a model read with clips (bones, node keys,
  // morph targets; vertices numbered as here, less one); empty for a still
  // model.
  std::shared_ptr<const AnimatedRig> animation;
  // Each triangle's colour (0-based, RGBA): its material's base colour
  // times its texture at the triangle's middle, for models whose materials
  // have a texture; empty: the materials' colours stand.
  std::vector<std::array<float, 4>> triangleColours;
  // Each material's base-colour picture (0-based like materials), drawn on
  // the skin over the model's own texture coordinates; null where a
  // material has none or it could not be read. Empty for OBJ models.
  std::vector<std::shared_ptr<const TgaImage>> materialPictures;
  // The file's own up and front (glTF, COLLADA, 3DS, FBX); empty where the
  // format does not say (OBJ, STL, PLY, X, ...).
  std::optional<ModelAxes> axes;
};

// The outcome of reading a model: the model, or the failure that ends the
// program (messages with their streams and the exit status). Notes are
// messages printed while reading went on (an unknown material; in lenient
// mode also the warnings, on the error stream).
struct ObjReadResult {
  std::unique_ptr<ObjModel> model;
  std::optional<Failure> failure;
  std::vector<Message> notes;
};

// How far reading has come. The counting pass is pass 1, the storing pass
// pass 2; passFraction runs from 0 to 1 within each pass and fraction from 0
// to 1 over the whole read (pass 1 is its first half). Both only grow.
struct ObjReadProgress {
  int pass = 1;
  double passFraction = 0.0;
  double fraction = 0.0;
};

struct ObjReadOptions {
  // Lenient reading, for users' own models: a material library that cannot
  // be opened or read, and a "v" statement of an unknown kind (such as "vp"),
  // become warnings in the notes and reading goes on (the material table
  // stays as it was; the statement is skipped). Each unknown material is
  // noted once; materials in use whose texture (map_Kd) is not drawn are
  // noted once per read. Faces take the material they are written under: a
  // material change inside a group starts a group of the same name for the
  // faces that follow (strict reading gives a group its last material). The
  // notes are warnings on the error stream that name the file, not the
  // reader's functions, and start with "warning: ". Everything else is as
  // strict as without it.
  bool lenient = false;
  // Called at the start and end of each pass and whenever a pass has come
  // about 1% further; called from the reading thread, inside the read.
  std::function<void(const ObjReadProgress&)> progress = {};
};

// Gives the text of a material library when the model is read from memory:
// name as the model's library statement writes it; no value when there is
// no such library (read as a library that cannot be opened).
using ObjLibrarySource = std::function<std::optional<std::string>(const std::string& name)>;

// Reads the OBJ file at path and the material library it names. On failure
// the result has no model. Besides unopenable files and unknown "v" keywords,
// a file is rejected when a token is longer than 127 characters, a face index
// is 0 or outside the elements the file defines (negative indices count back
// from the elements read before the face: -1 is the last one), or a number of
// a position, normal or texture coordinate is not finite (inf, nan, or beyond
// the float range).
ObjReadResult glmReadOBJ(const std::string& path);
ObjReadResult glmReadOBJ(const std::string& path, const ObjReadOptions& options);

// Reads an OBJ model from text with the same rules and messages as from a
// file; name stands for the file in messages and is the model's path (its
// folder prefixes library names in messages). Libraries come from libraries,
// which may be empty (then every library is missing).
ObjReadResult glmReadOBJText(std::string_view text, const std::string& name, const ObjLibrarySource& libraries,
                             const ObjReadOptions& options = {});

// First group in list order whose name equals name exactly, or null.
ObjGroup* glmGroupByName(ObjModel& model, const std::string& name);

// Index of the first material named name; 0 (with a note) when there is none.
uint32_t glmFindMaterial(const ObjModel& model, const std::string& name, std::vector<Message>& notes);

// Axis-aligned box around vertices 1..vertexCount, in double so that the
// centring sums cannot overflow.
struct ObjBounds {
  double min[3];
  double max[3];
};

// The box of the model's positions; the model must hold at least one.
ObjBounds glmBounds(const ObjModel& model);

// Where glmCentreAndScale puts a box: its centre (as float) goes to the
// origin, then everything is multiplied by scale (double: see below);
// reportedScale is what glmCentreAndScale returns.
struct ObjPlacement {
  float centre[3] = {0.0f, 0.0f, 0.0f};
  double scale = 1.0;
  float reportedScale = 1.0f;
};
ObjPlacement glmUnitPlacement(const ObjBounds& bounds);
// A position moved as glmCentreAndScale moves the model's.
Vec3 glmPlace(const ObjPlacement& placement, Vec3 position);

// Moves the bounding-box centre to the origin and scales by 2 / the largest
// bound sum; returns the scale. A model without positions is left alone
// (scale 1); a model whose bound sums are all 0 is only centred (scale 1); a
// box so small that the scale overflows a float is still scaled into [-1, 1]
// and FLT_MAX is returned.
float glmCentreAndScale(ObjModel& model);

// Unit facet normal per triangle (triangle i -> facet normal i + 1). A
// triangle of zero area gets (0, 0, 0) rather than a non-finite normal.
void glmTriangleNormals(ObjModel& model);
