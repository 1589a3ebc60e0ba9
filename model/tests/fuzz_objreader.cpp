// Fuzz target for the OBJ and MTL reader. The input is an OBJ text, and after
// the first line "#MTL" the text of the library "m.mtl"; both are read from
// memory. Each input is read strictly and leniently, centred and given facet
// normals; whatever the bytes, reading must fail cleanly or give a model whose
// indices, counts and geometry hold together, progress must only grow and end
// at 1, and lenient reading must accept whatever strict reading accepts, with
// the same faces under the same group names (split by material). Read as a
// user's model, it is refused or has triangles, and a closed one is never
// left wound inward.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/vec3.h"
#include "model/objmodel.h"
#include "model/surface.h"
#include "model/usermodel.h"

namespace {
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

  // Numbers that are not finite are refused while reading.
  for (uint32_t i = 1; i <= model.vertexCount; ++i) check(isFinite(model.vertices[i]), "finite position");
  for (uint32_t i = 1; i <= model.normalCount; ++i) check(isFinite(model.normals[i]), "finite normal");
  for (uint32_t i = 1; i <= model.texCoordCount; ++i) {
    check(std::isfinite(model.texCoords[i][0]) && std::isfinite(model.texCoords[i][1]), "finite texcoord");
  }
  glmCentreAndScale(model);
  glmTriangleNormals(model);
  check(model.facetNormals.size() == model.triangleCount + size_t{1}, "facet normal array size");
  for (uint32_t i = 1; i <= model.vertexCount; ++i) {
    const Vec3& v = model.vertices[i];
    check(std::fabs(v.x) <= 1.001f && std::fabs(v.y) <= 1.001f && std::fabs(v.z) <= 1.001f, "unit cube");
  }
  for (uint32_t i = 1; i <= model.triangleCount; ++i) {
    const float len = length(model.facetNormals[i]);
    check(len == 0.0f || std::fabs(len - 1.0f) < 1e-3f, "unit facet normal");
  }
}

void checkFailure(const Failure& failure) {
  check(!failure.messages.empty() && failure.exitStatus == 1, "failure without message");
  // The text does not change while it is read: this message would mean the
  // two passes read it differently.
  for (const Message& m : failure.messages) {
    check(m.text.find("changed while it was read") == std::string::npos, "passes disagree");
  }
}

// Reports only grow, pass 1 before pass 2, and a read that succeeds ends at 1.
struct ProgressCheck {
  ObjReadProgress last;
  int reports = 0;
  void operator()(const ObjReadProgress& p) {
    check(p.passFraction >= 0.0 && p.passFraction <= 1.0, "progress within 0..1");
    if (reports > 0) {
      check(p.pass >= last.pass && p.fraction >= last.fraction, "progress grows");
      check(p.pass != last.pass || p.passFraction >= last.passFraction, "pass progress grows");
    }
    last = p;
    ++reports;
  }
};

struct Read {
  ObjReadResult result;
  ProgressCheck progress;
};

Read read(std::string_view obj, std::string_view mtl, bool lenient) {
  Read r;
  ObjReadOptions options;
  options.lenient = lenient;
  options.progress = [&r](const ObjReadProgress& p) { r.progress(p); };
  auto libraries = [mtl](const std::string& name) -> std::optional<std::string> {
    if (name != "m.mtl") return std::nullopt;
    return std::string(mtl);
  };
  r.result = glmReadOBJText(obj, "objects/model.obj", libraries, options);
  return r;
}

void checkRead(Read& r) {
  if (r.result.failure) {
    check(!r.result.model, "failure with a model");
    checkFailure(*r.result.failure);
    return;
  }
  check(r.result.model != nullptr, "neither model nor failure");
  check(r.progress.reports >= 4 && r.progress.last.pass == 2 && r.progress.last.fraction == 1.0, "progress ends at 1");
  checkModel(*r.result.model);
}

// Every triangle under the same group name, and each name's triangles in the
// same order once the groups of one name are merged.
bool sameGroupNames(const ObjModel& strict, const ObjModel& lenient) {
  std::map<std::string, std::vector<uint32_t>> a;
  std::map<std::string, std::vector<uint32_t>> b;
  for (const ObjGroup& group : strict.groups) {
    a[group.name].insert(a[group.name].end(), group.triangleIndices.begin(), group.triangleIndices.end());
  }
  for (const ObjGroup& group : lenient.groups) {
    b[group.name].insert(b[group.name].end(), group.triangleIndices.begin(), group.triangleIndices.end());
  }
  for (auto& [name, triangles] : b) std::sort(triangles.begin(), triangles.end());
  return a == b;
}

void checkUserRead(std::string_view obj, std::string_view mtl) {
  auto libraries = [mtl](const std::string& name) -> std::optional<std::string> {
    if (name != "m.mtl") return std::nullopt;
    return std::string(mtl);
  };
  ObjReadResult r = readUserModelText(obj, "objects/model.obj", libraries);
  if (r.failure) {
    check(!r.model, "refusal with a model");
    checkFailure(*r.failure);
    return;
  }
  check(r.model != nullptr && r.model->triangleCount > 0, "a user's model without triangles");
  const ObjSurface surface = measureSurface(*r.model);
  check(!surface.closed || surface.signedVolume >= 0.0, "closed and wound inward");
  checkModel(*r.model);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find("\n#MTL\n");
  const std::string_view obj = input.substr(0, split);
  const std::string_view mtl = split == std::string_view::npos ? std::string_view() : input.substr(split + 6);

  Read strict = read(obj, mtl, false);
  Read lenient = read(obj, mtl, true);
  // Lenient reading changes nothing in a model strict reading accepts.
  if (!strict.result.failure) {
    check(!lenient.result.failure, "lenient refuses what strict accepts");
    const ObjModel& a = *strict.result.model;
    const ObjModel& b = *lenient.result.model;
    check(a.vertexCount == b.vertexCount && a.normalCount == b.normalCount && a.texCoordCount == b.texCoordCount &&
              a.triangleCount == b.triangleCount && a.groupCount <= b.groupCount &&
              a.materialCount == b.materialCount && sameGroupNames(a, b),
          "lenient reads differently");
  }
  checkRead(strict);
  checkRead(lenient);
  checkUserRead(obj, mtl);
  return 0;
}
