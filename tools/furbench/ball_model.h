// The scale case's model: a finely divided ball written as OBJ with one
// furred material, so every face grows fur.
#pragma once

#include <string>

struct BallModel {
  std::string objPath;
  int triangles = 0;
};

// Writes ball.obj and ball.mtl into the directory (which must exist): a
// latitude-longitude sphere of `slices` x `stacks`, 2 x slices x (stacks - 1)
// triangles, counter-clockwise seen from outside.
BallModel writeFurBall(const std::string& directory, int slices, int stacks);
