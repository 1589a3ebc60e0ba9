// The session's groom on its mesh and in its file.
#include "furview/scenegroom.h"

#include "furview/session.h"
#include "render/furobject.h"

namespace {

FurMesh& sessionMesh(FurviewSession& session) { return *session.viewer->scene.object->furMesh; }

}  // namespace

void resetSessionGroom(FurviewSession& session) {
  FurMesh& mesh = sessionMesh(session);
  session.groomNeighbours = groomFrameNeighbours(mesh);
  session.groomPrint = groomFingerprint(session.unturnedOffsets, mesh);
  setSessionGroom(session, plainGroom(mesh.vertices.size()));
}

void setSessionGroom(FurviewSession& session, Groom groom) {
  session.groom = std::move(groom);
  FurMesh& mesh = sessionMesh(session);
  applyGroomToMesh(mesh, session.groom, session.groomNeighbours);
  FurObject& object = *session.viewer->scene.object;
  // The plain programs stay until a groom needs the groomed ones; from then
  // on they stay (a plain groom draws the same with either).
  if (meshIsGroomed(mesh) && !object.groomShading) {
    object.groomShading = true;
    if (object.shellSet) initCgPrograms(object);
  }
}

void followSessionGroom(FurviewSession& session) {
  updateGroomRest(sessionMesh(session), session.groom, session.groomNeighbours);
}

std::optional<Failure> loadSessionGroom(FurviewSession& session, const std::string& path) {
  GroomReadResult read = readGroomFile(path, sessionMesh(session).vertices.size(), session.groomPrint);
  if (read.failure) return read.failure;
  setSessionGroom(session, std::move(*read.groom));
  session.groomFile = path;
  return std::nullopt;
}

std::optional<Failure> saveSessionGroom(FurviewSession& session, const std::string& path) {
  if (auto failure = writeGroomFile(path, session.groom, session.groomPrint)) return failure;
  session.groomFile = path;
  return std::nullopt;
}
