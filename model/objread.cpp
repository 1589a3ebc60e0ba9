// glmReadOBJ: opens the model, runs the counting pass, allocates every array
// once at its exact size, rewinds and runs the storing pass. Also the group
// lookup both passes use and the failure messages they share.
#include <cstdio>
#include <memory>

#include "model/objmodel.h"
#include "model/objreader.h"

namespace {
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;
}  // namespace

Failure objFailure(const std::string& text, Stream stream) {
  return Failure{{Message{stream, text}}, 1};
}

Failure overlongTokenFailure(const char* reader, const std::string& path) {
  return objFailure(std::string(reader) + " failed: token longer than 127 characters in \"" + path + "\".\n");
}

Failure readErrorFailure(const std::string& path) {
  return objFailure("glmReadOBJ() failed: can't read data file \"" + path + "\".\n");
}

Failure changedWhileReadFailure(const std::string& path) {
  return objFailure("glmReadOBJ() failed: \"" + path + "\" changed while it was read.\n");
}

ObjGroup& glmAddGroup(ObjModel& model, const std::string& name) {
  ObjGroup group;
  group.name = name;
  model.groups.push_front(std::move(group));
  ++model.groupCount;
  return model.groups.front();
}

ObjGroup* glmGroupByName(ObjModel& model, const std::string& name) {
  for (ObjGroup& group : model.groups) {
    if (group.name == name) return &group;
  }
  return nullptr;
}

ObjReadResult glmReadOBJ(const std::string& path) {
  ObjReadResult result;
  FileHandle file(std::fopen(path.c_str(), "r"));
  if (!file) {
    result.failure = objFailure("glmReadOBJ() failed: can't open data file \"" + path + "\".\n");
    return result;
  }
  auto model = std::make_unique<ObjModel>();
  model->path = path;

  if (auto failure = glmFirstPass(*model, file.get())) {
    result.failure = std::move(failure);
    return result;
  }
  // A path that opens but cannot be read (a directory, an I/O error) is not
  // an empty model.
  if (std::ferror(file.get())) {
    result.failure = readErrorFailure(path);
    return result;
  }

  // Every array gets its final size here; the storing pass never grows one.
  model->vertices.assign(model->vertexCount + size_t{1}, Vec3{});
  model->triangles.assign(model->triangleCount, ObjTriangle{});
  if (model->normalCount != 0) model->normals.assign(model->normalCount + size_t{1}, Vec3{});
  if (model->texCoordCount != 0) {
    model->texCoords.assign(model->texCoordCount + size_t{1}, std::array<float, 2>{0.0f, 0.0f});
  }

  std::rewind(file.get());
  if (auto failure = glmDataPass(*model, file.get(), result.notes)) {
    result.failure = std::move(failure);
    return result;
  }
  if (std::ferror(file.get())) {
    result.failure = readErrorFailure(path);
    return result;
  }
  result.model = std::move(model);
  return result;
}
