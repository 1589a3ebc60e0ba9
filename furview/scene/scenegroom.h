// The groom on furview's model: the scene's groom put on the mesh (shell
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

struct FurScene;

// A plain groom for the scene's current mesh, with its surface frames and
// fingerprint (start-up, and whenever the mesh is built again).
void resetSceneGroom(FurScene& scene);

// Takes the groom (one value per vertex) and puts it on the mesh; the
// shading programs are made again for a groom the first time one thins
// strands or changes lengths.
void setSceneGroom(FurScene& scene, Groom groom);

// The given vertices' groom put on the mesh (after a dab or an undo), with
// the groomed programs made the first time they are needed.
void takeGroomVertices(FurScene& scene, std::span<const uint32_t> vertices);

// The rest directions turned with the model (the frame, before the hair step).
void followSceneGroom(FurScene& scene);

// Reads a groom file for the scene's model; on success it is the
// scene's groom and its file (one undo step). The failure names the file; nothing of it
// is taken then.
std::optional<Failure> loadSceneGroom(FurScene& scene, const std::string& path);

// Reads a mask image (PNG, TGA or JPEG) and lays it over the model by its
// texture coordinates as the length or density of every vertex it reaches
// (one undo step). The failure names the file; a model without texture
// coordinates is refused.
std::optional<Failure> loadSceneMask(FurScene& scene, const std::string& path, MaskChannel channel);

// Writes the scene's groom; on success the path becomes its file.
std::optional<Failure> saveSceneGroom(FurScene& scene, const std::string& path);
