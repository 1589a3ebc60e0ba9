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

// Writes legged.obj and ball.mtl into the directory: a 256 x 128 ball with
// six thin legs (tubes of 0.06 times its radius, as long as the radius,
// leaning down around the equator, open at the root inside the ball, closed
// at the tip), 122,912 triangles, counter-clockwise seen from outside.
BallModel writeLeggedBall(const std::string& directory);
