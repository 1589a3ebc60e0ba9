// The groom on furview's model: the session's groom put on the mesh (shell
// lengths, strand density, rest directions), kept in step with the model's
// turns, and read from and saved to its file. A groom file made for
// another model, or a damaged one, is refused whole.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "common/report.h"
#include "groom/groom.h"
#include "groom/groommask.h"

struct FurviewSession;

// A plain groom for the session's current mesh, with its surface frames and
// fingerprint (start-up, and whenever the mesh is built again).
void resetSessionGroom(FurviewSession& session);

// Takes the groom (one value per vertex) and puts it on the mesh; the
// shading programs are made again for a groom the first time one thins
// strands or changes lengths.
void setSessionGroom(FurviewSession& session, Groom groom);

// The given vertices' groom put on the mesh (after a dab or an undo), with
// the groomed programs made the first time they are needed.
void takeGroomVertices(FurviewSession& session, std::span<const uint32_t> vertices);

// The rest directions turned with the model (the frame, before the hair step).
void followSessionGroom(FurviewSession& session);

// Reads a groom file for the session's model; on success it is the
// session's groom and its file (one undo step). The failure names the file; nothing of it
// is taken then.
std::optional<Failure> loadSessionGroom(FurviewSession& session, const std::string& path);

// Reads a mask image (PNG, TGA or JPEG) and lays it over the model by its
// texture coordinates as the length or density of every vertex it reaches
// (one undo step). The failure names the file; a model without texture
// coordinates is refused.
std::optional<Failure> loadSessionMask(FurviewSession& session, const std::string& path, MaskChannel channel);

// Writes the session's groom; on success the path becomes its file.
std::optional<Failure> saveSessionGroom(FurviewSession& session, const std::string& path);
