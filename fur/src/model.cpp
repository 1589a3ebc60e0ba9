// Reading a model for the library's callers: the lenient reader of users'
// own models (every format), kept as read so that each scene places its own.
#include <algorithm>
#include <cmath>

#include "animation/animation.h"
#include "fur/model.h"
#include "fur/src/state.h"
#include "model/usermodel.h"

namespace fur {

// The reader's notes become warnings even when the read fails.
Result<Model> readModel(const std::string& path, const ModelReadOptions& options) {
  UserModelOptions userOptions;
  userOptions.program = options.program;
  ObjReadResult read = readUserModelFile(path, userOptions);
  Result<Model> result;
  result.warnings = std::move(read.notes);
  if (read.failure || read.model == nullptr) {
    // When the reader gives no failure of its own, the message names the program and the path.
    result.failure = read.failure.value_or(Failure{{Message{Stream::err, options.program + ": " + path + ": could not be read\n"}}});
    return result;
  }
  // The read model sits behind a shared pointer, so each scene made from it holds the same data.
  auto data = std::make_shared<ModelData>();
  data->model = std::move(*read.model);
  result.value = Model{std::move(data)};
  return result;
}

ModelInfo modelInfo(const Model& model) {
  ModelInfo info;
  // A model with no data gives a default ModelInfo.
  if (model.data == nullptr) return info;
  const ObjModel& read = model.data->model;
  info.name = read.path;
  info.vertices = read.vertexCount;
  info.triangles = read.triangleCount;
  for (const ObjMaterial& material : read.materials) info.materials.push_back(material.name);
  if (read.animation != nullptr) {
    for (const AnimationClip& clip : read.animation->clips) {
      info.clips.push_back(clip.name);
      info.clipSeconds.push_back(clip.durationSeconds);
    }
  }
  if (read.vertexCount > 0) {
    // Vertices are numbered from 1 to vertexCount inclusive, so the box starts at vertex 1.
    Vec3 low = read.vertices[1], high = read.vertices[1];
    for (uint32_t i = 1; i <= read.vertexCount; ++i) {
      const Vec3 p = read.vertices[i];
      low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
      high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    // The centre is the middle of the bounding box and the radius is half its diagonal; low (-1,
    // 0, 0) and high (1, 2, 0) give centre (0, 1, 0) and radius ≈ 1.414.
    info.centre = (low + high) * 0.5f;
    info.radius = length(high - low) * 0.5f;
  }
  return info;
}

}  // namespace fur
