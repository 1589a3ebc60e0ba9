// furinspect model [--strict] FILE.obj: reads a model as furview reads it
// (or, with --strict, as the four programs do) and prints its counts, its
// groups with their materials and whether their faces grow fur, the bounding
// box before centring and the scale of the centring step.
#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "common/report.h"
#include "model/objmodel.h"
#include "model/usermodel.h"

namespace {
// everyFace: furview's rule when no material carries the fur flag.
void printGroup(const ObjModel& model, const ObjGroup& group, bool everyFace) {
  // Without a material library the viewer furs every face.
  std::string material = "(none)";
  bool furred = true;
  if (group.material < model.materials.size()) {
    material = model.materials[group.material].name;
    furred = everyFace || model.materials[group.material].furred != 0;
  }
  std::printf("group \"%s\": triangles %u, material %s, furred %s\n", group.name.c_str(), group.triangleCount,
              material.c_str(), furred ? "yes" : "no");
}

void printBounds(const ObjModel& model) {
  if (model.vertexCount == 0) {
    std::printf("bounds: none\n");
    return;
  }
  const ObjBounds b = glmBounds(model);
  std::printf("bounds: %g %g %g %g %g %g\n", b.min[0], b.min[1], b.min[2], b.max[0], b.max[1], b.max[2]);
}

int runModelCommand(const std::vector<std::string>& args) {
  bool strict = false;
  std::vector<std::string> files;
  for (const std::string& arg : args) {
    if (arg == "--strict") {
      strict = true;
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 1) return printCommandUsage("model");
  ObjReadResult result = strict ? glmReadOBJ(files[0]) : readUserModelFile(files[0], UserModelOptions{"furinspect", {}});
  printMessages(result.notes);
  if (result.failure) {
    printMessages(result.failure->messages);
    return result.failure->exitStatus;
  }
  ObjModel& model = *result.model;
  const bool everyFace = !strict && noMaterialIsFurred(model);
  std::printf("vertices: %u\n", model.vertexCount);
  std::printf("normals: %u\n", model.normalCount);
  std::printf("texcoords: %u\n", model.texCoordCount);
  std::printf("triangles: %u\n", model.triangleCount);
  std::printf("groups: %u\n", model.groupCount);
  std::printf("materials: %u\n", model.materialCount);
  for (const ObjGroup& group : model.groups) printGroup(model, group, everyFace);
  printBounds(model);
  std::printf("scale: %g\n", glmCentreAndScale(model));
  std::fflush(stdout);
  return 0;
}

const bool registered = registerInspectCommand("model", "[--strict] FILE.obj", runModelCommand);
}  // namespace
