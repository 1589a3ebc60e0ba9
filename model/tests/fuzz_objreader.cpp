// Fuzz target for the OBJ and MTL reader. The input is an OBJ text, and after
// the first line "#MTL" the text of the library "m.mtl" in the same folder.
// Each input is read, centred and given facet normals; whatever the bytes,
// reading must fail cleanly or give a model whose indices, counts and
// geometry hold together.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/vec3.h"
#include "model/objmodel.h"
#include "testsupport/temp_folder.h"

namespace {
// One folder for every input, removed when the fuzzer exits.
const TempFolder& folder() {
  static const TempFolder made("fuzz-objreader");
  return made;
}

void check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "fuzz_objreader: %s\n", what);
    std::abort();
  }
}

bool inRange(int32_t index, uint32_t count) { return index >= 1 && static_cast<uint32_t>(index) <= count; }

void checkModel(ObjModel& model) {
  check(model.vertices.size() == model.vertexCount + size_t{1}, "vertex array size");
  check(model.triangles.size() == model.triangleCount, "triangle array size");
  check(model.normals.size() == (model.normalCount ? model.normalCount + size_t{1} : 0), "normal array size");
  check(model.texCoords.size() == (model.texCoordCount ? model.texCoordCount + size_t{1} : 0), "texcoord size");
  check(model.materials.size() == model.materialCount, "material count");
  for (const ObjTriangle& t : model.triangles) {
    for (int k = 0; k < 3; ++k) {
      check(inRange(t.vertexIndices[k], model.vertexCount), "vertex index");
      check(t.normalIndices[k] == 0 || inRange(t.normalIndices[k], model.normalCount), "normal index");
      check(t.texCoordIndices[k] == 0 || inRange(t.texCoordIndices[k], model.texCoordCount), "texcoord index");
    }
  }
  uint32_t groups = 0;
  uint64_t filed = 0;
  const ObjGroup* last = nullptr;
  for (const ObjGroup& g : model.groups) {
    ++groups;
    last = &g;
    check(g.triangleIndices.size() == g.triangleCount, "group list size");
    check(model.materials.empty() ? g.material == 0 : g.material < model.materialCount, "group material");
    for (uint32_t i : g.triangleIndices) check(i < model.triangleCount, "group triangle index");
    filed += g.triangleCount;
  }
  check(groups == model.groupCount && groups >= 1, "group count");
  check(last != nullptr && last->name == "default", "default is last");
  check(filed == model.triangleCount, "every triangle filed once");

  bool finite = true;
  for (uint32_t i = 1; i <= model.vertexCount; ++i) finite = finite && isFinite(model.vertices[i]);
  glmCentreAndScale(model);
  glmTriangleNormals(model);
  check(model.facetNormals.size() == model.triangleCount + size_t{1}, "facet normal array size");
  if (!finite) return;  // positions written as inf or nan stay what they are
  for (uint32_t i = 1; i <= model.vertexCount; ++i) {
    const Vec3& v = model.vertices[i];
    check(std::fabs(v.x) <= 1.001f && std::fabs(v.y) <= 1.001f && std::fabs(v.z) <= 1.001f, "unit cube");
  }
  for (uint32_t i = 1; i <= model.triangleCount; ++i) {
    const float len = length(model.facetNormals[i]);
    check(len == 0.0f || std::fabs(len - 1.0f) < 1e-3f, "unit facet normal");
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // Library names are relative to the folder; climbing out of it could reach
  // devices or large files that have nothing to do with the reader.
  if (input.find("..") != std::string_view::npos) return 0;
  const size_t split = input.find("\n#MTL\n");
  const std::string_view obj = input.substr(0, split);
  const std::string_view mtl = split == std::string_view::npos ? std::string_view() : input.substr(split + 6);

  const std::string objPath = folder().write("model.obj", obj);
  folder().write("m.mtl", mtl);

  ObjReadResult result = glmReadOBJ(objPath);
  if (result.failure) {
    check(!result.model, "failure with a model");
    check(!result.failure->messages.empty() && result.failure->exitStatus == 1, "failure without message");
    // The file does not change while it is read: this message would mean the
    // two passes read it differently.
    for (const Message& m : result.failure->messages) {
      check(m.text.find("changed while it was read") == std::string::npos, "passes disagree");
    }
    return 0;
  }
  check(result.model != nullptr, "neither model nor failure");
  checkModel(*result.model);
  return 0;
}
