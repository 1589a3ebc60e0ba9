// glmFirstPass: the counting pass over an OBJ file. It only counts (positions,
// normals, texture coordinates, triangles per group), creates the groups and
// reads each material library where the file names it, so that the material
// table exists before any later statement is read.
//
// The arrays are allocated from these counts, so this pass must consume the
// file exactly as the storing pass does: every statement reads the same
// characters here and there (same token reads, same number reads, same line
// skips). In particular the numbers of v, vn and vt are read here too rather
// than the rest of their line skipped, because the storing pass then goes on
// with the next token of the same line; a face or group keyword written after
// the numbers is thus counted and stored alike.
#include <cstdio>

#include "model/objreader.h"
#include "model/objtokens.h"

namespace {
// Counts the triangles of one face, reading its corners exactly as the
// storing pass does: the first corner's token decides the form, two more
// corners make the first triangle, each further corner that converts a
// number adds one.
std::optional<Failure> countFace(const ObjModel& model, std::FILE* file, TokenBuffer& buffer,
                                 uint32_t& triangles) {
  const TokenStatus status = readToken(file, buffer);
  if (status == TokenStatus::overlong) return overlongTokenFailure("glmReadOBJ()", model.path);
  if (status == TokenStatus::end) buffer[0] = '\0';
  const FaceForm form = faceFormOf(buffer);
  FaceCorner corner;
  readFaceCorner(file, form, corner);
  readFaceCorner(file, form, corner);
  ++triangles;
  while (readFaceCorner(file, form, corner) > 0) ++triangles;
  return std::nullopt;
}
}  // namespace

std::optional<Failure> glmFirstPass(ObjModel& model, std::FILE* file) {
  ObjGroup* group = glmGroupByName(model, "default");
  if (group == nullptr) group = &glmAddGroup(model, "default");

  uint32_t positions = 0;
  uint32_t normals = 0;
  uint32_t texCoords = 0;
  uint32_t triangles = 0;
  TokenBuffer buffer;

  for (;;) {
    const TokenStatus status = readToken(file, buffer);
    if (status == TokenStatus::end) break;
    if (status == TokenStatus::overlong) return overlongTokenFailure("glmReadOBJ()", model.path);

    switch (buffer[0]) {
      case 'v': {
        // The numbers are read just as the storing pass reads them, and the
        // rest of the line is not skipped: a statement written after them on
        // the same line is counted here because the storing pass acts on it.
        float values[3];
        switch (buffer[1]) {
          case '\0': ++positions; readFloats(file, values, 3); break;
          case 'n': ++normals; readFloats(file, values, 3); break;
          case 't': ++texCoords; readFloats(file, values, 2); break;
          default:
            return objFailure("glmFirstPass(): Unknown token \"" + std::string(buffer) + "\".\n", Stream::out);
        }
        break;
      }
      case 'f': {
        uint32_t faceTriangles = 0;
        if (auto failure = countFace(model, file, buffer, faceTriangles)) return failure;
        triangles += faceTriangles;
        group->triangleCount += faceTriangles;
        break;
      }
      case 'g': {
        const std::string name = groupNameFromRest(skipRestOfLine(file, buffer));
        group = glmGroupByName(model, name);
        if (group == nullptr) group = &glmAddGroup(model, name);
        break;
      }
      case 'm': {
        const std::string name = nameFromRest(skipRestOfLine(file, buffer));
        model.materialLibrary = name;
        if (auto failure = glmReadMTL(model, name)) return failure;
        break;
      }
      default:  // comments, material use (taken up by the storing pass) and everything else
        skipRestOfLine(file, buffer);
        break;
    }
  }

  model.vertexCount = positions;
  model.normalCount = normals;
  model.texCoordCount = texCoords;
  model.triangleCount = triangles;
  // Each group's index list gets its final size; the storing pass counts the
  // group's triangles up again as it fills the list.
  for (ObjGroup& each : model.groups) {
    each.triangleIndices.assign(each.triangleCount, 0);
    each.triangleCount = 0;
  }
  return std::nullopt;
}
