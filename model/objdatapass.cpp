// glmDataPass: the storing pass over an OBJ file. The arrays already have the
// sizes the counting pass found; this pass fills them, turns each face into a
// fan of triangles filed under the current group, and binds materials to
// groups. It reads the file exactly as the counting pass does (see there);
// every store is still checked against its array and the counts are compared
// at the end, so text that the two passes read differently is rejected rather
// than written past an array.
#include <climits>
#include <cmath>
#include <cstdio>

#include "model/objreader.h"
#include "model/objtokens.h"

namespace {
struct DataPass {
  ObjModel& model;
  ObjStream& file;
  ObjReadContext& context;
  TokenBuffer buffer{};
  ObjGroup* group = nullptr;
  uint32_t material = 0;
  std::string groupName = "default";  // lenient: the names faces are filed under
  std::string materialName{};
  uint32_t nextPosition = 1;
  uint32_t nextNormal = 1;
  uint32_t nextTexCoord = 1;
  uint32_t nextTriangle = 0;
};

struct IndexKind {
  const char* singular;
  const char* plural;
};
constexpr IndexKind kVertex{"vertex", "vertices"};
constexpr IndexKind kNormal{"normal", "normals"};
constexpr IndexKind kTexCoord{"texture coordinate", "texture coordinates"};

// Resolves one face index: 1..total as written, negative ones relative to the
// elements read before the face (-1 is the last one). 0 and anything outside
// the elements read would send later steps outside the arrays.
std::optional<Failure> resolveIndex(const DataPass& pass, long raw, uint32_t readSoFar, uint32_t total,
                                    const IndexKind& kind, int32_t& index) {
  if (raw > 0 && raw <= static_cast<long>(total) && raw <= INT32_MAX) {
    index = static_cast<int32_t>(raw);
    return std::nullopt;
  }
  if (raw < 0 && raw >= -static_cast<long>(readSoFar)) {
    index = static_cast<int32_t>(static_cast<long>(readSoFar) + 1 + raw);
    return std::nullopt;
  }
  const std::string count = raw < 0 ? std::to_string(readSoFar) + " " + kind.plural + " read before the face"
                                     : std::to_string(total) + " " + kind.plural + " in the file";
  return objFailure("glmReadOBJ() failed: face " + std::string(kind.singular) + " index " + std::to_string(raw) +
                    " out of range in \"" + pass.model.path + "\" (" + count + ").\n");
}

// Writes corner k of a triangle: the vertex index always, the texture
// coordinate and normal indices only when the face form carries them.
std::optional<Failure> setCorner(const DataPass& pass, FaceForm form, const FaceCorner& raw, ObjTriangle& triangle,
                                 int k) {
  const ObjModel& model = pass.model;
  if (auto failure = resolveIndex(pass, raw.vertex, pass.nextPosition - 1, model.vertexCount, kVertex,
                                  triangle.vertexIndices[k])) {
    return failure;
  }
  const bool hasTexCoord = form == FaceForm::vertexTexCoord || form == FaceForm::vertexTexCoordNormal;
  const bool hasNormal = form == FaceForm::vertexNormal || form == FaceForm::vertexTexCoordNormal;
  if (hasTexCoord) {
    if (auto failure = resolveIndex(pass, raw.texCoord, pass.nextTexCoord - 1, model.texCoordCount, kTexCoord,
                                    triangle.texCoordIndices[k])) {
      return failure;
    }
  }
  if (hasNormal) {
    if (auto failure = resolveIndex(pass, raw.normal, pass.nextNormal - 1, model.normalCount, kNormal,
                                    triangle.normalIndices[k])) {
      return failure;
    }
  }
  return std::nullopt;
}

std::optional<Failure> storeTriangle(DataPass& pass, const ObjTriangle& triangle) {
  ObjGroup& group = *pass.group;
  if (pass.nextTriangle >= pass.model.triangles.size() || group.triangleCount >= group.triangleIndices.size()) {
    return changedWhileReadFailure(pass.model.path);
  }
  pass.model.triangles[pass.nextTriangle] = triangle;
  group.triangleIndices[group.triangleCount++] = pass.nextTriangle;
  ++pass.nextTriangle;
  return std::nullopt;
}

// One face as a fan around its first corner: (P1, P2, P3), (P1, P3, P4), ...
// A corner that does not convert repeats the corner read before it.
std::optional<Failure> storeFace(DataPass& pass) {
  const TokenStatus status = readToken(pass.file, pass.buffer);
  if (status == TokenStatus::overlong) return overlongTokenFailure("glmReadOBJ()", pass.model.path);
  if (status == TokenStatus::end) pass.buffer[0] = '\0';
  const FaceForm form = faceFormOf(pass.buffer);
  FaceCorner scratch;
  parseFaceCorner(pass.buffer, form, scratch);

  ObjTriangle triangle;
  if (auto failure = setCorner(pass, form, scratch, triangle, 0)) return failure;
  readFaceCorner(pass.file, form, scratch);
  if (auto failure = setCorner(pass, form, scratch, triangle, 1)) return failure;
  readFaceCorner(pass.file, form, scratch);
  if (auto failure = setCorner(pass, form, scratch, triangle, 2)) return failure;
  if (auto failure = storeTriangle(pass, triangle)) return failure;

  while (readFaceCorner(pass.file, form, scratch) > 0) {
    ObjTriangle next;
    for (int k : {0, 1}) {
      const int from = k == 0 ? 0 : 2;
      next.vertexIndices[k] = triangle.vertexIndices[from];
      next.normalIndices[k] = triangle.normalIndices[from];
      next.texCoordIndices[k] = triangle.texCoordIndices[from];
    }
    if (auto failure = setCorner(pass, form, scratch, next, 2)) return failure;
    if (auto failure = storeTriangle(pass, next)) return failure;
    triangle = next;
  }
  return std::nullopt;
}

Message unknownMaterialNote(const std::string& name) {
  return Message{Stream::out, "glmFindMaterial():  can't find material \"" + name + "\".\n"};
}

bool allFinite(const float* values, int count) {
  for (int i = 0; i < count; ++i) {
    if (!std::isfinite(values[i])) return false;
  }
  return true;
}

// Numbers of a position, normal or texture coordinate; the rest of the line
// is not skipped (see the counting pass). The counting pass has refused
// numbers that are not finite, so such a number here means the passes
// disagree.
std::optional<Failure> storeElement(DataPass& pass) {
  ObjModel& model = pass.model;
  float values[3] = {0.0f, 0.0f, 0.0f};
  switch (pass.buffer[1]) {
    case '\0': {
      if (pass.nextPosition > model.vertexCount) return changedWhileReadFailure(model.path);
      Vec3& v = model.vertices[pass.nextPosition++];
      readFloats(pass.file, values, 3);
      if (!allFinite(values, 3)) return changedWhileReadFailure(model.path);
      v = Vec3{values[0], values[1], values[2]};
      return std::nullopt;
    }
    case 'n': {
      if (pass.nextNormal > model.normalCount) return changedWhileReadFailure(model.path);
      Vec3& n = model.normals[pass.nextNormal++];
      readFloats(pass.file, values, 3);
      if (!allFinite(values, 3)) return changedWhileReadFailure(model.path);
      n = Vec3{values[0], values[1], values[2]};
      return std::nullopt;
    }
    case 't': {
      if (pass.nextTexCoord > model.texCoordCount) return changedWhileReadFailure(model.path);
      float* uv = model.texCoords[pass.nextTexCoord++].data();
      readFloats(pass.file, uv, 2);
      if (!allFinite(uv, 2)) return changedWhileReadFailure(model.path);
      return std::nullopt;
    }
    default:  // the counting pass has rejected (or, lenient, skipped) any other "v" keyword
      skipRestOfLine(pass.file, pass.buffer);
      return std::nullopt;
  }
}

// The material named name through the index; an unknown name is noted (in
// lenient mode once per name, as a warning naming the line) and gives
// material 0, as glmFindMaterial does.
uint32_t findMaterial(DataPass& pass, const std::string& name, long keywordEnd) {
  ObjReadContext& context = pass.context;
  const auto found = context.materialsByName.find(name);
  if (found != context.materialsByName.end()) return found->second;
  if (!context.options.lenient) {
    context.notes.push_back(unknownMaterialNote(name));
  } else if (context.notedMaterials.insert(name).second) {
    const long line = context.lines.lineBefore(pass.file, keywordEnd);
    context.notes.push_back(lenientWarning(pass.model.path + ":" + std::to_string(line) + ": unknown material \"" +
                                           name + "\"; its faces take the default material\n"));
  }
  return 0;
}

bool countsMatch(const DataPass& pass) {
  const ObjModel& model = pass.model;
  if (pass.nextPosition - 1 != model.vertexCount || pass.nextNormal - 1 != model.normalCount ||
      pass.nextTexCoord - 1 != model.texCoordCount || pass.nextTriangle != model.triangleCount) {
    return false;
  }
  for (const ObjGroup& group : model.groups) {
    if (group.triangleCount != group.triangleIndices.size()) return false;
  }
  return true;
}
}  // namespace

uint32_t glmFindMaterial(const ObjModel& model, const std::string& name, std::vector<Message>& notes) {
  for (uint32_t i = 0; i < model.materials.size(); ++i) {
    if (model.materials[i].name == name) return i;
  }
  notes.push_back(unknownMaterialNote(name));
  return 0;
}

std::optional<Failure> glmDataPass(ObjModel& model, ObjStream& file, ObjReadContext& context) {
  DataPass pass{model, file, context};
  auto groupNamed = [&context](const std::string& name) -> ObjGroup* {
    const auto found = context.groupsByName.find(name);
    return found == context.groupsByName.end() ? nullptr : found->second;
  };
  const bool lenient = context.options.lenient;
  pass.group = lenient ? findLenientGroup(context, "default", "") : groupNamed("default");
  if (pass.group == nullptr && !lenient) return changedWhileReadFailure(model.path);

  for (;;) {
    const TokenStatus status = readToken(file, pass.buffer);
    if (status == TokenStatus::end) break;
    if (status == TokenStatus::overlong) return overlongTokenFailure("glmReadOBJ()", model.path);
    context.progress.step(file);

    switch (pass.buffer[0]) {
      case 'v':
        if (auto failure = storeElement(pass)) return failure;
        break;
      case 'f':
        if (lenient) {
          // Every face under its own material; the counting pass made the group.
          pass.group = findLenientGroup(context, pass.groupName, pass.materialName);
          if (pass.group == nullptr) return changedWhileReadFailure(model.path);
          pass.group->material = pass.material;
        }
        if (auto failure = storeFace(pass)) return failure;
        break;
      case 'g': {
        const std::string name = groupNameFromRest(skipRestOfLine(file, pass.buffer));
        if (lenient) {
          pass.groupName = name;
          break;
        }
        pass.group = groupNamed(name);
        if (pass.group == nullptr) return changedWhileReadFailure(model.path);
        pass.group->material = pass.material;
        break;
      }
      case 'u': {
        const long keywordEnd = static_cast<long>(file.at);
        const std::string name = nameFromRest(skipRestOfLine(file, pass.buffer));
        pass.material = findMaterial(pass, name, keywordEnd);
        if (lenient) {
          pass.materialName = name;
          break;
        }
        pass.group->material = pass.material;
        break;
      }
      default:  // comments, material libraries (read by the counting pass), anything else
        skipRestOfLine(file, pass.buffer);
        break;
    }
  }
  if (!countsMatch(pass)) return changedWhileReadFailure(model.path);
  return std::nullopt;
}
