// The scene the Open Asset Import Library reads, flattened into an ObjModel:
// the node tree walked from the root, each of its meshes' triangles appended
// with positions in the model's space, one group per placed mesh, and the
// rig of nodes, bones, morph targets and clips kept for posing.
#include "model/assimpread.h"

#include <assimp/Importer.hpp>
#include <assimp/ProgressHandler.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "animation/animation.h"
#include "image/imagefile.h"

namespace {

Failure readFailure(const std::string& path, const std::string& problem) {
  return Failure{{Message{Stream::err, path + ": " + problem + "\n"}}, 1};
}

// assimp's matrices are row-major: a[r] is row r (a1..a4 the first).
Mat4 toMat4(const aiMatrix4x4& a) {
  Mat4 out;
  for (unsigned r = 0; r < 4; ++r) {
    for (unsigned c = 0; c < 4; ++c) entry(out, static_cast<int>(r), static_cast<int>(c)) = a[r][c];
  }
  return out;
}

Vec3 toVec3(const aiVector3D& v) { return {v.x, v.y, v.z}; }
Quat toQuat(const aiQuaternion& q) { return {q.w, q.x, q.y, q.z}; }

// The seconds of a key time: files that give no rate count in the
// library's default ticks.
double secondsOf(double ticks, double ticksPerSecond) { return ticks / (ticksPerSecond > 0.0 ? ticksPerSecond : 25.0); }

struct Flattening {
  const aiScene& scene;
  ObjModel& model;
  AnimatedRig& rig;
  std::unordered_map<std::string, uint32_t> nodeByName;
  std::vector<uint32_t> meshOfPart;  // the scene mesh each part places
  std::vector<Vec3> localNormals;    // per model vertex, in its mesh's space (0: none)
};

// Parents before children, numbered in the order walked.
void addNodes(Flattening& f, const aiNode& node, int32_t parent) {
  const uint32_t index = static_cast<uint32_t>(f.rig.nodes.size());
  RigNode rigNode;
  rigNode.name = node.mName.C_Str();
  rigNode.parent = parent;
  aiVector3D scale, position;
  aiQuaternion rotation;
  node.mTransformation.Decompose(scale, rotation, position);
  rigNode.restPosition = toVec3(position);
  rigNode.restRotation = toQuat(rotation);
  rigNode.restScale = toVec3(scale);
  f.rig.nodes.push_back(rigNode);
  f.nodeByName.emplace(rigNode.name, index);
  for (unsigned c = 0; c < node.mNumChildren; ++c) addNodes(f, *node.mChildren[c], static_cast<int32_t>(index));
}

void addMeshPart(Flattening& f, uint32_t nodeIndex, uint32_t meshIndex) {
  const aiMesh& mesh = *f.scene.mMeshes[meshIndex];
  if ((mesh.mPrimitiveTypes & aiPrimitiveType_TRIANGLE) == 0 || mesh.mNumVertices == 0) return;
  ObjModel& model = f.model;
  AnimatedRig& rig = f.rig;
  const uint32_t first = static_cast<uint32_t>(rig.localPositions.size());
  RigPart part;
  part.node = nodeIndex;
  part.firstVertex = first;
  part.vertexCount = mesh.mNumVertices;
  for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
    rig.localPositions.push_back(toVec3(mesh.mVertices[v]));
    f.localNormals.push_back(mesh.HasNormals() ? toVec3(mesh.mNormals[v]) : Vec3{});
    std::array<float, 2> uv{0.0f, 0.0f};
    if (mesh.HasTextureCoords(0)) uv = {mesh.mTextureCoords[0][v].x, mesh.mTextureCoords[0][v].y};
    model.texCoords.push_back(uv);
  }
  // Bones: each vertex's weights gathered, then laid out vertex by vertex.
  std::vector<std::vector<BoneWeight>> weights(mesh.mNumVertices);
  for (unsigned b = 0; b < mesh.mNumBones; ++b) {
    const aiBone& bone = *mesh.mBones[b];
    const auto node = f.nodeByName.find(bone.mName.C_Str());
    if (node == f.nodeByName.end()) continue;
    const uint32_t boneIndex = static_cast<uint32_t>(rig.bones.size());
    rig.bones.push_back(RigBone{node->second, toMat4(bone.mOffsetMatrix)});
    for (unsigned w = 0; w < bone.mNumWeights; ++w) {
      const aiVertexWeight& weight = bone.mWeights[w];
      if (weight.mVertexId < mesh.mNumVertices && weight.mWeight > 0.0f && std::isfinite(weight.mWeight)) {
        weights[weight.mVertexId].push_back(BoneWeight{boneIndex, weight.mWeight});
        part.skinned = true;
      }
    }
  }
  for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
    for (const BoneWeight& weight : weights[v]) rig.weights.push_back(weight);
    rig.weightStart.push_back(static_cast<uint32_t>(rig.weights.size()));
  }
  for (unsigned t = 0; t < mesh.mNumAnimMeshes; ++t) {
    const aiAnimMesh& target = *mesh.mAnimMeshes[t];
    std::vector<Vec3> displacement(mesh.mNumVertices);
    if (target.mVertices != nullptr && target.mNumVertices == mesh.mNumVertices) {
      for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
        displacement[v] = toVec3(target.mVertices[v]) - toVec3(mesh.mVertices[v]);
      }
    }
    part.morphTargets.push_back(std::move(displacement));
    part.morphDefaults.push_back(std::isfinite(target.mWeight) ? target.mWeight : 0.0f);
  }

  ObjGroup group;
  group.name = mesh.mName.length > 0 ? mesh.mName.C_Str() : f.rig.nodes[nodeIndex].name;
  group.material = model.materialCount > 0 ? std::min(mesh.mMaterialIndex, model.materialCount - 1) : 0;
  const bool hasUv = mesh.HasTextureCoords(0);
  for (unsigned k = 0; k < mesh.mNumFaces; ++k) {
    const aiFace& face = mesh.mFaces[k];
    if (face.mNumIndices != 3) continue;
    ObjTriangle triangle;
    bool inside = true;
    for (int c = 0; c < 3; ++c) {
      if (face.mIndices[c] >= mesh.mNumVertices) inside = false;
      const int32_t index = static_cast<int32_t>(first + face.mIndices[c] + 1);
      triangle.vertexIndices[c] = index;
      triangle.normalIndices[c] = index;
      triangle.texCoordIndices[c] = hasUv ? index : 0;
    }
    if (!inside) continue;
    group.triangleIndices.push_back(static_cast<uint32_t>(model.triangles.size()));
    model.triangles.push_back(triangle);
  }
  group.triangleCount = static_cast<uint32_t>(group.triangleIndices.size());
  f.meshOfPart.push_back(meshIndex);
  rig.parts.push_back(std::move(part));
  model.groups.push_front(std::move(group));
  model.groupCount += 1;
}

void addMeshes(Flattening& f, const aiNode& node, uint32_t& nodeIndex) {
  const uint32_t own = nodeIndex++;
  for (unsigned m = 0; m < node.mNumMeshes; ++m) {
    if (node.mMeshes[m] < f.scene.mNumMeshes) addMeshPart(f, own, node.mMeshes[m]);
  }
  for (unsigned c = 0; c < node.mNumChildren; ++c) addMeshes(f, *node.mChildren[c], nodeIndex);
}

void addMaterials(const aiScene& scene, ObjModel& model) {
  for (unsigned i = 0; i < scene.mNumMaterials; ++i) {
    const aiMaterial& source = *scene.mMaterials[i];
    ObjMaterial material;
    aiString name;
    material.name = source.Get(AI_MATKEY_NAME, name) == AI_SUCCESS && name.length > 0 ? name.C_Str()
                                                                                     : "material" + std::to_string(i);
    aiColor4D colour;
    if (source.Get(AI_MATKEY_BASE_COLOR, colour) == AI_SUCCESS ||
        source.Get(AI_MATKEY_COLOR_DIFFUSE, colour) == AI_SUCCESS) {
      const float rgba[4] = {colour.r, colour.g, colour.b, colour.a};
      for (int k = 0; k < 4; ++k) material.diffuse[k] = std::isfinite(rgba[k]) ? std::clamp(rgba[k], 0.0f, 1.0f) : 1.0f;
    }
    aiString texture;
    if (source.GetTexture(aiTextureType_BASE_COLOR, 0, &texture) == AI_SUCCESS ||
        source.GetTexture(aiTextureType_DIFFUSE, 0, &texture) == AI_SUCCESS) {
      material.texture = texture.C_Str();
    }
    model.materials.push_back(std::move(material));
  }
  model.materialCount = static_cast<uint32_t>(model.materials.size());
}

void addClips(Flattening& f) {
  const aiScene& scene = f.scene;
  for (unsigned a = 0; a < scene.mNumAnimations; ++a) {
    const aiAnimation& source = *scene.mAnimations[a];
    const double rate = source.mTicksPerSecond;
    AnimationClip clip;
    clip.name = source.mName.length > 0 ? source.mName.C_Str() : "clip" + std::to_string(a);
    clip.durationSeconds = std::isfinite(source.mDuration) ? std::max(0.0, secondsOf(source.mDuration, rate)) : 0.0;
    for (unsigned c = 0; c < source.mNumChannels; ++c) {
      const aiNodeAnim& channel = *source.mChannels[c];
      const auto node = f.nodeByName.find(channel.mNodeName.C_Str());
      if (node == f.nodeByName.end()) continue;
      NodeTrack track;
      track.node = node->second;
      for (unsigned k = 0; k < channel.mNumPositionKeys; ++k) {
        const aiVectorKey& key = channel.mPositionKeys[k];
        track.positions.push_back(VectorKey{secondsOf(key.mTime, rate), toVec3(key.mValue)});
      }
      for (unsigned k = 0; k < channel.mNumRotationKeys; ++k) {
        const aiQuatKey& key = channel.mRotationKeys[k];
        track.rotations.push_back(RotationKey{secondsOf(key.mTime, rate), toQuat(key.mValue)});
      }
      for (unsigned k = 0; k < channel.mNumScalingKeys; ++k) {
        const aiVectorKey& key = channel.mScalingKeys[k];
        track.scales.push_back(VectorKey{secondsOf(key.mTime, rate), toVec3(key.mValue)});
      }
      // Keys out of order would break the search for the two around a time.
      const auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
      std::stable_sort(track.positions.begin(), track.positions.end(), byTime);
      std::stable_sort(track.rotations.begin(), track.rotations.end(), byTime);
      std::stable_sort(track.scales.begin(), track.scales.end(), byTime);
      clip.tracks.push_back(std::move(track));
    }
    // Morph weights name the node (or the mesh) whose targets they drive.
    for (unsigned c = 0; c < source.mNumMorphMeshChannels; ++c) {
      const aiMeshMorphAnim& channel = *source.mMorphMeshChannels[c];
      const std::string name = channel.mName.C_Str();
      for (size_t p = 0; p < f.rig.parts.size(); ++p) {
        const aiMesh& mesh = *scene.mMeshes[f.meshOfPart[p]];
        if (f.rig.nodes[f.rig.parts[p].node].name != name && name != mesh.mName.C_Str()) continue;
        MorphTrack track;
        track.part = static_cast<uint32_t>(p);
        for (unsigned k = 0; k < channel.mNumKeys; ++k) {
          const aiMeshMorphKey& key = channel.mKeys[k];
          MorphKey morph;
          morph.time = secondsOf(key.mTime, rate);
          morph.weights.assign(f.rig.parts[p].morphTargets.size(), 0.0f);
          for (unsigned w = 0; w < key.mNumValuesAndWeights; ++w) {
            if (key.mValues[w] < morph.weights.size()) morph.weights[key.mValues[w]] = static_cast<float>(key.mWeights[w]);
          }
          track.keys.push_back(std::move(morph));
        }
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const MorphKey& a, const MorphKey& b) { return a.time < b.time; });
        clip.morphs.push_back(std::move(track));
      }
    }
    f.rig.clips.push_back(std::move(clip));
  }
}

// The model's positions and normals as the rig stands at rest: nodes'
// transforms for rigid meshes, the bones' blend for skinned ones.
void placeAtRest(Flattening& f) {
  AnimatedRig& rig = f.rig;
  PoseScratch scratch;
  std::vector<Vec3> posed;
  poseVertices(rig, nullptr, 0.0, scratch, posed);
  ObjModel& model = f.model;
  const size_t count = posed.size();
  model.vertices.assign(count + 1, Vec3{});
  std::copy(posed.begin(), posed.end(), model.vertices.begin() + 1);
  model.vertexCount = static_cast<uint32_t>(count);
  model.normals.assign(count + 1, Vec3{});
  for (const RigPart& part : rig.parts) {
    const Mat4& rigid = scratch.globals[part.node];
    for (uint32_t v = part.firstVertex; v < part.firstVertex + part.vertexCount; ++v) {
      Mat4 carried = rigid;
      if (part.skinned && rig.weightStart[v] != rig.weightStart[v + 1]) {
        carried = zeroMatrix();
        for (uint32_t w = rig.weightStart[v]; w < rig.weightStart[v + 1]; ++w) {
          addWeighted(carried, scratch.skin[rig.weights[w].bone], rig.weights[w].weight);
        }
      }
      // Directions through the inverse transpose keep them across a
      // stretched surface; its cofactors do, up to a length put right below.
      const Vec3 c0{entry(carried, 0, 0), entry(carried, 1, 0), entry(carried, 2, 0)};
      const Vec3 c1{entry(carried, 0, 1), entry(carried, 1, 1), entry(carried, 2, 1)};
      const Vec3 c2{entry(carried, 0, 2), entry(carried, 1, 2), entry(carried, 2, 2)};
      const Vec3 n = f.localNormals[v];
      Vec3 turned = cross(c1, c2) * n.x + cross(c2, c0) * n.y + cross(c0, c1) * n.z;
      if (dot(cross(c0, c1), c2) < 0.0f) turned = turned * -1.0f;
      const float len = length(turned);
      model.normals[v + 1] = len > 0.0f && std::isfinite(len) ? turned * (1.0f / len) : Vec3{};
    }
  }
  model.normalCount = static_cast<uint32_t>(count);
  model.texCoords.insert(model.texCoords.begin(), std::array<float, 2>{0.0f, 0.0f});
  model.texCoordCount = static_cast<uint32_t>(count);
}

// The file's own positions, then where the nodes put them (a transform
// that is not finite spoils finite positions).
// A material's base-colour picture: embedded in the file ("*N" or by its
// name) or a file beside the model. Nothing, with a warning saying the
// image reader's reason, when it cannot be read: the material's colour
// stands alone then.
std::optional<TgaImage> readMaterialTexture(const aiScene& scene, const std::string& modelPath,
                                            const std::string& texture, std::vector<Message>& notes) {
  const auto warn = [&](const std::string& why) {
    notes.push_back(Message{Stream::err, "warning: " + modelPath + ": texture " + texture + ": " + why + "\n"});
  };
  if (const aiTexture* embedded = scene.GetEmbeddedTexture(texture.c_str())) {
    if (embedded->mHeight == 0) {
      // Compressed: mWidth bytes of an image file (PNG, JPEG, BMP, ...).
      const std::string name = modelPath + ": " + texture;
      TgaReadResult read = decodeStbImage(reinterpret_cast<const uint8_t*>(embedded->pcData), embedded->mWidth, name);
      if (read.image) return read.image;
      warn(imageFailureReason(*read.failure, name));
      return std::nullopt;
    }
    TgaImage image;
    image.bytesPerPixel = 4;
    image.width = static_cast<int32_t>(embedded->mWidth);
    image.height = static_cast<int32_t>(embedded->mHeight);
    const size_t count = size_t{embedded->mWidth} * embedded->mHeight;
    image.pixels.resize(count * 4);
    // Texels come top row first; the decoded kinds bottom row first.
    for (size_t y = 0; y < embedded->mHeight; ++y) {
      for (size_t x = 0; x < embedded->mWidth; ++x) {
        const aiTexel& t = embedded->pcData[y * embedded->mWidth + x];
        uint8_t* p = &image.pixels[((embedded->mHeight - 1 - y) * embedded->mWidth + x) * 4];
        p[0] = t.r, p[1] = t.g, p[2] = t.b, p[3] = t.a;
      }
    }
    return image;
  }
  const size_t slash = modelPath.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : modelPath.substr(0, slash + 1);
  const std::string path = !texture.empty() && texture[0] == '/' ? texture : folder + texture;
  TgaReadResult read = readImageFile(path);
  if (read.image) return read.image;
  warn(imageFailureReason(*read.failure, path));
  return std::nullopt;
}

// The picture's colour (0..1) at (u, v), v up, repeating outside 0..1.
std::array<float, 4> sampleTexture(const TgaImage& image, float u, float v) {
  if (image.width <= 0 || image.height <= 0 || !std::isfinite(u) || !std::isfinite(v)) return {1, 1, 1, 1};
  const float fu = u - std::floor(u), fv = v - std::floor(v);
  const int32_t x = std::min(image.width - 1, static_cast<int32_t>(fu * static_cast<float>(image.width)));
  const int32_t y = std::min(image.height - 1, static_cast<int32_t>(fv * static_cast<float>(image.height)));
  const size_t at = (static_cast<size_t>(y) * image.width + x) * image.bytesPerPixel;
  if (at + image.bytesPerPixel > image.pixels.size()) return {1, 1, 1, 1};
  const uint8_t* p = &image.pixels[at];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, image.bytesPerPixel == 4 ? p[3] / 255.0f : 1.0f};
}

// The materials' pictures are kept for the skin; each triangle of a
// textured material takes its texture's colour at the middle of its
// texture coordinates, times the material's colour, for its fur.
void colourFromTextures(const aiScene& scene, ObjModel& model, std::vector<Message>& notes) {
  std::vector<std::shared_ptr<const TgaImage>>& pictures = model.materialPictures;
  pictures.assign(model.materials.size(), nullptr);
  bool any = false;
  for (size_t m = 0; m < model.materials.size(); ++m) {
    if (model.materials[m].texture.empty()) continue;
    if (std::optional<TgaImage> read = readMaterialTexture(scene, model.path, model.materials[m].texture, notes)) {
      pictures[m] = std::make_shared<const TgaImage>(std::move(*read));
    }
    any = any || pictures[m] != nullptr;
  }
  if (!any) {
    pictures.clear();
    return;
  }
  model.triangleColours.resize(model.triangles.size());
  for (const ObjGroup& group : model.groups) {
    const ObjMaterial* material = group.material < model.materials.size() ? &model.materials[group.material] : nullptr;
    const TgaImage* picture =
        group.material < pictures.size() && pictures[group.material] ? pictures[group.material].get() : nullptr;
    for (uint32_t t : group.triangleIndices) {
      std::array<float, 4> colour = {1, 1, 1, 1};
      if (material != nullptr) std::copy(material->diffuse, material->diffuse + 4, colour.begin());
      const ObjTriangle& triangle = model.triangles[t];
      if (picture != nullptr && triangle.texCoordIndices[0] != 0) {
        float u = 0.0f, v = 0.0f;
        for (int k = 0; k < 3; ++k) {
          u += model.texCoords[triangle.texCoordIndices[k]][0] / 3.0f;
          v += model.texCoords[triangle.texCoordIndices[k]][1] / 3.0f;
        }
        const std::array<float, 4> texel = sampleTexture(*picture, u, v);
        for (int c = 0; c < 4; ++c) colour[c] *= texel[c];
      }
      model.triangleColours[t] = colour;
    }
  }
}

std::optional<Failure> checkFinite(const ObjModel& model, const AnimatedRig& rig) {
  for (size_t i = 0; i < rig.localPositions.size(); ++i) {
    const Vec3 p = rig.localPositions[i];
    if (isFinite(p)) continue;
    char text[160];
    std::snprintf(text, sizeof text, "vertex %zu: position (%g %g %g) is not finite", i + 1, static_cast<double>(p.x),
                  static_cast<double>(p.y), static_cast<double>(p.z));
    return readFailure(model.path, text);
  }
  for (uint32_t i = 1; i <= model.vertexCount; ++i) {
    if (isFinite(model.vertices[i])) continue;
    return readFailure(model.path, "vertex " + std::to_string(i) + ": its node's transform is not finite");
  }
  return std::nullopt;
}

// The library's progress (0 to 1, or below 0 when it cannot tell) passed
// on as the read's: the read with its first steps fills the first half, the
// steps applied after it the second. It never goes back.
class ReadProgressRelay : public Assimp::ProgressHandler {
 public:
  explicit ReadProgressRelay(const std::function<void(const ObjReadProgress&)>& progress) : progress_(progress) {}
  bool Update(float percentage) override {
    if (!(percentage >= 0.0f && percentage <= 1.0f)) return true;
    const double fraction = from + 0.5 * percentage;
    if (fraction > shown_) {
      shown_ = fraction;
      progress_(ObjReadProgress{1, fraction, fraction});
    }
    return true;
  }
  double from = 0.0;

 private:
  const std::function<void(const ObjReadProgress&)>& progress_;
  double shown_ = -1.0;
};

// Vertex colours, tangents, and texture coordinate sets past the first (as
// far as the library's flags name them).
constexpr int kUnkeptComponents = aiComponent_COLORS | aiComponent_TANGENTS_AND_BITANGENTS | aiComponent_TEXCOORDSn(1) |
                                  aiComponent_TEXCOORDSn(2) | aiComponent_TEXCOORDSn(3) | aiComponent_TEXCOORDSn(4) |
                                  aiComponent_TEXCOORDSn(5) | aiComponent_TEXCOORDSn(6);

// Whether each triangle's three corners carry one normal, as STL writes its
// facets and exporters their flat faces: such normals tell nothing the faces
// do not, and they keep every corner apart from its neighbours' (a triangle
// soup, three vertices per triangle).
bool hasFacetedNormals(const aiMesh& mesh) {
  if (!mesh.HasNormals() || (mesh.mPrimitiveTypes & aiPrimitiveType_TRIANGLE) == 0 || mesh.mNumFaces == 0) return false;
  for (unsigned k = 0; k < mesh.mNumFaces; ++k) {
    const aiFace& face = mesh.mFaces[k];
    if (face.mNumIndices != 3) continue;
    const aiVector3D& first = mesh.mNormals[face.mIndices[0]];
    for (unsigned c = 1; c < 3; ++c) {
      if (!(mesh.mNormals[face.mIndices[c]] == first)) return false;
    }
  }
  return true;
}

// A mesh of faceted normals reads as one without normals: its identical
// corners then join into one vertex, and its normals are made smooth as for
// any file without them.
void forgetFacetedNormals(aiScene& scene) {
  for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
    aiMesh& mesh = *scene.mMeshes[m];
    if (!hasFacetedNormals(mesh)) continue;
    delete[] mesh.mNormals;
    mesh.mNormals = nullptr;
    for (unsigned t = 0; t < mesh.mNumAnimMeshes; ++t) {
      delete[] mesh.mAnimMeshes[t]->mNormals;
      mesh.mAnimMeshes[t]->mNormals = nullptr;
    }
  }
}

// An axis of the file's metadata (0, 1, 2: x, y, z) with its sign.
std::optional<Vec3> metadataAxis(const aiMetadata& metadata, const char* axisKey, const char* signKey) {
  int32_t axis = -1, sign = 1;
  if (!metadata.Get(axisKey, axis) || axis < 0 || axis > 2) return std::nullopt;
  if (!metadata.Get(signKey, sign) || sign == 0) sign = 1;
  Vec3 direction;
  (axis == 0 ? direction.x : axis == 1 ? direction.y : direction.z) = sign > 0 ? 1.0f : -1.0f;
  return direction;
}

// The way the file's model stands where its format says so. glTF stands
// +Y up facing +Z; the library turns COLLADA's declared up axis and 3DS's
// +Z up into +Y up, so their fronts (-Y where +Z was up) face +Z too. FBX
// names its axes in its global settings. Other formats do not say.
std::optional<ModelAxes> fileAxes(const aiScene& scene) {
  const aiMetadata* metadata = scene.mMetaData;
  if (metadata == nullptr) return std::nullopt;
  aiString format;
  if (!metadata->Get("SourceAsset_Format", format)) return std::nullopt;
  const std::string name = format.C_Str();
  if (name.find("glTF") != std::string::npos || name.find("Collada") != std::string::npos ||
      name.find("3DS") != std::string::npos) {
    return ModelAxes{};
  }
  if (name.find("FBX") == std::string::npos) return std::nullopt;
  const std::optional<Vec3> up = metadataAxis(*metadata, "UpAxis", "UpAxisSign");
  const std::optional<Vec3> front = metadataAxis(*metadata, "FrontAxis", "FrontAxisSign");
  if (!up || !front || std::fabs(dot(*up, *front)) > 0.5f) return std::nullopt;
  return ModelAxes{*up, *front};
}

}  // namespace

bool readsThroughAssimp(const std::string& path) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return true;
  std::string extension = path.substr(dot + 1);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension != "obj";
}

ObjReadResult readAssimpModel(const std::string& path, const std::function<void(const ObjReadProgress&)>& progress) {
  ObjReadResult result;
  Assimp::Importer importer;
  // The importer owns the handler it is given and deletes it.
  ReadProgressRelay* relay = progress ? new ReadProgressRelay(progress) : nullptr;
  if (relay != nullptr) importer.SetProgressHandler(relay);
  // Lines and points are split into meshes of their own, which are left
  // out here (a scene of nothing else reads as one without triangles).
  // What the model does not keep (vertex colours, tangents, texture
  // coordinates past the first) is removed so that it keeps no corners apart.
  importer.SetPropertyInteger(AI_CONFIG_PP_RVC_FLAGS, kUnkeptComponents);
  const unsigned readFlags =
      aiProcess_Triangulate | aiProcess_SortByPType | aiProcess_RemoveComponent | aiProcess_ValidateDataStructure;
  const aiScene* scene = importer.ReadFile(path, readFlags);
  if (scene != nullptr && scene->mRootNode != nullptr) {
    // The scene is the importer's until it goes; its steps change it in
    // place, and so does this one between the read and the steps below.
    forgetFacetedNormals(const_cast<aiScene&>(*scene));
    if (relay != nullptr) relay->from = 0.5;
    // Normals made where the file has none (or only its faces'), then the
    // corners that are alike joined into one vertex; bones beyond four per
    // vertex are dropped, their weight shared out.
    scene = importer.ApplyPostProcessing(aiProcess_GenSmoothNormals | aiProcess_JoinIdenticalVertices |
                                         aiProcess_LimitBoneWeights);
  }
  if (scene == nullptr || scene->mRootNode == nullptr) {
    std::string why = importer.GetErrorString();
    while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
    result.failure = readFailure(path, why.empty() ? "the file holds no scene" : why);
    return result;
  }
  auto model = std::make_unique<ObjModel>();
  model->path = path;
  auto rig = std::make_shared<AnimatedRig>();
  rig->weightStart.push_back(0);
  addMaterials(*scene, *model);
  Flattening f{*scene, *model, *rig, {}, {}, {}};
  addNodes(f, *scene->mRootNode, -1);
  uint32_t nodeIndex = 0;
  addMeshes(f, *scene->mRootNode, nodeIndex);
  model->triangleCount = static_cast<uint32_t>(model->triangles.size());
  addClips(f);
  placeAtRest(f);
  if (auto failure = checkFinite(*model, *rig)) {
    result.failure = std::move(failure);
    return result;
  }
  colourFromTextures(*scene, *model, result.notes);
  model->axes = fileAxes(*scene);
  if (rigMoves(*rig)) model->animation = std::move(rig);
  result.model = std::move(model);
  return result;
}
