// A user's own model read as furview grows fur on it: the lenient read, a
// model without triangles refused (nothing could show), and a closed model
// wound inward turned outward (its fur would grow inside it). furview and
// furinspect read models this way.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "model/objmodel.h"

struct UserModelOptions {
  // Put before every warning and the refusal, as "PROGRAM: "; the reader's
  // own failures keep their text.
  std::string program = "furview";
  std::function<void(const ObjReadProgress&)> progress;
};

// Files other than .obj are read through model/assimpread.h, whose
// failures get the "PROGRAM: " lead too. The read's outcome: the reader's failure, or "PROGRAM: FILE: no triangles
// to grow fur on" (status 1) for a model without a face, or the model with
// its warnings on the error stream, "PROGRAM: warning: ...".
ObjReadResult readUserModelFile(const std::string& path, const UserModelOptions& options = {});
ObjReadResult readUserModelText(std::string_view text, const std::string& name, const ObjLibrarySource& libraries,
                                const UserModelOptions& options = {});

// Whether no material of the model carries the fur flag (then every face
// grows fur).
bool noMaterialIsFurred(const ObjModel& model);
