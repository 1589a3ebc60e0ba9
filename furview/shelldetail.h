// How many triangles the shells are drawn over: the detail setting turned
// into a target for the simplified shell surface. Automatic aims at a few
// pixels per shell triangle: the model's outline covers pi r^2 pixels (r its
// radius in pixels at the window's size and the eye's distance), its front
// and back halves each about that much, so the whole surface spreads over
// 2 pi r^2 pixels, and the target is that over kPixelsPerShellTriangle
// (the shells cost about their triangles on llvmpipe; at 40 the look check
// of furbench --compare-preset still finds the same area and colour). No
// GL here.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr double kPixelsPerShellTriangle = 40.0;
// Below this automatic does not go: models of fewer than twice as many
// faces (the programs' among them) always keep every face.
inline constexpr size_t kMinAutomaticShellTriangles = 5000;
// A surface is made again only when the target moved by more than this
// factor, so a window being resized does not simplify on every frame.
inline constexpr double kShellDetailStep = 1.5;

// The model's radius in pixels: radius at distance through a lens of focal
// length focal (pixels per unit of tangent).
double radiusInPixels(double radius, double distance, double focal);

// Automatic's target for a model of this radius in pixels.
size_t automaticShellTriangles(double radiusPixels);

// The target of a detail setting (kShellDetailFull, kShellDetailAutomatic or
// a budget) for a mesh of faces faces; 0 means every face (also when the
// target would not be below the face count, and for automatic when it would
// not halve them).
size_t shellTriangleTarget(int32_t detail, double radiusPixels, size_t faces);

// Shells by screen size: the shells stand spacing apart, so the fur's
// length on the window is furPixels and shells closer than a pixel there
// draw the same strand twice. Every stride-th shell is drawn, down from the
// outermost (the fur keeps its length), so that neighbours stay at most a
// pixel apart: the strands stay continuous. Never fewer than
// kMinShellsOnScreen, which keeps the shading's steps from the root to the tip.
inline constexpr int kMinShellsOnScreen = 4;

// The stride for shellCount shells (the innermost, the skin's, not drawn)
// over furPixels of fur; 1 draws every shell.
int shellStrideForScreen(int shellCount, double furPixels);

// Whether the surface made for current (0: every face) should be made again
// for wanted: always between every face and a target, between two targets
// only beyond kShellDetailStep.
bool shellDetailOutdated(size_t current, size_t wanted);
