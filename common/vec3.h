// The vectors and the matrix as the rest of the tree names them: the
// library's one family (fur/math.h), brought into the project's own
// namespace.
#pragma once

#include "fur/math.h"

using fur::Mat4;
using fur::Vec3;
using fur::Vec3d;
using fur::cross;
using fur::dot;
using fur::isFinite;
using fur::length;
using fur::scaleEach;
using fur::transformDirection;
using fur::transformPoint;
using fur::zeroMatrix;
