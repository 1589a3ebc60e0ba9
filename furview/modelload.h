// Reading the user's model for furview: lenient (a missing material library
// or texture is a warning on standard error), with the reading progress
// printed on standard error once the read has taken longer than a second.
#pragma once

#include <string>

#include "model/objmodel.h"

// How long a read runs before its progress is shown.
inline constexpr double kShowReadProgressAfterSeconds = 1.0;

// Reads the model; the warnings are printed here, a failure is returned
// with the reader's message and status for the caller to end with.
ObjReadResult readUserModel(const std::string& path);

// Whether no material of the model carries the fur flag (then every face
// grows fur).
bool noMaterialIsFurred(const ObjModel& model);
