// Reading the user's model for furview (model/usermodel.h): lenient, a
// model without triangles refused, one wound inward turned outward; the
// warnings on standard error, and the reading progress printed there once
// the read has taken longer than a second.
#pragma once

#include <string>

#include "model/usermodel.h"

// How long a read runs before its progress is shown.
inline constexpr double kShowReadProgressAfterSeconds = 1.0;

// Reads the model; the warnings are printed here, a failure is returned
// with its message and status for the caller to end with.
ObjReadResult readUserModel(const std::string& path);
