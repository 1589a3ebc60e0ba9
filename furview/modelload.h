// Reading the user's model for furview (model/usermodel.h): lenient, a
// model without triangles refused, one wound inward turned outward; the
// warnings on standard error, and the reading's progress told to the
// start-up's progress lines (furview/startprogress.h).
#pragma once

#include <string>

#include "model/usermodel.h"

class StartProgress;

// Reads the model; the warnings are printed here, a failure is returned
// with its message and status for the caller to end with. progress, when
// given, shows the read as its step.
ObjReadResult readUserModel(const std::string& path, StartProgress* progress = nullptr);
