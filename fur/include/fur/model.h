// A model read from a file, ready to grow fur on: every format the library
// reads (Wavefront OBJ with its materials, and glTF/GLB, FBX, COLLADA, X,
// PLY, STL, 3DS and the others the import layer takes), with its materials,
// pictures, skeleton and clips. A value: copying it shares the read data.
// Public: the standard library only.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "fur/failure.h"
#include "fur/math.h"

namespace fur {

struct ModelData;  // the library's own; opaque here

struct Model {
  std::shared_ptr<const ModelData> data;
};

struct ModelInfo {
  std::string name;                     // the file it was read from
  size_t vertices = 0;
  size_t triangles = 0;
  std::vector<std::string> materials;   // in the model's order
  std::vector<std::string> clips;       // its animation clips, by name
  std::vector<double> clipSeconds;      // each clip's length
  Vec3 centre;                          // of its bounding box, as read
  float radius = 0.0f;                  // half its bounding box's diagonal
};

struct ModelReadOptions {
  // Put before every warning and refusal, as "PROGRAM: ".
  std::string program = "fur";
};

// Reads a model file. Warnings (a missing material library, an unknown
// statement) come with the model; the failure names the file and the
// problem: "PROGRAM: FILE: ...".
Result<Model> readModel(const std::string& path, const ModelReadOptions& options = {});

ModelInfo modelInfo(const Model& model);

}  // namespace fur
