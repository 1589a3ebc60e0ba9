// The per-shell face lists of the shell pass, from the faces' texture
// footprints on the uploaded layers, built on a thread of their own. No GL
// here.
#include <algorithm>
#include <chrono>
#include <limits>

#include "furmesh/furmesh.h"
#include "render/furgeometry.h"
#include "render/shellvisibility.h"
#include "shells/shellfootprint.h"
#include "shells/shellset.h"

namespace {

// Where each cluster starts in every shell's (ascending) list.
void clusterMarks(ShellFaceIndexData& data, const ShellFaceLists& lists) {
  const uint32_t faces = static_cast<uint32_t>(data.furredFaces.size());
  data.clusterFaces = kShellClusterFaces;
  data.clusterCount = (faces + kShellClusterFaces - 1) / kShellClusterFaces;
  const size_t stride = data.clusterCount + 1;
  data.clusterEntries.assign(lists.shells.size() * stride, 0);
  for (size_t shell = 0; shell < lists.shells.size(); ++shell) {
    const std::vector<uint32_t>& kept = lists.shells[shell];
    uint32_t* row = data.clusterEntries.data() + shell * stride;
    for (uint32_t c = 0; c <= data.clusterCount; ++c) {
      const uint32_t firstFace = c * kShellClusterFaces;
      row[c] = static_cast<uint32_t>(std::lower_bound(kept.begin(), kept.end(), firstFace) - kept.begin());
    }
  }
}

ShellFaceIndexData buildFromTexCoords(std::vector<uint32_t> furredFaces, const std::vector<FaceTexCoords>& texCoords,
                                      const ShellSet& set, const std::atomic<bool>* stop = nullptr) {
  const auto start = std::chrono::steady_clock::now();
  ShellFaceIndexData data;
  data.furredFaces = std::move(furredFaces);
  const ShellFaceLists lists =
      buildShellFaceLists(set, texCoords, shellSampling(set.growth.withUndercoat), true, stop);
  data.faces.reserve(lists.keptPairs);
  for (const std::vector<uint32_t>& kept : lists.shells) {
    data.first.push_back(static_cast<uint32_t>(data.faces.size()));
    data.count.push_back(static_cast<uint32_t>(kept.size()));
    data.faces.insert(data.faces.end(), kept.begin(), kept.end());
  }
  clusterMarks(data, lists);
  data.elements.resize(data.faces.size() * 3);
  for (size_t i = 0; i < data.faces.size(); ++i) {
    const uint32_t r = data.faces[i] * 3;
    data.elements[3 * i] = r;
    data.elements[3 * i + 1] = r + 1;
    data.elements[3 * i + 2] = r + 2;
  }
  data.buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return data;
}

// The furred faces and their texture coordinates, copied, so the build
// does not read the mesh while the frame moves it.
// Faces whose texture is laid anew in patches (a shell surface of its own)
// may read any texel: their coordinates are given as not a number, which
// no footprint bounds.
void furredTexCoords(const FurMesh& mesh, std::vector<uint32_t>& furredFaces, std::vector<FaceTexCoords>& texCoords) {
  const std::vector<FurFace>& faces = shellSurfaceFaces(mesh);
  const bool patched = !mesh.shellFaces.empty() && mesh.shellPatchSize > 0.0f;
  for (size_t f = 0; f < faces.size(); ++f) {
    const FurFace& face = faces[f];
    if (!face.furred) continue;
    furredFaces.push_back(static_cast<uint32_t>(f));
    FaceTexCoords& st = texCoords.emplace_back();
    for (int corner = 0; corner < 3; ++corner) {
      st.st[corner][0] = patched ? std::numeric_limits<float>::quiet_NaN() : face.texCoords[corner][0];
      st.st[corner][1] = patched ? std::numeric_limits<float>::quiet_NaN() : face.texCoords[corner][1];
    }
  }
}

}  // namespace

ShellFaceIndexData buildShellFaceIndexData(const FurMesh& mesh, const ShellSet& set) {
  std::vector<uint32_t> furredFaces;
  std::vector<FaceTexCoords> texCoords;
  furredTexCoords(mesh, furredFaces, texCoords);
  return buildFromTexCoords(std::move(furredFaces), texCoords, set);
}

void dropShellFaceIndex(ShellFaceIndex& index) {
  if (index.stop) index.stop->store(true, std::memory_order_relaxed);
  index = ShellFaceIndex{};
}

void startShellFaceIndex(ShellFaceIndex& index, const FurMesh& mesh, const ShellSet& set) {
  // A big mesh's first lists are often replaced before they are done (the
  // shells' surface chosen for the window): no need to finish them.
  dropShellFaceIndex(index);
  std::vector<uint32_t> furredFaces;
  std::vector<FaceTexCoords> texCoords;
  furredTexCoords(mesh, furredFaces, texCoords);
  index.stop = std::make_shared<std::atomic<bool>>(false);
  index.pending = std::async(std::launch::async, [furred = std::move(furredFaces), st = std::move(texCoords), &set,
                                                  stop = index.stop]() mutable {
    return buildFromTexCoords(std::move(furred), st, set, stop.get());
  });
}

bool shellIndexCovers(const ShellFaceIndex& index, const FurGeometry& geometry, int shell) {
  return index.uploaded && shell >= 0 && static_cast<size_t>(shell) < index.data.count.size() &&
         index.data.furredFaces.size() * 3 == geometry.shell.size();
}
