// furview's model read: a user's model as model/usermodel.h reads it, with
// its warnings on stderr and its progress as a start-up step.
#include "furview/modelload.h"

#include <cmath>

#include "furview/messages.h"
#include "furview/startprogress.h"

ObjReadResult readUserModel(const std::string& path, StartProgress* progress) {
  UserModelOptions options;
  options.program = "furview";
  if (progress != nullptr) {
    progress->begin("reading " + path, 100, true);
    options.progress = [progress](const ObjReadProgress& read) {
      progress->advance(std::lround(read.fraction * 100.0));
    };
  }
  ObjReadResult read = readUserModelFile(path, options);
  if (progress != nullptr) progress->end();
  printFurviewMessages(read.notes);
  return read;
}
