// The steps after the lenient read of a user's model: refusing a model
// without triangles, turning a closed model wound inward outward, and the
// program's name before every message of these steps and every warning.
#include "model/usermodel.h"

#include "model/assimpread.h"
#include "model/surface.h"

namespace {

ObjReadOptions lenientOptions(const UserModelOptions& options) {
  ObjReadOptions read;
  read.lenient = true;
  read.progress = options.progress;
  return read;
}

ObjReadResult finish(ObjReadResult read, const UserModelOptions& options) {
  const std::string lead = options.program + ": ";
  for (Message& note : read.notes) note.text.insert(0, lead);
  if (read.failure) return read;
  ObjModel& model = *read.model;
  if (model.triangleCount == 0) {
    read.failure = Failure{{Message{Stream::err, lead + model.path + ": no triangles to grow fur on\n"}}, 1};
    read.model.reset();
    return read;
  }
  const ObjSurface surface = measureSurface(model);
  if (surface.closed && surface.signedVolume < 0.0) {
    reverseWinding(model);
    read.notes.push_back(Message{Stream::err, lead + "warning: " + model.path +
                                                  ": the faces are wound inward (inside out); turned outward so "
                                                  "that the fur grows outside\n"});
  }
  return read;
}

}  // namespace

ObjReadResult readUserModelFile(const std::string& path, const UserModelOptions& options) {
  if (readsThroughAssimp(path)) {
    ObjReadResult read = readAssimpModel(path, options.progress);
    // The library's refusals name the program as furview's own do.
    if (read.failure) {
      for (Message& message : read.failure->messages) message.text.insert(0, options.program + ": ");
    }
    return finish(std::move(read), options);
  }
  return finish(glmReadOBJ(path, lenientOptions(options)), options);
}

ObjReadResult readUserModelText(std::string_view text, const std::string& name, const ObjLibrarySource& libraries,
                                const UserModelOptions& options) {
  return finish(glmReadOBJText(text, name, libraries, lenientOptions(options)), options);
}

bool noMaterialIsFurred(const ObjModel& model) {
  for (const ObjMaterial& material : model.materials) {
    if (material.furred != 0) return false;
  }
  return true;
}
