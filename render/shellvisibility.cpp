// Cluster boxes, the near-plane check and the runs of shell faces that may
// show: the pure side of the skin test. No GL here.
#include "render/shellvisibility.h"

#include <algorithm>
#include <cmath>

namespace {

struct V3 {
  float x = 0, y = 0, z = 0;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float length(V3 a) { return std::sqrt(dot(a, a)); }
V3 unit(V3 a) {
  const float l = length(a);
  return l > 1e-12f ? a * (1.0f / l) : V3{};
}

// An orthonormal frame whose third axis follows the cluster's faces, so a
// patch of surface gets a thin box.
void clusterFrame(std::span<const FurVertexRecord> records, V3 axes[3]) {
  V3 normal;
  for (size_t r = 0; r + 2 < records.size(); r += 3) {
    const V3 a{records[r].position[0], records[r].position[1], records[r].position[2]};
    const V3 b{records[r + 1].position[0], records[r + 1].position[1], records[r + 1].position[2]};
    const V3 c{records[r + 2].position[0], records[r + 2].position[1], records[r + 2].position[2]};
    normal = normal + cross(b - a, c - a);
  }
  normal = unit(normal);
  if (!(length(normal) > 0.5f)) {
    axes[0] = {1, 0, 0};
    axes[1] = {0, 1, 0};
    axes[2] = {0, 0, 1};
    return;
  }
  const V3 other = std::fabs(normal.x) < 0.6f ? V3{1, 0, 0} : V3{0, 1, 0};
  axes[0] = unit(cross(other, normal));
  axes[1] = cross(normal, axes[0]);
  axes[2] = normal;
}

}  // namespace

void shellClusterBoxes(std::span<const FurVertexRecord> shellRecords, uint32_t clusterFaces, float reach,
                       std::vector<ClusterBox>& boxes) {
  boxes.clear();
  if (clusterFaces == 0) return;
  const size_t faces = shellRecords.size() / 3;
  const size_t perBox = static_cast<size_t>(clusterFaces) * 3;
  const float along = std::fabs(reach);
  for (size_t first = 0; first < faces * 3; first += perBox) {
    const size_t end = std::min(first + perBox, faces * 3);
    const std::span<const FurVertexRecord> records = shellRecords.subspan(first, end - first);
    V3 axes[3];
    clusterFrame(records, axes);
    float lo[3] = {INFINITY, INFINITY, INFINITY};
    float hi[3] = {-INFINITY, -INFINITY, -INFINITY};
    float bend = 0.0f;
    float scale = 0.0f;
    const auto take = [&](V3 p) {
      for (int a = 0; a < 3; ++a) {
        const float d = dot(p, axes[a]);
        lo[a] = std::min(lo[a], d);
        hi[a] = std::max(hi[a], d);
      }
      scale = std::max({scale, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    };
    for (const FurVertexRecord& record : records) {
      // Where the shell programs can take this corner: along the hair
      // direction as it is or made unit length, along the unit normal, or
      // on the arc between the two unit directions (a bending blade).
      const V3 root{record.position[0], record.position[1], record.position[2]};
      const V3 dir{record.position[3], record.texCoord[2], record.texCoord[3]};
      const V3 dirUnit = unit(dir);
      const V3 normalUnit = unit(V3{record.normal[0], record.normal[1], record.normal[2]});
      take(root);
      take(root + dir * along);
      take(root + dirUnit * along);
      take(root + normalUnit * along);
      const float cosine = std::clamp(dot(dirUnit, normalUnit), -1.0f, 1.0f);
      bend = std::max(bend, along * (1.0f - std::sqrt((1.0f + cosine) * 0.5f)));
    }
    // The arc bulges out of the hull of its ends by at most bend; positions
    // a few ulps off the box must still fall inside it.
    const float margin = bend + 1e-4f * (scale + along) + 1e-6f;
    ClusterBox box;
    for (int corner = 0; corner < 8; ++corner) {
      V3 p;
      for (int a = 0; a < 3; ++a) p = p + axes[a] * (((corner >> a) & 1) ? hi[a] + margin : lo[a] - margin);
      box.corners[corner][0] = p.x;
      box.corners[corner][1] = p.y;
      box.corners[corner][2] = p.z;
    }
    boxes.push_back(box);
  }
}

bool boxBeyondNearPlane(const float m[16], const ClusterBox& box) {
  for (const auto& c : box.corners) {
    const float x = c[0], y = c[1], z = c[2];
    const float clipZ = m[2] * x + m[6] * y + m[10] * z + m[14];
    const float clipW = m[3] * x + m[7] * y + m[11] * z + m[15];
    // Not finite (a NaN position) fails too.
    if (!(clipW > 0.0f) || !(clipZ > -clipW * (1.0f - 1e-5f))) return false;
  }
  return true;
}

void visibleShellRuns(const ShellFaceIndexData& data, int shell, std::span<const uint32_t> visible,
                      std::vector<ShellRun>& runs) {
  runs.clear();
  const size_t clusters = data.clusterCount;
  if (shell < 0 || static_cast<size_t>(shell) >= data.count.size() || visible.size() < clusters ||
      data.clusterEntries.size() < data.count.size() * (clusters + 1)) {
    return;
  }
  const uint32_t* row = data.clusterEntries.data() + static_cast<size_t>(shell) * (clusters + 1);
  const uint32_t base = data.first[shell];
  size_t c = 0;
  while (c < clusters) {
    while (c < clusters && visible[c] == 0) ++c;
    const size_t start = c;
    while (c < clusters && visible[c] != 0) ++c;
    const uint32_t begin = row[start];
    const uint32_t end = row[c];
    if (end <= begin) continue;
    // Hidden clusters with no face on this shell leave no gap.
    if (!runs.empty() && runs.back().first + runs.back().count == base + begin) {
      runs.back().count += end - begin;
    } else {
      runs.push_back(ShellRun{base + begin, end - begin});
    }
  }
}

uint64_t hiddenShellPairs(const ShellFaceIndexData& data, std::span<const uint32_t> visible) {
  const size_t clusters = data.clusterCount;
  if (visible.size() < clusters || data.clusterEntries.size() < data.count.size() * (clusters + 1)) return 0;
  uint64_t hidden = 0;
  for (size_t shell = 0; shell < data.count.size(); ++shell) {
    const uint32_t* row = data.clusterEntries.data() + shell * (clusters + 1);
    for (size_t c = 0; c < clusters; ++c) {
      if (visible[c] == 0) hidden += row[c + 1] - row[c];
    }
  }
  return hidden;
}
