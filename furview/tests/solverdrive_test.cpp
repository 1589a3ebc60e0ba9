// The spring solver driving the hair tips: a carried model's fur trails,
// swings and comes to rest along the normals; meshes too large are refused
// with the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "common/random.h"
#include "furmesh/furmesh.h"
#include "furview/solverdrive.h"
#include "model/objmodel.h"

namespace {

struct DogMesh {
  std::unique_ptr<ObjModel> model;
  std::unique_ptr<FurMesh> mesh;
  HairDynamics dynamics;
  FurDynamics motion;  // the record's hair values
};

DogMesh dogMesh() {
  DogMesh dog;
  ObjReadResult read = glmReadOBJ(std::string(FUR_RUNTIME_DIR) + "/objects/dog.obj");
  EXPECT_TRUE(read.model);
  dog.model = std::move(read.model);
  glmCentreAndScale(*dog.model);
  glmTriangleNormals(*dog.model);
  RandomSource random;
  dog.mesh = buildFurMesh(*dog.model, MeshBuild::sharedVertices, random);
  for (FurFace& face : dog.mesh->faces) updateFaceNormal(face);
  dog.dynamics.mesh = dog.mesh.get();
  initHairState(dog.dynamics);
  return dog;
}

// The largest angle (radians) between a hair and its vertex normal.
double largestLean(const FurMesh& mesh) {
  double largest = 0.0;
  for (const FurVertex& v : mesh.vertices) {
    const double c = std::clamp(static_cast<double>(dot(v.hairDir, v.normal)), -1.0, 1.0);
    largest = std::max(largest, std::acos(c));
  }
  return largest;
}

void frame(SolverDrive& drive, DogMesh& dog) {
  rotateMeshX(*dog.mesh, 0.0f);  // saves the previous positions, as the frame does
  rotateMeshY(*dog.mesh, 0.0f);
  for (FurFace& face : dog.mesh->faces) updateFaceNormal(face);
  stepSolverDrive(drive, *dog.mesh, dog.motion);
}

TEST(SolverDrive, CarriedFurTrailsSwingsAndSettlesAlongTheNormals) {
  DogMesh dog = dogMesh();
  SolverDriveBuild made = buildSolverDrive(*dog.mesh);
  ASSERT_TRUE(made.drive) << made.error;
  SolverDrive& drive = *made.drive;
  // The programs' first frame: the model carried three units away.
  translateMesh(*dog.mesh, 0.0f, 0.0f, -3.0f);
  frame(drive, dog);
  const double trailing = largestLean(*dog.mesh);
  double lean = trailing;
  int frames = 1;
  for (; frames < 2000 && lean > 0.01; ++frames) {
    frame(drive, dog);
    lean = largestLean(*dog.mesh);
  }
  std::printf("trailing %.3f rad after the first frame, %.4f rad after %d frames\n", trailing, lean, frames);
  EXPECT_GT(trailing, 0.4) << "the hair trails behind the carried model";
  EXPECT_LT(lean, 0.01) << "and comes to rest along the normals";
  EXPECT_GT(frames, 10) << "not at once: it swings back";
}

TEST(SolverDrive, GravityBendsTheRestingFur) {
  DogMesh dog = dogMesh();
  SolverDriveBuild made = buildSolverDrive(*dog.mesh);
  ASSERT_TRUE(made.drive) << made.error;
  dog.motion.gravityOn = true;
  for (int i = 0; i < 300; ++i) frame(*made.drive, dog);
  const double lean = largestLean(*dog.mesh);
  EXPECT_GT(lean, 0.05);
  EXPECT_LT(lean, 1.6) << "bent, not thrown about";
}

// A groomed mesh's tips rest along its rest directions: every hair of the
// dog combed the same way settles near that way (the tip-to-tip springs
// between neighbours of different normals hold some back).
TEST(SolverDrive, CombedFurSettlesAlongItsRestDirections) {
  DogMesh dog = dogMesh();
  SolverDriveBuild made = buildSolverDrive(*dog.mesh);
  ASSERT_TRUE(made.drive) << made.error;
  dog.mesh->hairRest.clear();
  for (const FurVertex& v : dog.mesh->vertices) {
    const Vec3 leaned = v.normal + Vec3{0.5f, 0.0f, 0.0f};
    dog.mesh->hairRest.push_back(leaned * (1.0f / length(leaned)));
  }
  for (int i = 0; i < 300; ++i) frame(*made.drive, dog);
  double offRest = 0.0, offNormal = 0.0;
  for (size_t i = 0; i < dog.mesh->vertices.size(); ++i) {
    const FurVertex& v = dog.mesh->vertices[i];
    offRest += std::acos(std::clamp(static_cast<double>(dot(v.hairDir, dog.mesh->hairRest[i])), -1.0, 1.0));
    offNormal += std::acos(std::clamp(static_cast<double>(dot(v.hairDir, v.normal)), -1.0, 1.0));
  }
  const auto n = static_cast<double>(dog.mesh->vertices.size());
  std::printf("combed: %.3f rad off the rest directions, %.3f off the normals on average\n", offRest / n,
              offNormal / n);
  EXPECT_LT(offRest / n, 0.1);
  EXPECT_GT(offNormal / n, 0.2);
}

TEST(SolverDrive, AMeshAboveTheSolversSizeIsRefusedWithTheReason) {
  EXPECT_EQ(solverUnavailableReason(kMaxSpringVertices), "");
  EXPECT_EQ(solverUnavailableReason(kMaxSpringVertices + 1),
            "The spring solver holds at most 24000 vertices; this mesh has 24001.");
  FurMesh mesh;
  mesh.vertices.resize(kMaxSpringVertices + 1);
  const SolverDriveBuild made = buildSolverDrive(mesh);
  EXPECT_FALSE(made.drive);
  EXPECT_NE(made.error.find("at most 24000"), std::string::npos) << made.error;
}

}  // namespace
