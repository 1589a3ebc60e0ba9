// A scene with one fur object, wired as the viewer wires its objects: the
// scene lists the object, the object holds the mesh and its hair dynamics.
#pragma once

#include <gtest/gtest.h>

#include "app/application.h"
#include "render/furobject.h"

struct OneObjectScene : ::testing::Test {
  FurMesh mesh;
  HairDynamics dynamics;
  FurObject object;
  Scene scene;

  OneObjectScene() {
    dynamics.mesh = &mesh;
    object.furMesh = &mesh;
    object.hairDynamics = &dynamics;
    scene.objects[0] = &object;
    scene.objectCount = 1;
  }
};
