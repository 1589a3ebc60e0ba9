// The two fur-mesh builds: one shared vertex per model vertex with colours
// and fur flags from the group materials, or three vertices of its own per
// triangle with per-corner normals.
#include <algorithm>
#include <cstdint>

#include "furmesh/furmesh.h"
#include "model/objmodel.h"

namespace {

const Vec3 kUp{0.0f, 1.0f, 0.0f};
const float kDefaultColour[4] = {0.8f, 0.4f, 0.2f, 1.0f};

// The model's arrays are 1-based with element 0 unused; an index is usable
// only when it lies inside both the count and the array actually present.
bool validVertexIndex(const ObjModel& model, int32_t index) {
  return index >= 1 && static_cast<uint32_t>(index) <= model.vertexCount &&
         static_cast<size_t>(index) < model.vertices.size();
}

bool validTriangle(const ObjModel& model, const ObjTriangle& triangle) {
  for (int k = 0; k < 3; ++k) {
    if (!validVertexIndex(model, triangle.vertexIndices[k])) return false;
  }
  return true;
}

size_t triangleCountOf(const ObjModel& model) {
  return std::min<size_t>(model.triangleCount, model.triangles.size());
}

// The triangle's facet normal, or (0, 0, 0) when the model has none for it.
Vec3 facetNormalOf(const ObjModel& model, const ObjTriangle& triangle) {
  const int32_t index = triangle.facetNormalIndex;
  if (model.facetNormalCount == 0 || index < 1 || static_cast<uint32_t>(index) > model.facetNormalCount ||
      static_cast<size_t>(index) >= model.facetNormals.size()) {
    return Vec3{};
  }
  return model.facetNormals[index];
}

// A corner's normal: the model normal its index selects. Faces written
// without normals leave the index at 0, and a bad index must not be read, so
// such a corner takes the facet normal instead; a degenerate triangle has a
// zero facet normal, and then the corner keeps fallback.
Vec3 cornerNormal(const ObjModel& model, const ObjTriangle& triangle, int k, Vec3 fallback) {
  const int32_t index = triangle.normalIndices[k];
  if (index >= 1 && static_cast<uint32_t>(index) <= model.normalCount &&
      static_cast<size_t>(index) < model.normals.size()) {
    return model.normals[index];
  }
  const Vec3 facet = facetNormalOf(model, triangle);
  if (facet == Vec3{}) return fallback;
  return facet;
}

void setColour(FurFace& face, const float colour[4]) {
  for (int i = 0; i < 4; ++i) face.colour[i] = colour[i];
}

// A triangle of a material with a picture shows it on its skin, over its
// own texture coordinates, tinted by the material's colour.
void setSkinPicture(FurFace& face, const ObjModel& model, const ObjTriangle& triangle, uint32_t material) {
  if (material >= model.materialPictures.size() || !model.materialPictures[material]) return;
  for (int k = 0; k < 3; ++k) {
    const int32_t index = triangle.texCoordIndices[k];
    if (index < 1 || static_cast<size_t>(index) >= model.texCoords.size()) return;
  }
  FacePicture& picture = face.skinPicture;
  picture.picture = static_cast<int32_t>(material);
  for (int k = 0; k < 3; ++k) {
    picture.texCoords[k][0] = model.texCoords[triangle.texCoordIndices[k]][0];
    picture.texCoords[k][1] = model.texCoords[triangle.texCoordIndices[k]][1];
  }
  if (material < model.materials.size()) {
    const float* diffuse = model.materials[material].diffuse;
    std::copy(diffuse, diffuse + 4, picture.tint);
  }
}

void buildSharedVertices(FurMesh& mesh, const ObjModel& model) {
  mesh.hasMaterials = model.materialCount != 0;

  const size_t vertexCount = model.vertices.empty() ? 0 : std::min<size_t>(model.vertexCount, model.vertices.size() - 1);
  mesh.vertices.resize(vertexCount);
  for (size_t k = 0; k < vertexCount; ++k) {
    FurVertex& vertex = mesh.vertices[k];
    vertex.position = model.vertices[k + 1];
    vertex.normal = kUp;  // what a vertex that no triangle uses keeps
    vertex.hairDir = kUp;
    vertex.onBoundary = false;
  }

  const size_t triangleCount = triangleCountOf(model);
  size_t faceCount = 0;
  for (const ObjGroup& group : model.groups) faceCount += group.triangleIndices.size();
  mesh.faces.reserve(faceCount);

  int32_t groupIndex = 0;
  for (const ObjGroup& group : model.groups) {
    const ObjMaterial* material = nullptr;
    if (mesh.hasMaterials && group.material < model.materials.size()) material = &model.materials[group.material];

    for (uint32_t triangleIndex : group.triangleIndices) {
      if (triangleIndex >= triangleCount) continue;
      const ObjTriangle& triangle = model.triangles[triangleIndex];
      if (!validTriangle(model, triangle)) continue;

      FurFace face;
      for (int k = 0; k < 3; ++k) {
        FurVertex& vertex = mesh.vertices[triangle.vertexIndices[k] - 1];
        if (model.normalCount != 0) vertex.normal = cornerNormal(model, triangle, k, vertex.normal);
        face.corners[k] = &vertex;
      }
      if (material != nullptr) {
        setColour(face, material->diffuse);
        face.furred = material->furred != 0;
      } else {
        // Without materials (or with a group whose material does not
        // exist) a face gets the default coat.
        setColour(face, kDefaultColour);
        face.furred = true;
      }
      // A textured model's own colour at this triangle, where it has one.
      if (triangleIndex < model.triangleColours.size()) setColour(face, model.triangleColours[triangleIndex].data());
      setSkinPicture(face, model, triangle, group.material);
      face.groupIndex = groupIndex;
      face.facetNormal = facetNormalOf(model, triangle);
      mesh.faces.push_back(face);
    }
    ++groupIndex;
  }
}

void buildVerticesPerTriangle(FurMesh& mesh, const ObjModel& model) {
  const size_t triangleCount = triangleCountOf(model);
  // The material of each triangle, for the skin's picture.
  std::vector<uint32_t> materialOf;
  if (!model.materialPictures.empty()) {
    materialOf.assign(triangleCount, UINT32_MAX);
    for (const ObjGroup& group : model.groups) {
      for (uint32_t t : group.triangleIndices) {
        if (t < triangleCount) materialOf[t] = group.material;
      }
    }
  }
  size_t usable = 0;
  for (size_t t = 0; t < triangleCount; ++t) usable += validTriangle(model, model.triangles[t]) ? 1 : 0;

  mesh.vertices.resize(usable * 3);
  mesh.faces.reserve(usable);
  size_t next = 0;
  for (size_t t = 0; t < triangleCount; ++t) {
    const ObjTriangle& triangle = model.triangles[t];
    if (!validTriangle(model, triangle)) continue;

    FurFace face;
    for (int k = 0; k < 3; ++k) {
      FurVertex& vertex = mesh.vertices[next++];
      vertex.position = model.vertices[triangle.vertexIndices[k]];
      vertex.normal = cornerNormal(model, triangle, k, kUp);
      vertex.hairDir = vertex.normal;
      vertex.onBoundary = false;
      face.corners[k] = &vertex;
    }
    setColour(face, t < model.triangleColours.size() ? model.triangleColours[t].data() : kDefaultColour);
    if (!materialOf.empty()) setSkinPicture(face, model, triangle, materialOf[t]);
    face.furred = true;
    face.groupIndex = -1;
    // Not needed by this build, but the normals overlay draws it.
    face.facetNormal = facetNormalOf(model, triangle);
    mesh.faces.push_back(face);
  }
}

}  // namespace

std::unique_ptr<FurMesh> buildFurMesh(const ObjModel& model, MeshBuild build, RandomSource& random) {
  auto mesh = std::make_unique<FurMesh>();
  mesh->pictures = model.materialPictures;
  if (build == MeshBuild::sharedVertices) {
    buildSharedVertices(*mesh, model);
    if (mesh->texMode > 1) computeFaceTexCoords(*mesh, random);
    // A model without normals gets them from its faces; the last face that
    // uses a vertex decides.
    if (model.normalCount == 0) {
      for (FurFace& face : mesh->faces) updateFaceNormal(face);
    }
  } else {
    buildVerticesPerTriangle(*mesh, model);
    if (mesh->texMode > 1) computeFaceTexCoords(*mesh, random);
  }
  return mesh;
}
