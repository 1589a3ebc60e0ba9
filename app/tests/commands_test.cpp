// Keyboard table and mouse drag rules on the switches and one fur mesh.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/commands.h"
#include "furmesh/furmesh.h"
#include "keypush_cases.h"

namespace {

// The fur record (its switches and gravity) and the first fur object's mesh.
struct SceneFixture : ::testing::Test {
  // The members are declared in this order so that mesh and preset already exist when target is
  // built from them, and flags is a reference into preset.display.
  FurMesh mesh;
  FurPreset preset;
  FurDisplay& flags = preset.display;
  KeyTarget target{preset, &mesh};

  // Sixty vertices with zero force, so every nonzero force afterwards comes from a key; the
  // small-mesh test replaces them with 20.
  void SetUp() override { mesh.vertices.assign(60, FurVertex{}); }
};

// Collects the index of each vertex whose force is not the zero vector.
std::set<int> pushedPositions(const FurMesh& mesh) {
  std::set<int> pushed;
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    if (!(mesh.vertices[i].force == Vec3{})) pushed.insert(static_cast<int>(i));
  }
  return pushed;
}

class KeyPushCommand : public SceneFixture, public ::testing::WithParamInterface<KeyPushCase> {};

TEST_P(KeyPushCommand, PushesExactlyItsVerticesAndPushesAddUp) {
  const KeyPushCase& c = GetParam();
  // Push keys report KeyOutcome::none; only a quit key reports anything else.
  EXPECT_EQ(applyKey(target, c.key), KeyOutcome::none);
  EXPECT_EQ(pushedPositions(mesh), c.positions);
  for (int i : c.positions) EXPECT_EQ(mesh.vertices[i].force, c.force) << "position " << i;
  applyKey(target, c.key);  // pushes add up until the dynamics consume them
  for (int i : c.positions) EXPECT_EQ(mesh.vertices[i].force, c.force + c.force) << "position " << i;
}

TEST_P(KeyPushCommand, SkipsPositionsBeyondASmallMesh) {
  const KeyPushCase& c = GetParam();
  // With only 20 vertices, positions from 20 up are skipped rather than written, so the expected
  // set is the case's positions cut off below 20.
  mesh.vertices.assign(20, FurVertex{});
  applyKey(target, c.key);
  EXPECT_EQ(pushedPositions(mesh), positionsBelow(c, 20));
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyPushCommand, ::testing::ValuesIn(kKeyPushCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ToggleCase {
  unsigned char key;
  // A pointer to member lets one test body check every switch: `flags.*c.flag` reads whichever
  // field the case names.
  bool FurDisplay::*flag;
  bool initial;
};

class ToggleTest : public SceneFixture, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(ToggleTest, KeyFlipsItsFlagAndBack) {
  const ToggleCase c = GetParam();
  // Starting values are FurDisplay's defaults: renderFur is on and the other three switches are
  // off.
  EXPECT_EQ(flags.*c.flag, c.initial);
  applyKey(target, c.key);
  EXPECT_EQ(flags.*c.flag, !c.initial);
  applyKey(target, c.key);
  EXPECT_EQ(flags.*c.flag, c.initial);
}

INSTANTIATE_TEST_SUITE_P(Flags, ToggleTest,
                         ::testing::Values(ToggleCase{'n', &FurDisplay::showNormals, false},
                                           ToggleCase{'p', &FurDisplay::showHairDirections, false},
                                           ToggleCase{'r', &FurDisplay::renderFur, true},
                                           ToggleCase{'w', &FurDisplay::showWireframe, false}));

TEST_F(SceneFixture, XTogglesGravityAndCapitalXIsIgnored) {
  EXPECT_FALSE(preset.dynamics.gravityOn);
  // Capital 'X' leaves gravity alone; only lowercase 'x' switches it.
  applyKey(target, 'X');
  EXPECT_FALSE(preset.dynamics.gravityOn);
  applyKey(target, 'x');
  EXPECT_TRUE(preset.dynamics.gravityOn);
  applyKey(target, 'x');
  EXPECT_FALSE(preset.dynamics.gravityOn);
}

TEST_F(SceneFixture, EscapeQuitsAndOtherKeysChangeNothing) {
  // Key 27 is ESC.
  EXPECT_EQ(applyKey(target, 27), KeyOutcome::quit);
  const FurDisplay before = flags;
  // None of these keys is bound: each one reports none and leaves every switch unchanged and every
  // vertex without a push.
  for (unsigned char key : {'K', 'L', 'N', 'a', '1', ' '}) EXPECT_EQ(applyKey(target, key), KeyOutcome::none);
  EXPECT_EQ(flags.showNormals, before.showNormals);
  EXPECT_EQ(flags.renderFur, before.renderFur);
  EXPECT_EQ(flags.showWireframe, before.showWireframe);
  EXPECT_EQ(flags.showHairDirections, before.showHairDirections);
  EXPECT_TRUE(pushedPositions(mesh).empty());
}

TEST(Drag, StartsWithThePendingMoveToThreeUnitsAhead) {
  const DragState drag;
  // A new DragState starts with dragPanZ at 3 and every button up.
  EXPECT_EQ(drag.dragPanZ, 3.0f);
  EXPECT_EQ(drag.dragRotX, 0.0f);
  for (int b = 0; b < 3; ++b) EXPECT_EQ(drag.mouseButtons[b], kButtonUp);
}

TEST(Drag, LeftDragRotatesAndEventsAddUp) {
  DragState drag;
  applyMouseButton(drag, 0, kButtonDown, 100, 100);
  applyMotion(drag, 110, 96);  // right 10, up 4
  applyMotion(drag, 130, 96);  // right 20
  // Each pixel adds 0.0025: 10 + 20 = 30 pixels to the right give dragRotY 0.075, and the pointer
  // moving from y 100 to y 96 gives dragRotX 0.01.
  EXPECT_FLOAT_EQ(drag.dragRotY, 0.0025f * 30);
  EXPECT_FLOAT_EQ(drag.dragRotX, 0.0025f * 4);
  EXPECT_EQ(drag.dragPanX, 0.0f);
  EXPECT_EQ(drag.dragPanZ, 3.0f);
}

TEST(Drag, MiddleDragPansSideways) {
  DragState drag;
  // dragPanZ is zeroed first, so afterwards it holds only what this drag added.
  drag.dragPanZ = 0;
  applyMouseButton(drag, 1, kButtonDown, 50, 50);
  applyMotion(drag, 70, 40);  // right 20, up 10
  EXPECT_FLOAT_EQ(drag.dragPanX, 0.0025f * -20);  // applied as -dragPanX: the model moves to +X
  EXPECT_FLOAT_EQ(drag.dragPanZ, 0.0025f * 10);   // applied as -dragPanZ: away from the eye
  EXPECT_EQ(drag.dragRotX, 0.0f);
}

TEST(Drag, RightButtonAndWheelChangeNoAccumulatorButTrackThePointer) {
  DragState drag;
  // Button 2 (the right button) drives no accumulator, but motion still records the pointer
  // position.
  applyMouseButton(drag, 2, kButtonDown, 10, 10);
  applyMotion(drag, 40, 60);
  EXPECT_EQ(drag.dragRotX, 0.0f);
  EXPECT_EQ(drag.dragRotY, 0.0f);
  EXPECT_EQ(drag.dragPanX, 0.0f);
  EXPECT_EQ(drag.lastMouseX, 40);
  EXPECT_EQ(drag.lastMouseY, 60);
  // Button 3 is a wheel event: it leaves the left and middle buttons up and only moves the
  // recorded pointer.
  applyMouseButton(drag, 3, kButtonDown, 5, 6);  // wheel
  EXPECT_EQ(drag.mouseButtons[0], kButtonUp);
  EXPECT_EQ(drag.mouseButtons[1], kButtonUp);
  EXPECT_EQ(drag.lastMouseX, 5);
  EXPECT_EQ(drag.lastMouseY, 6);
}

TEST(Drag, ReleaseStopsTheDrag) {
  DragState drag;
  applyMouseButton(drag, 0, kButtonDown, 0, 0);
  applyMouseButton(drag, 0, kButtonUp, 0, 0);
  // Once the button is released, motion no longer turns the model.
  applyMotion(drag, 50, 50);
  EXPECT_EQ(drag.dragRotY, 0.0f);
}

}  // namespace
