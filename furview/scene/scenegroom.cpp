// The session's groom on its mesh and in its file.
#include "furview/scenegroom.h"

#include "furview/session.h"
#include "image/imagefile.h"
#include "render/furobject.h"

namespace {

FurMesh& sessionMesh(FurviewSession& session) { return *session.viewer->scene.object->furMesh; }

// The plain programs stay until a groom needs the groomed ones; from then
// on they stay (a plain groom draws the same with either).
void useGroomShading(FurviewSession& session) {
  const FurMesh& mesh = sessionMesh(session);
  FurObject& object = *session.viewer->scene.object;
  if (meshIsGroomed(mesh) && !object.groomShading) {
    object.groomShading = true;
    if (object.shellSet) initCgPrograms(object);
  }
}

}  // namespace

void setSessionGroom(FurviewSession& session, Groom groom) {
  session.groom = std::move(groom);
  applyGroomToMesh(sessionMesh(session), session.groom, session.groomNeighbours);
  useGroomShading(session);
}

void takeGroomVertices(FurviewSession& session, std::span<const uint32_t> vertices) {
  applyGroomVertices(sessionMesh(session), session.groom, session.groomNeighbours, vertices);
  useGroomShading(session);
}

void resetSessionGroom(FurviewSession& session) {
  FurMesh& mesh = sessionMesh(session);
  session.painting = GroomPainting{};
  session.groomNeighbours = groomFrameNeighbours(mesh);
  session.groomPrint = groomFingerprint(session.unturnedOffsets, mesh);
  setSessionGroom(session, plainGroom(mesh.vertices.size()));
}

void followSessionGroom(FurviewSession& session) {
  updateGroomRest(sessionMesh(session), session.groom, session.groomNeighbours);
}

std::optional<Failure> loadSessionGroom(FurviewSession& session, const std::string& path) {
  GroomReadResult read = readGroomFile(path, sessionMesh(session).vertices.size(), session.groomPrint);
  if (read.failure) return read.failure;
  recordWholeChange(session.painting.history, session.groom, *read.groom);
  setSessionGroom(session, std::move(*read.groom));
  session.groomFile = path;
  return std::nullopt;
}

std::optional<Failure> loadSessionMask(FurviewSession& session, const std::string& path, MaskChannel channel) {
  TgaReadResult read = readImageFile(path);
  if (read.failure) return read.failure;
  const FurMesh& mesh = sessionMesh(session);
  const auto coords = vertexTexCoords(*session.viewer->scene.model, mesh, session.applied.surface.meshBuild);
  Groom masked = session.groom;
  if (applyGroomMask(masked, *read.image, coords, channel) == 0) {
    return Failure{{Message{Stream::err, path + ": the model has no texture coordinates to lay it by\n"}}, 1};
  }
  recordWholeChange(session.painting.history, session.groom, masked);
  setSessionGroom(session, std::move(masked));
  return std::nullopt;
}

std::optional<Failure> saveSessionGroom(FurviewSession& session, const std::string& path) {
  if (auto failure = writeGroomFile(path, session.groom, session.groomPrint)) return failure;
  session.groomFile = path;
  return std::nullopt;
}
