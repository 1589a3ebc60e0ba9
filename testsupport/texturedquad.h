// A textured square as glTF, for the tests of models that bring their own
// picture: a square in the xy plane facing +z from (-1, -1) to (1, 1), two
// triangles split along the diagonal from (-1, -1) to (1, 1), one material
// whose base colour is the picture, laid upright over the square (its left
// edge at x = -1, its top row at y = 1). Written as a GLB with the picture
// inside, or as a .gltf beside its .bin and picture files (PNG or BMP).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The GLB bytes, the picture (PNG file bytes) embedded.
std::vector<uint8_t> texturedQuadGlb(const std::vector<uint8_t>& png);

// The .gltf text naming its buffer binUri and its picture imageUri, and the
// bytes that go into binUri.
std::string texturedQuadGltf(const std::string& binUri, const std::string& imageUri);
std::vector<uint8_t> texturedQuadBin();

// The bytes of a PNG file of an RGBA picture, top row first (width * height
// * 4 bytes); empty when it cannot be made.
std::vector<uint8_t> pngBytes(int width, int height, const std::vector<uint8_t>& rgba);

// The bytes of a 24-bit BMP file of an RGB picture, top row first (width *
// height * 3 bytes); empty when it cannot be made.
std::vector<uint8_t> bmpBytes(int width, int height, const std::vector<uint8_t>& rgb);

// A picture whose left half is one colour and right half another (RGB), as
// a PNG or a BMP file.
std::vector<uint8_t> twoColourPng(int width, int height, const uint8_t left[3], const uint8_t right[3]);
std::vector<uint8_t> twoColourBmp(int width, int height, const uint8_t left[3], const uint8_t right[3]);
