// The framing's numbers: the part of the window the panel leaves free, the
// distance at which the model's sphere fills it, and the frustum whose axis
// runs through its middle; windows and areas of no size stay finite.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "furview/framing.h"

namespace {

constexpr double kTolerance = 1e-6;

// Where the frustum's axis (and so the sphere's centre) lands in the window,
// in pixels from the top-left corner.
struct PixelPoint {
  double x = 0.0;
  double y = 0.0;
};
PixelPoint axisPixel(const Frustum& f, int width, int height) {
  return {-f.left / (f.right - f.left) * width, f.top / (f.top - f.bottom) * height};
}

// The sphere's outline radius in pixels: the tangent of the cone the sphere
// fills, at the window's pixel scale.
double outlinePixels(double radius, double distance, double focal) {
  return focal * std::tan(std::asin(radius / distance));
}

struct FramingCase {
  const char* name;
  int width, height;
  PanelPlacement panel;
  double radius;
  double fovY;
  ScreenRect expectedArea;
};

class FramingTable : public ::testing::TestWithParam<FramingCase> {};

TEST_P(FramingTable, FillsTheFreeAreaWithTheSphereAroundItsCentre) {
  const FramingCase& c = GetParam();
  const ScreenRect area = freeArea(c.width, c.height, c.panel);
  EXPECT_NEAR(area.x, c.expectedArea.x, kTolerance);
  EXPECT_NEAR(area.y, c.expectedArea.y, kTolerance);
  EXPECT_NEAR(area.width, c.expectedArea.width, kTolerance);
  EXPECT_NEAR(area.height, c.expectedArea.height, kTolerance);

  const double focal = focalPixels(c.height, c.fovY);
  // The window's height takes in the field of view.
  EXPECT_NEAR(2.0 * std::atan(0.5 * std::max(c.height, 1) / focal) * 180.0 / std::numbers::pi, c.fovY, 1e-9);

  const double distance = fitDistance(c.radius, area, focal);
  ASSERT_TRUE(std::isfinite(distance));
  EXPECT_NEAR(outlinePixels(c.radius, distance, focal), 0.5 * std::min(area.width, area.height), 1e-6)
      << "the outline touches the narrower side";

  const Frustum frustum = offCentreFrustum(c.width, c.height, area, focal);
  const PixelPoint centre = axisPixel(frustum, std::max(c.width, 1), std::max(c.height, 1));
  EXPECT_NEAR(centre.x, area.x + 0.5 * area.width, 1e-6);
  EXPECT_NEAR(centre.y, area.y + 0.5 * area.height, 1e-6);
  // The window's own pixel scale: its height still spans the field of view.
  EXPECT_NEAR((frustum.top - frustum.bottom) / frustum.nearPlane * focal, std::max(c.height, 1), 1e-6);
  EXPECT_NEAR((frustum.right - frustum.left) / frustum.nearPlane * focal, std::max(c.width, 1), 1e-6);
}

PanelPlacement panelAt(double x, double y, double w, double h, bool collapsed = false) {
  return PanelPlacement{true, collapsed, ScreenRect{x, y, w, h}};
}

const FramingCase kFramingCases[] = {
    // The default window with the panel where it opens (taller than the
    // window): the strip right of it.
    {"default_panel", 1000, 500, panelAt(10, 10, 360, 640), 1.2, 60.0, {370, 0, 630, 500}},
    {"panel_collapsed", 1000, 500, panelAt(10, 10, 360, 19, true), 1.2, 60.0, {0, 0, 1000, 500}},
    {"no_panel", 1000, 500, PanelPlacement{}, 1.2, 60.0, {0, 0, 1000, 500}},
    {"narrow_free_part", 1000, 700, panelAt(0, 0, 800, 700), 1.0, 60.0, {800, 0, 200, 700}},
    {"panel_on_the_right", 1000, 500, panelAt(700, 0, 300, 500), 2.0, 60.0, {0, 0, 700, 500}},
    {"panel_across_the_top", 1000, 500, panelAt(0, 0, 1000, 100), 1.0, 90.0, {0, 100, 1000, 400}},
    {"panel_partly_outside", 800, 600, panelAt(-50, -20, 300, 900), 0.5, 45.0, {250, 0, 550, 600}},
    {"panel_covers_everything", 1000, 500, panelAt(0, 0, 1000, 500), 1.2, 60.0, {0, 0, 1000, 500}},
    {"panel_outside_the_window", 1000, 500, panelAt(1200, 0, 300, 400), 1.2, 60.0, {0, 0, 1000, 500}},
    {"tiny_window", 3, 2, panelAt(0, 0, 2, 2), 1.0, 60.0, {2, 0, 1, 2}},
    {"zero_window", 0, 0, panelAt(0, 0, 360, 640), 1.0, 60.0, {0, 0, 1, 1}},
};

INSTANTIATE_TEST_SUITE_P(Framing, FramingTable, ::testing::ValuesIn(kFramingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FitDistance, GrowsWithTheRadiusAndShrinksWithTheArea) {
  const double focal = focalPixels(500);
  const ScreenRect wide{0, 0, 1000, 500};
  const ScreenRect narrow{370, 0, 630, 500};
  EXPECT_NEAR(fitDistance(2.0, wide, focal), 2.0 * fitDistance(1.0, wide, focal), 1e-9);
  // Over the whole default window the height limits: a cone of 30 degrees,
  // r / sin(30) = 2r.
  EXPECT_NEAR(fitDistance(1.0, wide, focal), 2.0, 1e-9);
  EXPECT_NEAR(fitDistance(1.0, narrow, focal), 2.0, 1e-9) << "630 x 500: the height still limits";
  EXPECT_GT(fitDistance(1.0, ScreenRect{800, 0, 200, 500}, focal), fitDistance(1.0, wide, focal));
}

TEST(FitDistance, AnAreaOrLensOfNoSizeStaysFinite) {
  for (const ScreenRect area : {ScreenRect{0, 0, 0, 0}, ScreenRect{5, 5, 0, 300}, ScreenRect{0, 0, -4, 10}}) {
    for (double focal : {0.0, 1.0, 500.0}) {
      const double distance = fitDistance(1.0, area, focal);
      EXPECT_TRUE(std::isfinite(distance)) << area.width << "x" << area.height << " focal " << focal;
      EXPECT_GE(distance, 2.0 * kNearPlane);
    }
  }
  EXPECT_EQ(fitDistance(-3.0, ScreenRect{0, 0, 100, 100}, 100.0), 2.0 * kNearPlane);
  const Frustum frustum = offCentreFrustum(0, 0, ScreenRect{}, 0.0);
  for (double side : {frustum.left, frustum.right, frustum.bottom, frustum.top}) EXPECT_TRUE(std::isfinite(side));
}

TEST(ViewSetup, TheProgramsViewOnlyUnfittedUnzoomedOverTheWholeWindow) {
  const ScreenRect window{0, 0, 1000, 500};
  const ViewSetup programs = viewSetup(ViewFraming{.fitted = false, .zoom = 1.0}, 1.2, 1000, 500, window);
  EXPECT_TRUE(programs.programsView);
  EXPECT_DOUBLE_EQ(programs.distance, kHomeDistance);
  // The lens of gluPerspective(60, 2, ...).
  const double top = kNearPlane * std::tan(kFieldOfViewY * std::numbers::pi / 360.0);
  EXPECT_NEAR(programs.frustum.top, top, 1e-12);
  EXPECT_NEAR(programs.frustum.bottom, -top, 1e-12);
  EXPECT_NEAR(programs.frustum.right, 2.0 * top, 1e-12);
  EXPECT_NEAR(programs.frustum.left, -2.0 * top, 1e-12);
  EXPECT_DOUBLE_EQ(programs.frustum.farPlane, kFarPlane);

  EXPECT_FALSE(viewSetup(ViewFraming{.fitted = false, .zoom = 0.9}, 1.2, 1000, 500, window).programsView);
  EXPECT_FALSE(viewSetup(ViewFraming{.fitted = true, .zoom = 1.0}, 1.2, 1000, 500, window).programsView);
  EXPECT_FALSE(
      viewSetup(ViewFraming{.fitted = false, .zoom = 1.0}, 1.2, 1000, 500, ScreenRect{370, 0, 630, 500}).programsView);
}

TEST(ViewSetup, ZoomScalesTheDistanceAndTheFarPlaneFollows) {
  const ScreenRect area{370, 0, 630, 500};
  const ViewSetup fitted = viewSetup(ViewFraming{}, 1.0, 1000, 500, area);
  EXPECT_NEAR(fitted.distance, 2.0, 1e-9);
  const ViewSetup closer = viewSetup(ViewFraming{.fitted = true, .zoom = 0.5}, 1.0, 1000, 500, area);
  EXPECT_NEAR(closer.distance, 1.0, 1e-9);
  const ViewSetup unfitted = viewSetup(ViewFraming{.fitted = false, .zoom = 2.0}, 1.0, 1000, 500, area);
  EXPECT_NEAR(unfitted.distance, 2.0 * kHomeDistance, 1e-9);
  const ViewSetup far = viewSetup(ViewFraming{.fitted = true, .zoom = kMaxZoom}, 5.0, 1000, 500, area);
  EXPECT_GT(far.frustum.farPlane, far.distance + 5.0) << "the model's far side stays in front of the far plane";
}

struct OverlayCase {
  const char* name;
  PanelPlacement panel;
  int expectedX, expectedY;
};

class OverlayPlace : public ::testing::TestWithParam<OverlayCase> {};

TEST_P(OverlayPlace, TheTextStandsInTheFreePartAndNotUnderThePanel) {
  const OverlayCase& c = GetParam();
  const PixelOffset offset = overlayOffset(freeArea(1000, 500, c.panel), c.panel);
  EXPECT_EQ(offset.x, c.expectedX);
  EXPECT_EQ(offset.y, c.expectedY);
}

INSTANTIATE_TEST_SUITE_P(
    Overlay, OverlayPlace,
    ::testing::Values(OverlayCase{"no_panel", PanelPlacement{}, 0, 0},
                      OverlayCase{"beside_the_open_panel", PanelPlacement{true, false, {10, 10, 360, 640}}, 370, 0},
                      // Folded, the title bar (19 pixels from y 10) would lie over the
                      // first line.
                      OverlayCase{"below_the_folded_title", PanelPlacement{true, true, {10, 10, 360, 19}}, 0, 29},
                      OverlayCase{"folded_far_from_the_corner", PanelPlacement{true, true, {600, 300, 360, 19}}, 0, 0},
                      OverlayCase{"below_a_panel_across_the_top", PanelPlacement{true, false, {0, 0, 1000, 100}}, 0,
                                  100}),
    [](const auto& info) { return std::string(info.param.name); });

struct WheelCase {
  double zoom;
  int notches;
  double expected;
};

class ZoomWheel : public ::testing::TestWithParam<WheelCase> {};

TEST_P(ZoomWheel, StepsAndStaysWithinItsLimits) {
  EXPECT_NEAR(zoomAfterWheel(GetParam().zoom, GetParam().notches), GetParam().expected, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Wheel, ZoomWheel,
                         ::testing::Values(WheelCase{1.0, 1, kZoomStep}, WheelCase{1.0, -1, 1.0 / kZoomStep},
                                           WheelCase{1.0, 2, kZoomStep * kZoomStep}, WheelCase{1.0, 0, 1.0},
                                           WheelCase{kMinZoom, 1, kMinZoom}, WheelCase{kMaxZoom, -3, kMaxZoom},
                                           WheelCase{1.0, 1000, kMinZoom}, WheelCase{1.0, -1000, kMaxZoom}));

}  // namespace

// In every framed view the lawn reaches the horizon: its edge, under the
// eye at any zoom, pitch and window, lies less than half a pixel below the
// horizon and inside the far plane; the programs' own view keeps their lawn
// and lens.
TEST(ViewSetup, TheLawnReachesTheHorizonInEveryFramedView) {
  for (const ViewFraming framing : {ViewFraming{.fitted = true, .zoom = 1.0}, ViewFraming{.fitted = true, .zoom = kMaxZoom},
                                    ViewFraming{.fitted = true, .zoom = kMinZoom}, ViewFraming{.fitted = false, .zoom = 3.0}}) {
    for (const auto& [width, height] : {std::pair{1000, 500}, std::pair{1920, 2160}}) {
      const ScreenRect area = freeArea(width, height, PanelPlacement{true, false, ScreenRect{0, 0, 370, 480}});
      const ViewSetup setup = viewSetup(framing, 1.5, width, height, area);
      ASSERT_FALSE(setup.programsView);
      EXPECT_DOUBLE_EQ(setup.pitchDegrees, framing.fitted ? kFramedPitchDegrees : 0.0);
      const double pitch = setup.pitchDegrees * std::numbers::pi / 180.0;
      const double eyeHeight = setup.distance * std::sin(pitch) - kLawnHeight;
      // The eye stands over the lawn's middle.
      EXPECT_NEAR(setup.lawn.centreZ, -kHomeDistance + setup.distance * std::cos(pitch), 1e-9);
      const double gapPixels = std::atan(eyeHeight / setup.lawn.reach) * focalPixels(height);
      EXPECT_LT(gapPixels, 0.5) << "zoom " << framing.zoom << ", " << width << " x " << height;
      EXPECT_GT(setup.frustum.farPlane, setup.lawn.reach * std::sqrt(2.0) + setup.distance);
    }
  }
  const ViewSetup programs = viewSetup(ViewFraming{.fitted = false, .zoom = 1.0}, 1.2, 1000, 500, ScreenRect{0, 0, 1000, 500});
  EXPECT_TRUE(programs.programsView);
  EXPECT_DOUBLE_EQ(programs.pitchDegrees, 0.0);
}
