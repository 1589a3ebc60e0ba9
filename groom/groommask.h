// Groom masks: a grey image laid over the model by its own texture
// coordinates sets each vertex's length or density. The image is read as a
// skin texture is (its first row at t = 0, wrapping). Pure: the image comes
// read already.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "common/furpreset.h"
#include "groom/groom.h"

struct ObjModel;
struct TgaImage;

enum class MaskChannel { length, density };

// Per fur mesh vertex the model's texture coordinate at it (the first
// triangle corner that names one), or none. The mesh must be the build of
// the model.
std::vector<std::optional<std::array<float, 2>>> vertexTexCoords(const ObjModel& model, const FurMesh& mesh,
                                                                 MeshBuild build);

// The mask's grey (0 to 1, the mean of its colour) at (s, t): the nearest
// texel, wrapping outside 0..1.
float maskValue(const TgaImage& image, float s, float t);

// Every vertex with a texture coordinate takes the mask's grey: as its
// density, or times kMaxGroomLength as its length. Returns how many did.
size_t applyGroomMask(Groom& groom, const TgaImage& image,
                      const std::vector<std::optional<std::array<float, 2>>>& texCoords, MaskChannel channel);
