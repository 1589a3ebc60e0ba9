// Uploading one square RGBA image of the fur (a shell layer or the fin
// image) as level 0 of a repeating texture that modulates the current colour.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

// Binds texture, sets unpack alignment 1, repeat wrap, linear magnification,
// the given minification filter and the modulate environment, and uploads
// size x size RGBA pixels (four components, no mipmaps).
void uploadFurTexture(GLuint texture, int size, GLint minFilter, const std::vector<uint8_t>& rgba);
