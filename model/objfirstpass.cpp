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
std::optional<Failure> countFace(const ObjModel& model, ObjStream& file, TokenBuffer& buffer,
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

// The group named name, created at the head of the list when there is none.
ObjGroup& findOrAddGroup(ObjModel& model, ObjReadContext& context, const std::string& name) {
  auto [at, added] = context.groupsByName.try_emplace(name, nullptr);
  if (added) at->second = &glmAddGroup(model, name);
  return *at->second;
}

// A failure of the lenient kind as a warning: its text without the reader's
// "glmReadMTL() failed: " lead-in, and what reading does instead.
Message warningFrom(const Failure& failure, const std::string& instead) {
  std::string text = failure.messages.empty() ? std::string() : failure.messages.front().text;
  const size_t failed = text.find(" failed: ");
  if (failed != std::string::npos) text.erase(0, failed + 9);
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, ".\n") == 0) text.resize(text.size() - 2);
  return lenientWarning(text + "; " + instead + "\n");
}

// An element statement (v, vn, vt): its numbers are read just as the storing
// pass reads them, and the rest of the line is not skipped: a statement
// written after them on the same line is counted here because the storing
// pass acts on it.
std::optional<Failure> countElement(ObjModel& model, ObjStream& file, TokenBuffer& buffer, ObjReadContext& context,
                                    uint32_t& positions, uint32_t& normals, uint32_t& texCoords) {
  const long keywordEnd = static_cast<long>(file.at);
  float values[3] = {0.0f, 0.0f, 0.0f};
  ObjElement kind = ObjElement::position;
  switch (buffer[1]) {
    case '\0': ++positions; break;
    case 'n': ++normals; kind = ObjElement::normal; break;
    case 't': ++texCoords; kind = ObjElement::texCoord; break;
    default:
      if (!context.options.lenient) {
        return objFailure("glmFirstPass(): Unknown token \"" + std::string(buffer) + "\".\n", Stream::out);
      }
      // Lenient: other kinds (such as "vp") describe nothing the viewer
      // draws; the storing pass skips their line as well.
      if (context.warnedKeywords.insert(buffer).second) {
        const long line = context.lines.lineBefore(file, keywordEnd);
        context.notes.push_back(lenientWarning(model.path + ":" + std::to_string(line) + ": unknown statement \"" +
                                               std::string(buffer) + "\" skipped\n"));
      }
      skipRestOfLine(file, buffer);
      return std::nullopt;
  }
  const int count = kind == ObjElement::texCoord ? 2 : 3;
  readFloats(file, values, count);
  return checkFinite(model, file, keywordEnd, context, kind, values);
}
}  // namespace

std::optional<Failure> glmFirstPass(ObjModel& model, ObjStream& file, ObjReadContext& context) {
  const bool lenient = context.options.lenient;
  // Lenient reading files faces by group name and material name; strict
  // reading by group name alone.
  std::string groupName = "default";
  std::string materialName;
  ObjGroup* group = nullptr;
  if (lenient) {
    openLenientGroup(model, context, groupName, materialName);
  } else {
    group = &findOrAddGroup(model, context, groupName);
  }

  uint32_t positions = 0;
  uint32_t normals = 0;
  uint32_t texCoords = 0;
  uint32_t triangles = 0;
  TokenBuffer buffer;

  for (;;) {
    const TokenStatus status = readToken(file, buffer);
    if (status == TokenStatus::end) break;
    if (status == TokenStatus::overlong) return overlongTokenFailure("glmReadOBJ()", model.path);
    context.progress.step(file);

    switch (buffer[0]) {
      case 'v':
        if (auto failure = countElement(model, file, buffer, context, positions, normals, texCoords)) return failure;
        break;
      case 'f': {
        uint32_t faceTriangles = 0;
        if (auto failure = countFace(model, file, buffer, faceTriangles)) return failure;
        triangles += faceTriangles;
        if (lenient) group = &lenientGroupForFace(model, context, groupName, materialName);
        group->triangleCount += faceTriangles;
        break;
      }
      case 'g': {
        groupName = groupNameFromRest(skipRestOfLine(file, buffer));
        if (lenient) {
          openLenientGroup(model, context, groupName, materialName);
        } else {
          group = &findOrAddGroup(model, context, groupName);
        }
        break;
      }
      case 'u':  // material use, as the storing pass takes it: any keyword starting with u
        if (lenient) {
          materialName = nameFromRest(skipRestOfLine(file, buffer));
        } else {
          skipRestOfLine(file, buffer);
        }
        break;
      case 'm': {
        const std::string name = nameFromRest(skipRestOfLine(file, buffer));
        model.materialLibrary = name;
        if (auto failure = glmReadMTL(model, name, context)) {
          if (!context.options.lenient) return failure;
          context.notes.push_back(warningFrom(*failure, "its materials are not used"));
        }
        break;
      }
      default:  // comments and everything else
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
