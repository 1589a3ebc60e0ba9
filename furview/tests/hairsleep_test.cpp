// Sleeping hair: it sleeps on while nothing the hair step reads changes,
// and each thing the step reads wakes it; it falls asleep only on a still,
// unpushed model.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "furmesh/furmesh.h"
#include "furview/hairsleep.h"

namespace {

// Each vertex starts with position equal to prevPosition, so the model counts as still since the
// last frame. The vertices sit at x = 0, 1 and 2 with y = 1, and their normals and hair directions
// point straight up.
struct SleepingHair {
  FurMesh mesh;
  FurDynamics dynamics;
  // Passed to fallAsleep and sleepsOn alongside the mesh and dynamics. DriverChanged flips its
  // second entry.
  std::vector<float> driver{1.0f, 0.0f};

  SleepingHair() {
    mesh.vertices.resize(3);
    for (size_t i = 0; i < 3; ++i) {
      FurVertex& v = mesh.vertices[i];
      v.position = v.prevPosition = Vec3{static_cast<float>(i), 1.0f, 0.0f};
      v.normal = v.hairDir = Vec3{0.0f, 1.0f, 0.0f};
    }
  }
};

struct WakeCase {
  const char* name;
  std::function<void(SleepingHair&)> change;
};

class HairWakes : public ::testing::TestWithParam<WakeCase> {};

// The second sleepsOn call shows that checking does not itself wake the hair. After one change the
// hair must wake, clear sleep.asleep, and stay awake on the next check, even though nothing else
// changes.
TEST_P(HairWakes, WhenWhatTheStepReadsChanges) {
  SleepingHair hair;
  HairSleep sleep;
  fallAsleep(sleep, hair.mesh, hair.dynamics, hair.driver);
  EXPECT_TRUE(sleepsOn(sleep, hair.mesh, hair.dynamics, hair.driver));
  EXPECT_TRUE(sleepsOn(sleep, hair.mesh, hair.dynamics, hair.driver)) << "and on";
  GetParam().change(hair);
  EXPECT_FALSE(sleepsOn(sleep, hair.mesh, hair.dynamics, hair.driver));
  EXPECT_FALSE(sleep.asleep);
  EXPECT_FALSE(sleepsOn(sleep, hair.mesh, hair.dynamics, hair.driver)) << "woken, it stays awake";
}

// Each case changes one input of the hair step. ModelMoved shifts a single coordinate by only
// 1e-6, so any change at all must wake the hair.
const WakeCase kWakeCases[] = {
    {"ModelMoved", [](SleepingHair& h) { h.mesh.vertices[1].position.x += 1e-6f; }},
    {"NormalTurned", [](SleepingHair& h) { h.mesh.vertices[2].normal = Vec3{0.0f, 0.0f, 1.0f}; }},
    {"Pushed", [](SleepingHair& h) { h.mesh.vertices[0].force = Vec3{-3.0f, 1.0f, 0.0f}; }},
    {"Combed", [](SleepingHair& h) { h.mesh.hairRest.assign(3, Vec3{0.0f, 1.0f, 0.0f}); }},
    {"CombTurned",
     [](SleepingHair& h) {
       // The rest directions go from none to a set with one entry not straight up. Combed, by
       // contrast, fills them all straight up.
       h.mesh.hairRest.assign(3, Vec3{0.0f, 1.0f, 0.0f});
       h.mesh.hairRest[1] = Vec3{0.6f, 0.8f, 0.0f};
     }},
    {"GravityOn", [](SleepingHair& h) { h.dynamics.gravityOn = true; }},
    {"GravityStronger", [](SleepingHair& h) { h.dynamics.gravityStrength *= 2.0f; }},
    {"SpringSofter", [](SleepingHair& h) { h.dynamics.hairSpring *= 0.5f; }},
    {"DampingChanged", [](SleepingHair& h) { h.dynamics.hairDamping = 0.5f; }},
    {"HairLaidAnew", [](SleepingHair& h) { h.mesh.vertices[0].hairDir = Vec3{1.0f, 0.0f, 0.0f}; }},
    {"NewMesh", [](SleepingHair& h) { h.mesh.vertices.resize(4); }},
    {"DriverChanged", [](SleepingHair& h) { h.driver[1] = 1.0f; }},
};

INSTANTIATE_TEST_SUITE_P(Cases, HairWakes, ::testing::ValuesIn(kWakeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HairSleep, ACombedSleepingHairSleepsOnWhileItsRestStays) {
  SleepingHair hair;
  // The rest directions are set before falling asleep, so they are part of what sleepsOn compares.
  // Length and density set afterwards must leave it asleep.
  hair.mesh.hairRest.assign(3, Vec3{0.6f, 0.8f, 0.0f});
  HairSleep sleep;
  fallAsleep(sleep, hair.mesh, hair.dynamics, hair.driver);
  hair.mesh.hairLength.assign(3, 2.0f);  // lengths and density are not the step's
  hair.mesh.hairDensity.assign(3, 0.0f);
  EXPECT_TRUE(sleepsOn(sleep, hair.mesh, hair.dynamics, hair.driver));
}

TEST(HairSleep, FallsAsleepOnlyOnAStillUnpushedModel) {
  SleepingHair hair;
  EXPECT_TRUE(hairMayFallAsleep(hair.mesh));
  // The move makes position differ from prevPosition, which counts as moving in the last frame.
  hair.mesh.vertices[2].position.y += 0.01f;
  EXPECT_FALSE(hairMayFallAsleep(hair.mesh)) << "moved in the last frame";
  // Stillness is put back, so the next check sees only the push.
  hair.mesh.vertices[2].prevPosition = hair.mesh.vertices[2].position;
  hair.mesh.vertices[1].force = Vec3{5.0f, 0.0f, 0.0f};
  EXPECT_FALSE(hairMayFallAsleep(hair.mesh)) << "a push waits for the step";
  // A HairSleep that never fell asleep reports false from sleepsOn whatever the model holds.
  HairSleep awake;
  EXPECT_FALSE(sleepsOn(awake, hair.mesh, hair.dynamics, hair.driver)) << "never asleep";
}

}  // namespace
