// furview's first view: long boxes lying along each axis and a body with a
// big head at one end and a thin tail at the other (a format without axes),
// a glTF file facing +Z and a COLLADA file with Z up, generated here.
// Each must stand upright, its front turned three-quarters to the eye, with
// an outline of at least 70 % of the largest in a full turn.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "furview/firstview.h"
#include "model/assimpread.h"
#include "testsupport/temp_folder.h"

namespace {

struct Shape {
  std::vector<Vec3> points;
  std::vector<std::array<uint32_t, 3>> triangles;
};

// A box from lo to hi, wound outward.
void addBox(Shape& shape, Vec3 lo, Vec3 hi) {
  const uint32_t base = static_cast<uint32_t>(shape.points.size());
  for (int i = 0; i < 8; ++i) {
    shape.points.push_back({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
  }
  const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& q : quads) {
    shape.triangles.push_back({base + q[0], base + q[1], base + q[2]});
    shape.triangles.push_back({base + q[0], base + q[2], base + q[3]});
  }
}

// A tall box (height 3 along up) with a nose sticking out along front: the
// model whose standing and facing the test can see.
Shape tallBoxWithNose(Vec3 up, Vec3 front) {
  Shape shape;
  const auto along = [&](float u, float f, float s) {
    const Vec3 side = cross(up, front);
    return up * u + front * f + side * s;
  };
  const auto box = [&](Vec3 a, Vec3 b) {
    addBox(shape, {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)},
           {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)});
  };
  box(along(-1.5f, -0.5f, -0.5f), along(1.5f, 0.5f, 0.5f));
  box(along(0.8f, 0.5f, -0.2f), along(1.2f, 1.5f, 0.2f));
  return shape;
}

// Positions about the bounding box's centre, as furview keeps them.
void centre(std::vector<Vec3>& points) {
  Vec3 lo = points.front(), hi = points.front();
  for (const Vec3& p : points) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  const Vec3 middle = (lo + hi) * 0.5f;
  for (Vec3& p : points) p -= middle;
}

std::string base64(const std::vector<uint8_t>& bytes) {
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const uint32_t n = (uint32_t{bytes[i]} << 16) | (i + 1 < bytes.size() ? uint32_t{bytes[i + 1]} << 8 : 0) |
                       (i + 2 < bytes.size() ? uint32_t{bytes[i + 2]} : 0);
    out += digits[(n >> 18) & 63];
    out += digits[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? digits[n & 63] : '=';
  }
  return out;
}

// The shape as a glTF 2.0 file (one mesh, its buffer inline).
std::string gltfText(const Shape& shape) {
  std::vector<uint8_t> bytes(shape.points.size() * 12 + shape.triangles.size() * 12);
  float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
  for (size_t i = 0; i < shape.points.size(); ++i) {
    const float xyz[3] = {shape.points[i].x, shape.points[i].y, shape.points[i].z};
    std::memcpy(&bytes[i * 12], xyz, 12);
    for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], xyz[k]), hi[k] = std::max(hi[k], xyz[k]);
  }
  const size_t indexStart = shape.points.size() * 12;
  for (size_t t = 0; t < shape.triangles.size(); ++t) std::memcpy(&bytes[indexStart + t * 12], shape.triangles[t].data(), 12);
  const auto number = [](float v) { return std::to_string(v); };
  return R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[{"mesh":0}],)"
         R"("meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1}]}],)"
         R"("buffers":[{"byteLength":)" + std::to_string(bytes.size()) +
         R"(,"uri":"data:application/octet-stream;base64,)" + base64(bytes) + R"("}],)" +
         R"("bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":)" + std::to_string(indexStart) +
         R"(},{"buffer":0,"byteOffset":)" + std::to_string(indexStart) +
         R"(,"byteLength":)" + std::to_string(bytes.size() - indexStart) + R"(}],)" +
         R"("accessors":[{"bufferView":0,"componentType":5126,"count":)" + std::to_string(shape.points.size()) +
         R"(,"type":"VEC3","min":[)" + number(lo[0]) + "," + number(lo[1]) + "," + number(lo[2]) + R"(],"max":[)" +
         number(hi[0]) + "," + number(hi[1]) + "," + number(hi[2]) + R"(]},)" +
         R"({"bufferView":1,"componentType":5125,"count":)" + std::to_string(shape.triangles.size() * 3) +
         R"(,"type":"SCALAR"}]})";
}

// The shape as a COLLADA file declaring Z up.
std::string colladaZUpText(const Shape& shape) {
  std::string positions, indices;
  for (const Vec3& p : shape.points) positions += std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z) + " ";
  for (const auto& t : shape.triangles) indices += std::to_string(t[0]) + " " + std::to_string(t[1]) + " " + std::to_string(t[2]) + " ";
  const std::string count = std::to_string(shape.points.size());
  return R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <asset><unit name="meter" meter="1"/><up_axis>Z_UP</up_axis></asset>
  <library_geometries><geometry id="g"><mesh>
    <source id="p"><float_array id="pa" count=")" + std::to_string(shape.points.size() * 3) + R"(">)" + positions +
         R"(</float_array>
      <technique_common><accessor source="#pa" count=")" + count + R"(" stride="3"><param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/></accessor></technique_common></source>
    <vertices id="v"><input semantic="POSITION" source="#p"/></vertices>
    <triangles count=")" + std::to_string(shape.triangles.size()) + R"("><input semantic="VERTEX" source="#v" offset="0"/><p>)" +
         indices + R"(</p></triangles>
  </mesh></geometry></library_geometries>
  <library_visual_scenes><visual_scene id="s"><node id="n"><instance_geometry url="#g"/></node></visual_scene></library_visual_scenes>
  <scene><instance_visual_scene url="#s"/></scene>
</COLLADA>
)";
}

// A model as furview reads a file of it: positions about their centre,
// the file's axes.
struct ReadShape {
  Shape shape;
  std::optional<ModelAxes> axes;
};

ReadShape readThroughLibrary(const std::string& text, const std::string& name) {
  TempFolder folder("firstview");
  const std::string path = folder.write(name, text);
  ObjReadResult read = readAssimpModel(path);
  EXPECT_TRUE(read.model != nullptr) << name;
  ReadShape out;
  if (read.model == nullptr) return out;
  const ObjModel& model = *read.model;
  out.shape.points.assign(model.vertices.begin() + 1, model.vertices.end());
  for (const ObjTriangle& t : model.triangles) {
    out.shape.triangles.push_back({static_cast<uint32_t>(t.vertexIndices[0] - 1),
                                   static_cast<uint32_t>(t.vertexIndices[1] - 1),
                                   static_cast<uint32_t>(t.vertexIndices[2] - 1)});
  }
  out.axes = model.axes;
  return out;
}

struct FirstViewCase {
  const char* name;
  std::function<ReadShape()> make;
  // In the read model's own space: the way it stands, and its front (zero:
  // a model without one; any level axis may serve).
  Vec3 up;
  Vec3 front;
};

std::ostream& operator<<(std::ostream& out, const FirstViewCase& c) { return out << c.name; }

ReadShape longBox(Vec3 along) {
  ReadShape read;
  const Vec3 half = Vec3{0.3f, 0.3f, 0.3f} + along * 1.7f;
  addBox(read.shape, Vec3{} - half, half);
  return read;
}

// A level body along front with a big head block at its front end and a
// thin tail at its back, +Y up: its outline is about the same from either
// end, and only the surface's lean toward the head tells its front.
ReadShape bodyWithHeadAndTail(Vec3 front) {
  ReadShape read;
  const Vec3 side = cross(Vec3{0.0f, 1.0f, 0.0f}, front);
  const auto box = [&](float f0, float f1, float y0, float y1, float s) {
    const Vec3 a = front * f0 + side * -s + Vec3{0.0f, y0, 0.0f};
    const Vec3 b = front * f1 + side * s + Vec3{0.0f, y1, 0.0f};
    addBox(read.shape, {std::min(a.x, b.x), y0, std::min(a.z, b.z)}, {std::max(a.x, b.x), y1, std::max(a.z, b.z)});
  };
  box(-1.0f, 1.0f, -0.3f, 0.3f, 0.3f);    // body
  box(1.0f, 1.6f, -0.3f, 0.5f, 0.35f);    // head
  box(-1.8f, -1.0f, 0.1f, 0.2f, 0.05f);   // tail
  return read;
}

class FirstViewTest : public ::testing::TestWithParam<FirstViewCase> {};

TEST_P(FirstViewTest, StandsUprightFromTheFrontThreeQuarterShowingMostOfItsOutline) {
  const FirstViewCase& c = GetParam();
  ReadShape read = c.make();
  ASSERT_FALSE(read.shape.points.empty());
  centre(read.shape.points);
  const OutlineModel model{read.shape.points, read.shape.triangles};
  const Mat4 turn = firstViewTurn(model, read.axes);

  // Upright: the model's up is the world's.
  const Vec3 up = transformDirection(turn, c.up);
  EXPECT_NEAR(up.y, 1.0f, 1e-4f) << "up goes to (" << up.x << ", " << up.y << ", " << up.z << ")";
  // From the front three-quarter: the front lies level, 45 degrees aside
  // from the eye (+z). Without a front of its own, one of the level axes
  // stands for it.
  const double quarter = std::sin(kThreeQuarterDegrees * std::numbers::pi / 180.0);
  std::vector<Vec3> fronts{c.front};
  if (length(c.front) == 0.0f) fronts = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
  bool threeQuarter = false;
  for (const Vec3& front : fronts) {
    const Vec3 f = transformDirection(turn, front);
    threeQuarter = threeQuarter || (std::fabs(f.y) < 1e-4f && std::fabs(f.x - quarter) < 1e-4 &&
                                    std::fabs(f.z - quarter) < 1e-4);
  }
  EXPECT_TRUE(threeQuarter) << "the front goes to " << [&] {
    const Vec3 f = transformDirection(turn, fronts.front());
    return std::to_string(f.x) + ", " + std::to_string(f.y) + ", " + std::to_string(f.z);
  }() << [&] {
    std::string areas = "; outlines of fronts +z +x -z -x:";
    for (const Vec3& front : {Vec3{0, 0, 1}, Vec3{1, 0, 0}, Vec3{0, 0, -1}, Vec3{-1, 0, 0}}) {
      areas += " " + std::to_string(outlineArea(model, standingTurn(ModelAxes{{0, 1, 0}, front})));
    }
    return areas;
  }();

  // Its outline against the largest of a full turn about the vertical.
  const double shown = outlineArea(model, turn);
  double largest = 0.0;
  for (int degrees = 0; degrees < 360; degrees += 5) {
    largest = std::max(largest, outlineArea(model, yawTurn(degrees) * turn));
  }
  ASSERT_GT(largest, 0.0);
  EXPECT_GE(shown / largest, 0.70) << "outline " << shown << " of " << largest;
}

INSTANTIATE_TEST_SUITE_P(
    Models, FirstViewTest,
    ::testing::Values(
        FirstViewCase{"box_along_x", [] { return longBox({1, 0, 0}); }, {0, 1, 0}, {}},
        FirstViewCase{"box_along_y", [] { return longBox({0, 1, 0}); }, {0, 1, 0}, {}},
        FirstViewCase{"box_along_z", [] { return longBox({0, 0, 1}); }, {0, 1, 0}, {}},
        // The head's end is the front, whichever level axis it lies on.
        FirstViewCase{"head_toward_plus_x", [] { return bodyWithHeadAndTail({1, 0, 0}); }, {0, 1, 0}, {1, 0, 0}},
        FirstViewCase{"head_toward_minus_x", [] { return bodyWithHeadAndTail({-1, 0, 0}); }, {0, 1, 0}, {-1, 0, 0}},
        FirstViewCase{"head_toward_plus_z", [] { return bodyWithHeadAndTail({0, 0, 1}); }, {0, 1, 0}, {0, 0, 1}},
        FirstViewCase{"head_toward_minus_z", [] { return bodyWithHeadAndTail({0, 0, -1}); }, {0, 1, 0}, {0, 0, -1}},
        // glTF stands +Y up facing +Z; the library reads it as it is.
        FirstViewCase{"gltf_facing_z",
                      [] { return readThroughLibrary(gltfText(tallBoxWithNose({0, 1, 0}, {0, 0, 1})), "facing.gltf"); },
                      {0, 1, 0},
                      {0, 0, 1}},
        // Z up, facing -Y as such files do; the library reads it +Y up,
        // its front then along +Z.
        FirstViewCase{"collada_z_up",
                      [] { return readThroughLibrary(colladaZUpText(tallBoxWithNose({0, 0, 1}, {0, -1, 0})), "zup.dae"); },
                      {0, 1, 0},
                      {0, 0, 1}}),
    [](const ::testing::TestParamInfo<FirstViewCase>& info) { return std::string(info.param.name); });

// The fixtures are what the cases say: the COLLADA file's tall axis comes
// out along +Y and its nose along +Z, the glTF file's as written.
TEST(FirstViewFixtures, TheLibraryReadsTheFilesAxesAsTheCasesExpect) {
  for (const auto& [read, name] : {std::pair{readThroughLibrary(colladaZUpText(tallBoxWithNose({0, 0, 1}, {0, -1, 0})), "zup.dae"), "collada"},
                                   std::pair{readThroughLibrary(gltfText(tallBoxWithNose({0, 1, 0}, {0, 0, 1})), "facing.gltf"), "gltf"}}) {
    ASSERT_TRUE(read.axes.has_value()) << name;
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const Vec3& p : read.shape.points) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    EXPECT_NEAR(hi.y - lo.y, 3.0f, 1e-4f) << name;  // standing along +Y
    EXPECT_NEAR(hi.z, 1.5f, 1e-4f) << name;         // the nose along +Z
    EXPECT_NEAR(lo.z, -0.5f, 1e-4f) << name;
  }
}

// The surface leans toward the head, not the tail; a box leans nowhere and
// keeps +Z for its front, as the outline alone chooses.
TEST(FirstViewLean, LeansTowardTheHeavierEndAndNotAtAllForABox) {
  ReadShape animal = bodyWithHeadAndTail({1, 0, 0});
  const Vec3 lean = levelLean(OutlineModel{animal.shape.points, animal.shape.triangles});
  EXPECT_GT(lean.x, 0.05f);
  EXPECT_NEAR(lean.z, 0.0f, 1e-5f);
  EXPECT_EQ(lean.y, 0.0f);

  ReadShape box = longBox({1, 0, 0});
  const OutlineModel boxModel{box.shape.points, box.shape.triangles};
  EXPECT_EQ(length(levelLean(boxModel)), 0.0f);
  const Vec3 front = transformDirection(firstViewTurn(boxModel, std::nullopt), Vec3{0, 0, 1});
  const double quarter = std::sin(kThreeQuarterDegrees * std::numbers::pi / 180.0);
  EXPECT_NEAR(front.x, quarter, 1e-4);
  EXPECT_NEAR(front.z, quarter, 1e-4);
}

// A format without axes is not turned upside down or onto its side by the
// outline: +Y stays up even where another up would show more.
TEST(FirstViewOutline, TurnsAndPitchChangeTheOutlineAsTheyShould) {
  ReadShape read = longBox({0, 0, 1});
  const OutlineModel model{read.shape.points, read.shape.triangles};
  // End-on, level: a 0.6 square; broadside: 0.6 x 4.
  const double endOn = outlineArea(model, Mat4{}, 0.0, 200);
  const double broadside = outlineArea(model, yawTurn(90.0), 0.0, 200);
  EXPECT_NEAR(endOn, 0.36, 0.36 * 0.1);
  EXPECT_NEAR(broadside, 2.4, 2.4 * 0.05);
  EXPECT_GT(outlineArea(model, Mat4{}, 30.0, 200), endOn * 2.0);  // from above its top shows
}

}  // namespace
