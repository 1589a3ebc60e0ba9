// A scene with one fur object, wired as the viewer wires its objects: the
// scene lists the object, the object holds the mesh and its hair dynamics.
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

  OneObjectScene()
      : mesh(*scene.meshes.emplace_back(std::make_unique<FurMesh>())),
        object(*scene.objects.emplace_back(std::make_unique<FurObject>())),
        dynamics(*(object.hairDynamics = std::make_unique<HairDynamics>())) {
    dynamics.mesh = &mesh;
    object.furMesh = &mesh;
  }
};
