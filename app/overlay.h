// The text overlay: frame-rate counter and the three hint lines, drawn last in
// every frame over the whole window.
#pragma once

#include <cstdint>

struct OverlayState {
  int32_t frameCount = 0;
  int32_t fpsTimeBase = 0;  // elapsed ms of the last rate update
  char fpsText[32] = {};
  void* hudFont = nullptr;  // GLUT bitmap font
  // Pixels the text moves right and down from its place (a front end with a
  // panel over the top-left corner moves it beside the panel); the
  // programs leave it where it is.
  int32_t offsetX = 0;
  int32_t offsetY = 0;
  // A front end that measures its frame rate itself draws the rate line
  // with drawOverlayRateLine (furview: over the scene's kept picture too);
  // drawOverlay then neither counts frames nor draws fpsText. The programs
  // leave it off.
  bool callerDrawsRate = false;
};

// Counts one frame at elapsed time nowMs; when more than 1000 ms passed since
// the last update, formats the rate into fpsText and starts a new interval.
// Returns whether the text was updated.
bool countFrame(OverlayState& overlay, int32_t nowMs);

// Counts the frame and draws the overlay (GL).
void drawOverlay(OverlayState& overlay);

// Draws text where the overlay's frame rate stands, in the overlay's colour
// and font (GL; leaves the matrices as it found them).
void drawOverlayRateLine(const OverlayState& overlay, const char* text);

// Pushes the projection and replaces it with the 200 x 200 top-left overlay
// projection; leaves the matrix mode at GL_MODELVIEW.
void setOverlayProjection();
