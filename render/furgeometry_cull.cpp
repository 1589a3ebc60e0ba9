// The per-shell face lists of the shell pass, from the faces' texture
// footprints on the uploaded layers. No GL here.
#include <algorithm>
#include <chrono>

#include "furmesh/furmesh.h"
#include "render/furgeometry.h"
#include "shells/shellfootprint.h"
#include "shells/shellset.h"

void buildShellFaceIndex(ShellFaceIndex& index, const FurMesh& mesh, const ShellSet& set) {
  const auto start = std::chrono::steady_clock::now();
  index.furredFaces.clear();
  index.faces.clear();
  index.first.clear();
  index.count.clear();
  index.uploaded = false;
  std::vector<FaceTexCoords> texCoords;
  for (size_t f = 0; f < mesh.faces.size(); ++f) {
    const FurFace& face = mesh.faces[f];
    if (!face.furred) continue;
    index.furredFaces.push_back(static_cast<uint32_t>(f));
    FaceTexCoords& st = texCoords.emplace_back();
    for (int corner = 0; corner < 3; ++corner) {
      st.st[corner][0] = face.texCoords[corner][0];
      st.st[corner][1] = face.texCoords[corner][1];
    }
  }
  const ShellFaceLists lists = buildShellFaceLists(set, texCoords, shellSampling(set.preset != nullptr && set.preset->withUndercoat));
  index.faces.reserve(lists.keptPairs);
  for (const std::vector<uint32_t>& kept : lists.shells) {
    index.first.push_back(static_cast<uint32_t>(index.faces.size()));
    index.count.push_back(static_cast<uint32_t>(kept.size()));
    index.faces.insert(index.faces.end(), kept.begin(), kept.end());
  }
  index.buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool shellIndexCovers(const ShellFaceIndex& index, const FurGeometry& geometry, int shell) {
  return index.uploaded && shell >= 0 && static_cast<size_t>(shell) < index.count.size() &&
         index.furredFaces.size() * 3 == geometry.shell.size();
}
