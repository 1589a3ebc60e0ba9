// A scene with its fur object, wired as the viewer wires it: the scene holds
// the mesh and the object, the object the mesh and its hair dynamics; the
// preset is the viewer's record the frame reads.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/application.h"
#include "render/furobject.h"

struct OneObjectScene : ::testing::Test {
  Scene scene;
  FurMesh& mesh;
  FurObject& object;
  HairDynamics& dynamics;
  FurPreset preset;

  OneObjectScene()
      : mesh(*(scene.mesh = std::make_unique<FurMesh>())),
        object(*(scene.object = std::make_unique<FurObject>())),
        dynamics(*(object.hairDynamics = std::make_unique<HairDynamics>())) {
    dynamics.mesh = &mesh;
    object.furMesh = &mesh;
  }
};
