// furinspect model FILE.obj: reads a model with the viewer's reader and prints
// its counts, its groups with their materials, the bounding box before
// centring and the scale of the centring step.
#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "common/report.h"
#include "model/objmodel.h"

namespace {
void printGroup(const ObjModel& model, const ObjGroup& group) {
  // Without a material library the viewer furs every face.
  std::string material = "(none)";
  bool furred = true;
  if (group.material < model.materials.size()) {
    material = model.materials[group.material].name;
    furred = model.materials[group.material].furred != 0;
  }
  std::printf("group \"%s\": triangles %u, material %s, furred %s\n", group.name.c_str(), group.triangleCount,
              material.c_str(), furred ? "yes" : "no");
}

void printBounds(const ObjModel& model) {
  if (model.vertexCount == 0) {
    std::printf("bounds: none\n");
    return;
  }
  Vec3 lo = model.vertices[1];
  Vec3 hi = lo;
  for (uint32_t i = 1; i <= model.vertexCount; ++i) {
    const Vec3& v = model.vertices[i];
    if (v.x < lo.x) lo.x = v.x;
    if (v.y < lo.y) lo.y = v.y;
    if (v.z < lo.z) lo.z = v.z;
    if (v.x > hi.x) hi.x = v.x;
    if (v.y > hi.y) hi.y = v.y;
    if (v.z > hi.z) hi.z = v.z;
  }
  std::printf("bounds: %g %g %g %g %g %g\n", lo.x, lo.y, lo.z, hi.x, hi.y, hi.z);
}

int runModelCommand(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: furinspect model FILE.obj\n");
    return 2;
  }
  ObjReadResult result = glmReadOBJ(args[0]);
  printMessages(result.notes);
  if (result.failure) {
    printMessages(result.failure->messages);
    return result.failure->exitStatus;
  }
  ObjModel& model = *result.model;
  std::printf("vertices: %u\n", model.vertexCount);
  std::printf("normals: %u\n", model.normalCount);
  std::printf("texcoords: %u\n", model.texCoordCount);
  std::printf("triangles: %u\n", model.triangleCount);
  std::printf("groups: %u\n", model.groupCount);
  std::printf("materials: %u\n", model.materialCount);
  for (const ObjGroup& group : model.groups) printGroup(model, group);
  printBounds(model);
  std::printf("scale: %g\n", glmCentreAndScale(model));
  std::fflush(stdout);
  return 0;
}

const bool registered = registerInspectCommand("model", "FILE.obj", runModelCommand);
}  // namespace
