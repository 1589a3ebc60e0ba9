// The skinned tube: geometry, weights that hand the middle of the tube from
// the root bone to the bending one, and the glTF text around them.
#include "animation/skinnedtube.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "animation/transform.h"

namespace {

// Each group of three bytes becomes a 24-bit word, which is read out as four 6-bit digits, high
// first. Missing trailing bytes read as zero, and their digits become '='. For example, 4 bytes
// give 8 characters, the last two being "==".
std::string base64(const std::vector<uint8_t>& bytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // The reservation is the exact output length: every started group of three bytes yields four
  // characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const uint32_t b0 = bytes[i];
    const uint32_t b1 = i + 1 < bytes.size() ? bytes[i + 1] : 0;
    const uint32_t b2 = i + 2 < bytes.size() ? bytes[i + 2] : 0;
    const uint32_t word = (b0 << 16) | (b1 << 8) | b2;
    out += kDigits[(word >> 18) & 63];
    out += kDigits[(word >> 12) & 63];
    // One leftover byte needs only two digits and two '='. Two leftover bytes need three digits
    // and one '='.
    out += i + 1 < bytes.size() ? kDigits[(word >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[word & 63] : '=';
  }
  return out;
}

// Appends raw values, keeping every view 4-byte aligned.
template <typename T>
size_t append(std::vector<uint8_t>& buffer, const std::vector<T>& values) {
  // The values are copied in their in-memory byte layout, which glTF reads as little-endian. The
  // returned offset is where they start. The padding zeros after them are not counted by any view,
  // whose lengths come from the element counts.
  const size_t offset = buffer.size();
  buffer.resize(offset + values.size() * sizeof(T));
  std::memcpy(buffer.data() + offset, values.data(), values.size() * sizeof(T));
  while (buffer.size() % 4 != 0) buffer.push_back(0);
  return offset;
}

std::string number(double value) {
  char text[40];
  // Nine significant digits are enough for any float to read back exactly, while round values stay
  // short (2 prints as "2").
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

// Weight of the bending bone at height y: none below 35 % of the length,
// all above 65 %, a straight ramp between.
float upperWeight(float y, float length) { return std::clamp((y / length - 0.35f) / 0.3f, 0.0f, 1.0f); }

}  // namespace

// Ring i sits at height length * i / (rings - 1), so the first ring is at 0 and the last at
// length. The default 9 rings are 0.25 apart. The angle stops one step short of a full turn, so
// the seam has no duplicate vertex. Vertex index = i * segments + j.
std::vector<Vec3> skinnedTubePositions(const SkinnedTubeShape& shape) {
  std::vector<Vec3> positions;
  positions.reserve(size_t{shape.rings} * shape.segments);
  for (uint32_t i = 0; i < shape.rings; ++i) {
    const float y = shape.length * static_cast<float>(i) / static_cast<float>(shape.rings - 1);
    for (uint32_t j = 0; j < shape.segments; ++j) {
      const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(j) / static_cast<float>(shape.segments);
      positions.push_back({shape.radius * std::cos(a), y, shape.radius * std::sin(a)});
    }
  }
  return positions;
}

// Each quad joins ring i to ring i + 1, and (j + 1) % n closes the seam. With n = 12 and j = 11: a
// = 11, b = 0, c = 23, d = 12. The count is (rings - 1) * segments * 6, which is 576 for the
// defaults.
std::vector<uint32_t> skinnedTubeIndices(const SkinnedTubeShape& shape) {
  std::vector<uint32_t> indices;
  const uint32_t n = shape.segments;
  for (uint32_t i = 0; i + 1 < shape.rings; ++i) {
    for (uint32_t j = 0; j < n; ++j) {
      const uint32_t a = i * n + j, b = i * n + (j + 1) % n;
      const uint32_t c = a + n, d = b + n;
      // Counter-clockwise seen from outside: the angle grows from +x to +z.
      indices.insert(indices.end(), {a, c, b, b, c, d});
    }
  }
  return indices;
}

// The eight arrays are appended in a fixed order. Buffer view k and accessor k both stand for the
// k-th array, and the JSON below names them by those numbers. Reordering the append calls means
// renumbering every reference.
std::string skinnedTubeGltf(const SkinnedTubeShape& shape) {
  const std::vector<Vec3> positions = skinnedTubePositions(shape);
  const std::vector<uint32_t> indices = skinnedTubeIndices(shape);
  const size_t count = positions.size();
  std::vector<uint16_t> joints;
  std::vector<float> weights;
  joints.reserve(count * 4);
  weights.reserve(count * 4);
  // Bounds are seeded from the first position for the POSITION accessor's min and max, which glTF
  // requires.
  Vec3 low = positions.front(), high = positions.front();
  for (const Vec3& p : positions) {
    const float w = upperWeight(p.y, shape.length);
    // Joint slots 0 and 1 are indexes into the skin's joint list, not node numbers. The two unused
    // slots carry weight 0. With length 2, a vertex at y = 1 gets 0.5 and 0.5, at y <= 0.7 only
    // the root, and at y >= 1.3 only the middle bone.
    joints.insert(joints.end(), {0, 1, 0, 0});
    weights.insert(weights.end(), {1.0f - w, w, 0.0f, 0.0f});
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
  std::vector<float> uvs;
  // The loops run in the same ring-then-segment order as the positions, so the k-th pair belongs
  // to vertex k.
  for (uint32_t i = 0; i < shape.rings; ++i) {
    for (uint32_t j = 0; j < shape.segments; ++j) {
      // glTF's v runs down the picture.
      uvs.insert(uvs.end(), {static_cast<float>(j) / static_cast<float>(shape.segments),
                             1.0f - static_cast<float>(i) / static_cast<float>(shape.rings - 1)});
    }
  }
  std::vector<float> flat;
  flat.reserve(count * 3);
  // Positions are flattened to plain floats so the bytes written do not depend on Vec3's layout.
  for (const Vec3& p : positions) flat.insert(flat.end(), {p.x, p.y, p.z});
  // Column-major inverse binds: the root's is the identity, the middle
  // bone's moves the middle down to the origin.
  const float half = shape.length * 0.5f;
  // Elements 12 to 15 are the second matrix's fourth column, (0, -half, 0, 1), a translation down
  // the y axis.
  const std::vector<float> inverseBinds = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1,
                                           1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -half, 0, 1};
  const std::vector<float> times = {0.0f, shape.clipSeconds};
  const Quat bent = axisAngle({0, 0, 1}, shape.bendRadians);
  // glTF stores rotations as x, y, z, w. The first key is the identity, so the tube starts
  // straight.
  const std::vector<float> rotations = {0, 0, 0, 1, bent.x, bent.y, bent.z, bent.w};

  std::vector<uint8_t> buffer;
  const size_t positionsAt = append(buffer, flat);
  const size_t indicesAt = append(buffer, indices);
  const size_t jointsAt = append(buffer, joints);
  const size_t weightsAt = append(buffer, weights);
  const size_t bindsAt = append(buffer, inverseBinds);
  const size_t timesAt = append(buffer, times);
  const size_t rotationsAt = append(buffer, rotations);
  const size_t uvsAt = append(buffer, uvs);
  // The UVs are always written to the buffer but are referenced only when a texture is named.
  const bool textured = !shape.textureUri.empty();

  auto view = [](size_t offset, size_t length) {
    return "{\"buffer\":0,\"byteOffset\":" + std::to_string(offset) + ",\"byteLength\":" + std::to_string(length) + "}";
  };
  // The object is left unclosed so callers can append min and max before the closing brace.
  auto accessor = [](int viewIndex, int componentType, size_t accessorCount, const char* type) {
    return "{\"bufferView\":" + std::to_string(viewIndex) + ",\"componentType\":" + std::to_string(componentType) +
           ",\"count\":" + std::to_string(accessorCount) + ",\"type\":\"" + type + "\"";
  };
  // Nodes 0 (the mesh) and 1 (the root joint) are the scene roots. Node 2, the root's child, rests
  // half the length up, at the tube's middle.
  std::string text = "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0,1]}],\n";
  text += "\"nodes\":[{\"name\":\"tube\",\"mesh\":0,\"skin\":0},"
          "{\"name\":\"root\",\"children\":[2]},"
          "{\"name\":\"middle\",\"translation\":[0," + number(half) + ",0]}],\n";
  // Joint slot 0 names node 1 and slot 1 names node 2. Accessor 4 holds their inverse binds in the
  // same order.
  text += "\"skins\":[{\"joints\":[1,2],\"inverseBindMatrices\":4}],\n";
  text += "\"materials\":[{\"name\":\"coat\",\"pbrMetallicRoughness\":{\"baseColorFactor\":[" + number(shape.colour[0]) +
          "," + number(shape.colour[1]) + "," + number(shape.colour[2]) + "," + number(shape.colour[3]) +
          "]" + (textured ? ",\"baseColorTexture\":{\"index\":0}" : "") + ",\"metallicFactor\":0}}],\n";
  if (textured) {
    text += "\"textures\":[{\"source\":0}],\"images\":[{\"uri\":\"" + shape.textureUri + "\"}],\n";
  }
  text += std::string("\"meshes\":[{\"name\":\"tube\",\"primitives\":[{\"attributes\":{\"POSITION\":0,\"JOINTS_0\":2,"
          "\"WEIGHTS_0\":3") + (textured ? ",\"TEXCOORD_0\":7" : "") +
          "},\"indices\":1,\"material\":0}]}],\n";
  // The single channel turns node 2. Input accessor 5 holds the two times and output accessor 6
  // the two rotations.
  text += "\"animations\":[{\"name\":\"" + shape.clipName +
          "\",\"channels\":[{\"sampler\":0,\"target\":{\"node\":2,\"path\":\"rotation\"}}],"
          "\"samplers\":[{\"input\":5,\"output\":6,\"interpolation\":\"LINEAR\"}]}],\n";
  // The component types are glTF's codes for float (5126), unsigned int (5125) and unsigned short
  // (5123). They match the 4-, 4- and 2-byte element sizes used for the view lengths below.
  text += "\"accessors\":[" + accessor(0, 5126, count, "VEC3") + ",\"min\":[" + number(low.x) + "," + number(low.y) +
          "," + number(low.z) + "],\"max\":[" + number(high.x) + "," + number(high.y) + "," + number(high.z) + "]},";
  text += accessor(1, 5125, indices.size(), "SCALAR") + "},";
  text += accessor(2, 5123, count, "VEC4") + "},";
  text += accessor(3, 5126, count, "VEC4") + "},";
  text += accessor(4, 5126, 2, "MAT4") + "},";
  // glTF also requires min and max on an animation's input accessor: here 0 and the clip's length.
  text += accessor(5, 5126, 2, "SCALAR") + ",\"min\":[0],\"max\":[" + number(shape.clipSeconds) + "]},";
  text += accessor(6, 5126, 2, "VEC4") + "},";
  text += accessor(7, 5126, count, "VEC2") + "}],\n";
  text += "\"bufferViews\":[" + view(positionsAt, flat.size() * 4) + "," + view(indicesAt, indices.size() * 4) + "," +
          view(jointsAt, joints.size() * 2) + "," + view(weightsAt, weights.size() * 4) + "," +
          view(bindsAt, inverseBinds.size() * 4) + "," + view(timesAt, times.size() * 4) + "," +
          view(rotationsAt, rotations.size() * 4) + "," + view(uvsAt, uvs.size() * 4) + "],\n";
  // byteLength covers the whole buffer, padding included, so it can exceed the sum of the view
  // lengths.
  text += "\"buffers\":[{\"byteLength\":" + std::to_string(buffer.size()) +
          ",\"uri\":\"data:application/octet-stream;base64," + base64(buffer) + "\"}]}\n";
  return text;
}

// OBJ counts vertices from 1, hence the + 1. Faces keep the same outward winding as the glTF
// triangles.
std::string skinnedTubeObj(const SkinnedTubeShape& shape) {
  std::string text;
  for (const Vec3& p : skinnedTubePositions(shape)) {
    text += "v " + number(p.x) + " " + number(p.y) + " " + number(p.z) + "\n";
  }
  const std::vector<uint32_t> indices = skinnedTubeIndices(shape);
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    text += "f " + std::to_string(indices[i] + 1) + " " + std::to_string(indices[i + 1] + 1) + " " +
            std::to_string(indices[i + 2] + 1) + "\n";
  }
  return text;
}
