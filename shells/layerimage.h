// The RGBA image of one shell: white everywhere, opaque exactly where a
// strand passes. The fur's colour is decided when the shells are drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "shells/shellset.h"

// Fills rgba (resized to textureSize^2 * 4) with the image of the layer.
void fillLayerImage(const ShellSet& set, int layer, std::vector<uint8_t>& rgba);
