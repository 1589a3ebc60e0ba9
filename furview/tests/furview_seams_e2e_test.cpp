// Seams end to end: a cube written with four corners of its own per side
// (as exporters write hard edges) shows no dark crack along its edges. The
// same cube with the repeated corners moved 2e-5 apart, which no weld joins,
// shows the crack the measure looks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/tests/e2e_support.h"
#include "furview/tests/furview_e2e_support.h"
#include "testsupport/temp_folder.h"

namespace {

// The cube turned 40 degrees about the vertical axis, so that one of its
// vertical edges faces the eye and stands upright in the picture.
std::string cubeOfSeparateSides(float apart) {
  const float turn = 40.0f * 3.14159265f / 180.0f;
  std::string vertices;
  std::string faces;
  int count = 0;
  bool seen[2][2][2] = {};
  for (int axis = 0; axis < 3; ++axis) {
    for (int side : {-1, 1}) {
      const int u = (axis + 1) % 3;
      const int v = (axis + 2) % 3;
      const int base = count + 1;
      for (const auto& [a, b] : std::array<std::array<int, 2>, 4>{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}}) {
        int p[3];
        p[axis] = side;
        p[u] = a;
        p[v] = b;
        bool& repeated = seen[(p[0] + 1) / 2][(p[1] + 1) / 2][(p[2] + 1) / 2];
        const float x = static_cast<float>(p[0]) * std::cos(turn) + static_cast<float>(p[2]) * std::sin(turn);
        const float z = -static_cast<float>(p[0]) * std::sin(turn) + static_cast<float>(p[2]) * std::cos(turn);
        const float y = static_cast<float>(p[1]) + (repeated ? apart : 0.0f);
        repeated = true;
        char line[96];
        std::snprintf(line, sizeof line, "v %.6f %.6f %.6f\n", x, y, z);
        vertices += line;
        ++count;
      }
      char line[64];
      if (side > 0) {
        std::snprintf(line, sizeof line, "f %d %d %d %d\n", base, base + 1, base + 2, base + 3);
      } else {
        std::snprintf(line, sizeof line, "f %d %d %d %d\n", base, base + 3, base + 2, base + 1);
      }
      faces += line;
    }
  }
  return vertices + faces;
}

float luminance(const uint8_t* p) { return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]; }

struct EdgeDip {
  int x = 0;           // the darkest column near the picture's middle
  float depth = 0.0f;  // how far it lies below the darker of its two sides
};

// The front edge's column profile over the cube's middle rows: a crack is a
// dark line below both sides, where the two sides' own shading only steps.
EdgeDip frontEdgeDip(const RgbaPicture& picture) {
  const int y0 = picture.height * 3 / 10;
  const int y1 = picture.height * 7 / 10;
  const int x0 = picture.width / 2 - 60;
  const int x1 = picture.width / 2 + 60;
  std::vector<float> column;
  for (int x = x0; x < x1; ++x) {
    float sum = 0.0f;
    for (int y = y0; y < y1; ++y) sum += luminance(picture.at(x, y));
    column.push_back(sum / static_cast<float>(y1 - y0));
  }
  EdgeDip dip;
  float darkest = 1e9f;
  for (int i = 12; i + 12 < static_cast<int>(column.size()); ++i) {
    if (column[i] >= darkest) continue;
    darkest = column[i];
    dip.x = x0 + i;
    float left = 0.0f;
    float right = 0.0f;
    for (int k = 6; k < 12; ++k) {
      left += column[i - k] / 6.0f;
      right += column[i + k] / 6.0f;
    }
    dip.depth = std::min(left, right) - column[i];
  }
  return dip;
}

TEST(FurviewSeams, ACubeOfTwentyFourCornersShowsNoCrackAlongItsEdge) {
  TempFolder folder("furview-seams");
  const std::string welded = folder.write("cube24.obj", cubeOfSeparateSides(0.0f));
  const std::string apart = folder.write("cube24apart.obj", cubeOfSeparateSides(2e-5f));
  const RgbaPicture weldedPicture =
      furviewPicture({welded, "--no-panel"}, (folder.path / "welded.png").string(), FUR_RUNTIME_DIR);
  const RgbaPicture apartPicture =
      furviewPicture({apart, "--no-panel"}, (folder.path / "apart.png").string(), FUR_RUNTIME_DIR);
  ASSERT_FALSE(weldedPicture.pixels.empty());
  ASSERT_FALSE(apartPicture.pixels.empty());
  savePicture(weldedPicture, "furview-cube-welded");
  savePicture(apartPicture, "furview-cube-apart");

  const EdgeDip weldedDip = frontEdgeDip(weldedPicture);
  const EdgeDip apartDip = frontEdgeDip(apartPicture);
  std::printf("front edge: welded dip %.1f at x %d, 2e-5 apart dip %.1f at x %d (luminance below the darker side)\n",
              weldedDip.depth, weldedDip.x, apartDip.depth, apartDip.x);
  EXPECT_GE(apartDip.depth, 8.0f) << "the measure sees the crack of corners that are apart";
  EXPECT_LE(weldedDip.depth, 5.0f) << "welded corners leave no crack";
}

}  // namespace
