// Where furview's eye stands and what its lens takes in: the part of the
// window the settings panel leaves free, the eye's distance at which the
// model's bounding sphere fills that part, and the off-centre frustum that
// puts the model in the middle of it while the picture still covers the
// whole window. Pure numbers: no GL, no ImGui.
#pragma once

#include <array>

// A rectangle of the window in pixels, from its top-left corner, y downwards.
struct ScreenRect {
  double x = 0.0;
  double y = 0.0;
  double width = 0.0;
  double height = 0.0;

  bool operator==(const ScreenRect&) const = default;
};

// Where the panel's window stands this frame.
struct PanelPlacement {
  bool shown = false;      // drawn at all (not with --no-panel)
  bool collapsed = false;  // folded to its title bar
  ScreenRect rect;

  bool operator==(const PanelPlacement&) const = default;
};

// The programs' lens and the place their first frame puts the model at: the
// eye at the origin looking down -z, the model's centre kHomeDistance ahead.
inline constexpr double kFieldOfViewY = 60.0;  // degrees, over the window's height
inline constexpr double kNearPlane = 0.01;
inline constexpr double kFarPlane = 50.0;
inline constexpr double kHomeDistance = 3.0;

// The framed view's eye looks down on the model's centre this steeply
// (degrees); the programs' eye looks level.
inline constexpr double kFramedPitchDegrees = 15.0;

// The programs' lawn lies at this height, from x -5 to 5 and z -1 to -7.
inline constexpr double kLawnHeight = -0.85;

// The wheel's step: one notch brings the eye this much closer (or further).
inline constexpr double kZoomStep = 0.9;
inline constexpr double kMinZoom = 0.05;
inline constexpr double kMaxZoom = 20.0;

// How the eye is placed. fitted: the model's sphere fills the free part;
// else the programs' own distance. zoom scales the distance either way.
struct ViewFraming {
  bool fitted = true;
  double zoom = 1.0;
};

struct Frustum {
  double left = 0.0, right = 0.0, bottom = 0.0, top = 0.0;  // on the near plane
  double nearPlane = kNearPlane;
  double farPlane = kFarPlane;
};

// The lawn of a framed view: the programs' lawn carried on as far as the
// horizon, a square of half-side reach about the point under the eye (at z
// centreZ), its texture laid as on the programs' quad.
struct LawnPatch {
  double centreZ = 0.0;
  double reach = 0.0;
};

// What the frame loads: the frustum, how far from the eye the model's home
// centre stands and how steeply the eye looks down on it (the eye circles
// the home centre; the model stays where the programs put it), and the
// lawn. programsView: the exact lens and eye of the programs, loaded the
// way they load it, with their lawn.
struct ViewSetup {
  Frustum frustum;
  double distance = kHomeDistance;
  double pitchDegrees = 0.0;
  LawnPatch lawn;
  bool programsView = false;
};

// The eye as a plain value: the matrices GL draws the frame with and its
// viewport, for what reads the view without asking GL (picking the surface
// under the pointer, the brush circle drawn again over a kept picture).
// Column-major, as GL keeps them.
struct Camera {
  std::array<double, 16> modelView{};
  std::array<double, 16> projection{};
  std::array<int, 4> viewport{};  // x, y, width, height
};

// The camera of a setup on a width x height window: the matrices the
// placement's GL calls leave on the stack (gluPerspective for the programs'
// view, else glFrustum and the eye's turn and moves), worked out in the
// single precision GL keeps them in.
Camera setupCamera(const ViewSetup& setup, int windowWidth, int windowHeight);

// The part of a width x height window that panel leaves free: the whole
// window when the panel is hidden or collapsed, else the largest strip
// beside, above or below it. A panel covering everything leaves the whole
// window (the model is then drawn behind it). Sizes below one pixel count
// as one.
ScreenRect freeArea(int windowWidth, int windowHeight, const PanelPlacement& panel);

// Pixels per unit of tangent: the focal length that gives the window's
// height the field of view fovYDegrees.
double focalPixels(int windowHeight, double fovYDegrees = kFieldOfViewY);

// The distance from the eye at which a sphere of radius fits in area (its
// narrower side, through the lens of focal length focal): the sphere's
// outline touches the area's edges. Never below twice the near plane.
double fitDistance(double radius, const ScreenRect& area, double focal);

// The frustum of the whole window whose axis passes through area's centre,
// with the window's own pixel scale (focal).
Frustum offCentreFrustum(int windowWidth, int windowHeight, const ScreenRect& area, double focal,
                         double nearPlane = kNearPlane, double farPlane = kFarPlane);

// This frame's lens and eye for framing, the model's radius (its fur
// included) and the free area of the window: a fitted view looks down by
// kFramedPitchDegrees. The lawn reaches far enough that its edge lies
// under a quarter of a pixel below the horizon, and the far plane takes it.
ViewSetup viewSetup(const ViewFraming& framing, double radius, int windowWidth, int windowHeight,
                    const ScreenRect& area);

// The overlay's text stands in a corner this large at the top left of the
// part it is drawn in (its lines reach about 200 x 100 pixels).
inline constexpr double kOverlayCornerWidth = 220.0;
inline constexpr double kOverlayCornerHeight = 110.0;

// Pixels the overlay text moves right and down: to the free area's top-left
// corner, and further down below the panel when the panel (a folded one's
// title bar) still lies over the text's corner there.
struct PixelOffset {
  int x = 0;
  int y = 0;
};
PixelOffset overlayOffset(const ScreenRect& area, const PanelPlacement& panel);

// The zoom after notches of the wheel (positive: towards the model), kept
// within kMinZoom and kMaxZoom.
double zoomAfterWheel(double zoom, int notches);
