// Vec3 as the rest of the tree names it: the library's one vector type
// (fur/math.h), brought into the project's own namespace.
#pragma once

#include "fur/math.h"

using fur::Vec3;
using fur::cross;
using fur::dot;
using fur::isFinite;
using fur::length;
