// The framing's numbers: the free part of the window, the fitted distance
// and the off-centre frustum.
#include "furview/framing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Tangents smaller than this are taken as this: an area of no size never
// divides by zero.
constexpr double kSmallestTangent = 1e-6;

ScreenRect wholeWindow(int width, int height) {
  return ScreenRect{0.0, 0.0, static_cast<double>(std::max(width, 1)), static_cast<double>(std::max(height, 1))};
}

double area(const ScreenRect& r) { return std::max(r.width, 0.0) * std::max(r.height, 0.0); }

}  // namespace

ScreenRect freeArea(int windowWidth, int windowHeight, const PanelPlacement& panel) {
  const ScreenRect window = wholeWindow(windowWidth, windowHeight);
  if (!panel.shown || panel.collapsed) return window;
  // The panel as far as it lies inside the window.
  const double left = std::clamp(panel.rect.x, 0.0, window.width);
  const double right = std::clamp(panel.rect.x + panel.rect.width, 0.0, window.width);
  const double top = std::clamp(panel.rect.y, 0.0, window.height);
  const double bottom = std::clamp(panel.rect.y + panel.rect.height, 0.0, window.height);
  if (right <= left || bottom <= top) return window;  // the panel is outside the window
  const ScreenRect strips[] = {
      {right, 0.0, window.width - right, window.height},    // right of it
      {0.0, 0.0, left, window.height},                      // left of it
      {0.0, bottom, window.width, window.height - bottom},  // below it
      {0.0, 0.0, window.width, top},                        // above it
  };
  const ScreenRect* best = &strips[0];
  for (const ScreenRect& strip : strips) {
    if (area(strip) > area(*best)) best = &strip;
  }
  // Under one pixel wide or high: the panel covers the window.
  if (best->width < 1.0 || best->height < 1.0) return window;
  return *best;
}

double focalPixels(int windowHeight, double fovYDegrees) {
  const double halfAngle = std::clamp(fovYDegrees, 1.0, 179.0) * std::numbers::pi / 360.0;
  return 0.5 * std::max(windowHeight, 1) / std::tan(halfAngle);
}

double fitDistance(double radius, const ScreenRect& area, double focal) {
  const double halfSide = 0.5 * std::min(area.width, area.height);
  const double tangent = std::max(halfSide / std::max(focal, kSmallestTangent), kSmallestTangent);
  // The sphere touches a cone of half-angle a at distance r / sin(a);
  // 1 / sin(a) = sqrt(1 + t^2) / t for t = tan(a).
  const double distance = std::max(radius, 0.0) * std::sqrt(1.0 + tangent * tangent) / tangent;
  return std::max(distance, 2.0 * kNearPlane);
}

Frustum offCentreFrustum(int windowWidth, int windowHeight, const ScreenRect& area, double focal, double nearPlane,
                         double farPlane) {
  const double width = std::max(windowWidth, 1);
  const double height = std::max(windowHeight, 1);
  const double centreX = area.x + 0.5 * area.width;
  const double centreY = area.y + 0.5 * area.height;
  // A pixel column x sees the direction (x - centreX) / focal; rows run
  // downwards while the eye's y runs up.
  const double scale = nearPlane / std::max(focal, kSmallestTangent);
  Frustum frustum;
  frustum.left = -centreX * scale;
  frustum.right = (width - centreX) * scale;
  frustum.top = centreY * scale;
  frustum.bottom = (centreY - height) * scale;
  frustum.nearPlane = nearPlane;
  frustum.farPlane = farPlane;
  return frustum;
}

ViewSetup viewSetup(const ViewFraming& framing, double radius, int windowWidth, int windowHeight,
                    const ScreenRect& area) {
  const double focal = focalPixels(windowHeight);
  ViewSetup setup;
  const double zoom = std::clamp(framing.zoom, kMinZoom, kMaxZoom);
  const double base = framing.fitted ? fitDistance(radius, area, focal) : kHomeDistance;
  setup.distance = std::max(base * zoom, 2.0 * kNearPlane);
  const ScreenRect window = wholeWindow(windowWidth, windowHeight);
  setup.programsView = !framing.fitted && framing.zoom == 1.0 && area.x == window.x && area.y == window.y &&
                       area.width == window.width && area.height == window.height;
  // The ground's far edge lies 4 units behind the model's home: the far
  // plane keeps it and the model in sight from further away.
  double farPlane = std::max(kFarPlane, setup.distance + std::max(radius, 0.0) + 10.0);
  if (!setup.programsView) {
    setup.pitchDegrees = framing.fitted ? kFramedPitchDegrees : 0.0;
    // The eye over the lawn: the lawn's edge at distance r shows h / r
    // radians below the horizon, under a quarter pixel when r >= 4 h focal.
    const double pitch = setup.pitchDegrees * std::numbers::pi / 180.0;
    const double eyeHeight = std::max(setup.distance * std::sin(pitch) - kLawnHeight, 0.0);
    setup.lawn.centreZ = -kHomeDistance + setup.distance * std::cos(pitch);
    setup.lawn.reach = std::max(kFarPlane, 4.0 * eyeHeight * focal);
    // The far plane takes the lawn's corners too.
    farPlane = std::max(farPlane, 1.5 * setup.lawn.reach);
  }
  setup.frustum = offCentreFrustum(windowWidth, windowHeight, area, focal, kNearPlane, farPlane);
  return setup;
}

double zoomAfterWheel(double zoom, int notches) {
  return std::clamp(zoom * std::pow(kZoomStep, notches), kMinZoom, kMaxZoom);
}

PixelOffset overlayOffset(const ScreenRect& area, const PanelPlacement& panel) {
  double x = area.x;
  double y = area.y;
  const ScreenRect& r = panel.rect;
  const bool overlaps = panel.shown && r.width > 0.0 && r.height > 0.0 && r.x < x + kOverlayCornerWidth &&
                        r.x + r.width > x && r.y < y + kOverlayCornerHeight && r.y + r.height > y;
  if (overlaps) y = r.y + r.height;
  return PixelOffset{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
}

namespace {

using Matrix = std::array<float, 16>;

Matrix identity() { return Matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

// a times b, column-major, in single precision as GL multiplies them.
Matrix multiply(const Matrix& a, const Matrix& b) {
  Matrix product{};
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[col * 4 + k];
      product[col * 4 + row] = sum;
    }
  }
  return product;
}

// glTranslate on m: the last column moved along m's axes.
void translate(Matrix& m, float x, float y, float z) {
  for (int row = 0; row < 4; ++row) m[12 + row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row];
}

std::array<double, 16> widened(const Matrix& m) {
  std::array<double, 16> out{};
  for (size_t i = 0; i < 16; ++i) out[i] = static_cast<double>(m[i]);
  return out;
}

}  // namespace

Camera setupCamera(const ViewSetup& setup, int windowWidth, int windowHeight) {
  Camera camera;
  camera.viewport = {0, 0, windowWidth, windowHeight};
  Matrix projection{};
  Matrix modelView = identity();
  if (setup.programsView) {
    // gluPerspective: worked out in double, handed to GL as floats.
    const double aspect = static_cast<double>(windowWidth) / std::max(windowHeight, 1);
    const double radians = kFieldOfViewY / 2.0 * std::numbers::pi / 180.0;
    const double deltaZ = kFarPlane - kNearPlane;
    const double cotangent = std::cos(radians) / std::sin(radians);
    projection[0] = static_cast<float>(cotangent / aspect);
    projection[5] = static_cast<float>(cotangent);
    projection[10] = static_cast<float>(-(kFarPlane + kNearPlane) / deltaZ);
    projection[11] = -1.0f;
    projection[14] = static_cast<float>(-2.0 * kNearPlane * kFarPlane / deltaZ);
  } else {
    // glFrustum: single precision throughout.
    const Frustum& f = setup.frustum;
    const float left = static_cast<float>(f.left), right = static_cast<float>(f.right);
    const float bottom = static_cast<float>(f.bottom), top = static_cast<float>(f.top);
    const float nearPlane = static_cast<float>(f.nearPlane), farPlane = static_cast<float>(f.farPlane);
    projection[0] = (2.0f * nearPlane) / (right - left);
    projection[5] = (2.0f * nearPlane) / (top - bottom);
    projection[8] = (right + left) / (right - left);
    projection[9] = (top + bottom) / (top - bottom);
    projection[10] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    projection[11] = -1.0f;
    projection[14] = -(2.0f * farPlane * nearPlane) / (farPlane - nearPlane);
    // The eye back by the distance, turned down by the pitch about x, and
    // the model's home centre moved to the turn's centre.
    translate(modelView, 0.0f, 0.0f, static_cast<float>(-setup.distance));
    const float angle = static_cast<float>(setup.pitchDegrees);
    const float s = static_cast<float>(std::sin(angle * std::numbers::pi / 180.0));
    const float c = static_cast<float>(std::cos(angle * std::numbers::pi / 180.0));
    Matrix turn = identity();
    turn[5] = c;
    turn[10] = c;
    turn[9] = -s;
    turn[6] = s;
    modelView = multiply(modelView, turn);
    translate(modelView, 0.0f, 0.0f, static_cast<float>(kHomeDistance));
  }
  camera.projection = widened(projection);
  camera.modelView = widened(modelView);
  return camera;
}
