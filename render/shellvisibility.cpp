// Cluster boxes, the near-plane check, the runs of shell faces that may
// show and what decides whether an older answer still holds: the pure side
// of the skin test. No GL calls here.
#include "render/shellvisibility.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/vec3.h"

namespace {

Vec3 unit(Vec3 a) {
  const float l = length(a);
  return l > 1e-12f ? a * (1.0f / l) : Vec3{};
}
Vec3 corner(const ClusterBox& box, int c) { return {box.corners[c][0], box.corners[c][1], box.corners[c][2]}; }

// An orthonormal frame whose third axis follows the cluster's faces, so a
// patch of surface gets a thin box.
void clusterFrame(std::span<const FurVertexRecord> records, Vec3 axes[3]) {
  Vec3 normal;
  for (size_t r = 0; r + 2 < records.size(); r += 3) {
    const Vec3 a{records[r].position[0], records[r].position[1], records[r].position[2]};
    const Vec3 b{records[r + 1].position[0], records[r + 1].position[1], records[r + 1].position[2]};
    const Vec3 c{records[r + 2].position[0], records[r + 2].position[1], records[r + 2].position[2]};
    normal = normal + cross(b - a, c - a);
  }
  normal = unit(normal);
  if (!(length(normal) > 0.5f)) {
    axes[0] = {1, 0, 0};
    axes[1] = {0, 1, 0};
    axes[2] = {0, 0, 1};
    return;
  }
  const Vec3 other = std::fabs(normal.x) < 0.6f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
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
    Vec3 axes[3];
    clusterFrame(records, axes);
    float lo[3] = {INFINITY, INFINITY, INFINITY};
    float hi[3] = {-INFINITY, -INFINITY, -INFINITY};
    float bend = 0.0f;
    float scale = 0.0f;
    const auto take = [&](Vec3 p) {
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
      const Vec3 root{record.position[0], record.position[1], record.position[2]};
      const Vec3 dir{record.position[3], record.texCoord[2], record.texCoord[3]};
      const Vec3 dirUnit = unit(dir);
      const Vec3 normalUnit = unit(Vec3{record.normal[0], record.normal[1], record.normal[2]});
      // A groomed hair longer than 1 carries a blade that far too.
      const float reachHere = along * std::max(1.0f, length(dir));
      take(root);
      take(root + dir * along);
      take(root + dirUnit * reachHere);
      take(root + normalUnit * reachHere);
      const float cosine = std::clamp(dot(dirUnit, normalUnit), -1.0f, 1.0f);
      bend = std::max(bend, reachHere * (1.0f - std::sqrt((1.0f + cosine) * 0.5f)));
    }
    // The arc bulges out of the hull of its ends by at most bend; positions
    // a few ulps off the box must still fall inside it.
    const float margin = bend + 1e-4f * (scale + along) + 1e-6f;
    ClusterBox box;
    for (int corner = 0; corner < 8; ++corner) {
      Vec3 p;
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

void growClusterBoxes(std::span<const ClusterBox> boxes, float by, std::vector<ClusterBox>& grown) {
  grown.resize(boxes.size());
  for (size_t b = 0; b < boxes.size(); ++b) {
    const ClusterBox& box = boxes[b];
    Vec3 axes[3];
    for (int a = 0; a < 3; ++a) axes[a] = unit(corner(box, 1 << a) - corner(box, 0));
    for (int c = 0; c < 8; ++c) {
      Vec3 p = corner(box, c);
      for (int a = 0; a < 3; ++a) p = p + axes[a] * (((c >> a) & 1) ? by : -by);
      grown[b].corners[c][0] = p.x;
      grown[b].corners[c][1] = p.y;
      grown[b].corners[c][2] = p.z;
    }
  }
}

bool boxInsideBox(const ClusterBox& inner, const ClusterBox& outer) {
  const Vec3 origin = corner(outer, 0);
  Vec3 edges[3];
  float scale = std::max({std::fabs(origin.x), std::fabs(origin.y), std::fabs(origin.z)});
  for (int a = 0; a < 3; ++a) {
    edges[a] = corner(outer, 1 << a) - origin;
    scale += length(edges[a]);
  }
  // The outer box's far corners sit a few ulps off the parallelepiped its
  // near edges span, and the products round: keep well clear of its sides.
  const float slack = 4e-5f * scale;
  for (int c = 0; c < 8; ++c) {
    const Vec3 rel = corner(inner, c) - origin;
    for (const Vec3& edge : edges) {
      const float edgeLength = length(edge);
      const float along = dot(rel, edge);
      // Not finite fails too.
      if (!(along >= slack * edgeLength && along <= (edgeLength - slack) * edgeLength)) return false;
    }
  }
  return true;
}

void keptShellAnswer(std::span<const uint32_t> testedVisible, std::span<const ClusterBox> testedBoxes,
                     std::span<const ClusterBox> boxes, std::vector<uint32_t>& visible) {
  visible.assign(boxes.size(), 1);
  if (testedVisible.size() != boxes.size() || testedBoxes.size() != boxes.size()) return;
  for (size_t c = 0; c < boxes.size(); ++c) {
    if (testedVisible[c] == 0 && boxInsideBox(boxes[c], testedBoxes[c])) visible[c] = 0;
  }
}

static_assert(sizeof(ShellTestView) == 26 * 4, "compared as bytes: no padding");

bool sameTestView(const ShellTestView& a, const ShellTestView& b) {
  return std::memcmp(&a, &b, sizeof(ShellTestView)) == 0;
}

void keepSkinPositions(std::span<const FurVertexRecord> skin, std::vector<float>& kept) {
  kept.resize(skin.size() * 4);
  for (size_t r = 0; r < skin.size(); ++r) std::memcpy(&kept[r * 4], skin[r].position, sizeof(skin[r].position));
}

bool sameSkinPositions(std::span<const FurVertexRecord> skin, std::span<const float> kept) {
  if (kept.size() != skin.size() * 4) return false;
  for (size_t r = 0; r < skin.size(); ++r) {
    if (std::memcmp(&kept[r * 4], skin[r].position, sizeof(skin[r].position)) != 0) return false;
  }
  return true;
}
