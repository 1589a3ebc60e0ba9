// The three models the viewer loads: the dog, the grass patch and the ball.
#pragma once

#include <vector>

#include "tools/assetgen/mesh.h"

// Closed parts of the dog, in the order their vertices are built.
enum DogPart { kDogTail, kDogEarLeft, kDogEarRight, kDogBody, kDogNeck, kDogHead, kDogMuzzle, kDogNose,
               kDogEyeLeft, kDogEyeRight, kDogLegFrontLeft, kDogLegFrontRight, kDogLegBackLeft,
               kDogLegBackRight, kDogPawFrontLeft, kDogPawFrontRight, kDogPawBackLeft, kDogPawBackRight,
               kDogPartCount };

// Which part must fill each of the first file positions (k from 0 is OBJ
// vertex k + 1): the keys that push chosen vertices then move hair on the
// tail (vertices 10 to 12 and 25 to 36) and on the left ear (18 to 24 and
// 37 to 48); the remaining early positions hold right-ear vertices.
std::vector<int> dogKeyVertexPlan();

// A brown dog in profile: long axis along +X (head at +X), up along +Y, the
// left side (towards +Z) facing the viewer. Centred on its bounding box.
Mesh buildDogMesh();

// Gently rolling ground over x, z in [-1, 1], normals up, one grass material.
Mesh buildGroundMesh();

// A unit sphere with one furred material.
Mesh buildSphereMesh();
