// The textured square's buffer (positions, normals, texture coordinates,
// indices) and the two ways of writing it around its picture.
#include "testsupport/texturedquad.h"

#include <png.h>
#include <stb_image_write.h>

#include <cstring>

namespace {

// Positions, normals, texture coordinates and indices, one after the other;
// every part a multiple of 4 bytes long.
constexpr size_t kPositionsAt = 0, kNormalsAt = 48, kTexCoordsAt = 96, kIndicesAt = 128, kGeometryBytes = 140;

// Copies the values' in-memory bytes, so floats and indices land in host byte order, while glTF
// buffers are little-endian.
template <typename T>
void append(std::vector<uint8_t>& bytes, const T* values, size_t count) {
  const size_t at = bytes.size();
  bytes.resize(at + count * sizeof(T));
  std::memcpy(bytes.data() + at, values, count * sizeof(T));
}

std::vector<uint8_t> geometryBytes() {
  // Corners run counter-clockwise seen from +z: (-1,-1), (1,-1), (1,1), (-1,1).
  const float positions[12] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
  const float normals[12] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
  // glTF counts v down from the picture's top row.
  const float texCoords[8] = {0, 1, 1, 1, 1, 0, 0, 0};
  // Both triangles share the diagonal from corner 0 to corner 2 and wind counter-clockwise from
  // +z, so they face +z.
  const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
  std::vector<uint8_t> bytes;
  // The order must match the k...At offsets: 12 floats make 48 bytes at 0, 12 more at 48, 8 floats
  // make 32 bytes at 96, and 6 uint16 make 12 bytes at 128, for 140 in all.
  append(bytes, positions, 12);
  append(bytes, normals, 12);
  append(bytes, texCoords, 8);
  append(bytes, indices, 6);
  return bytes;
}

std::string view(size_t offset, size_t length) {
  // Every view lies in buffer 0, the only buffer either form declares.
  return "{\"buffer\":0,\"byteOffset\":" + std::to_string(offset) + ",\"byteLength\":" + std::to_string(length) + "}";
}

// The JSON; image is the picture's entry, buffer the buffer's.
std::string quadJson(const std::string& image, const std::string& buffer, const std::string& extraView) {
  // extraView goes straight after the fourth view, so when it is not empty it must begin with a
  // comma; the GLB passes the picture's view there, which becomes bufferView 4.
  return "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0]}],\"nodes\":[{\"mesh\":0}],"
         "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0,\"NORMAL\":1,\"TEXCOORD_0\":2},"
         "\"indices\":3,\"material\":0}]}],"
         "\"materials\":[{\"name\":\"picture\",\"pbrMetallicRoughness\":{\"baseColorFactor\":[1,1,1,1],"
         "\"baseColorTexture\":{\"index\":0},\"metallicFactor\":0}}],"
         "\"textures\":[{\"source\":0}],\"images\":[" +
         image +
         "],"
         "\"accessors\":["
         "{\"bufferView\":0,\"componentType\":5126,\"count\":4,\"type\":\"VEC3\",\"min\":[-1,-1,0],\"max\":[1,1,0]},"
         "{\"bufferView\":1,\"componentType\":5126,\"count\":4,\"type\":\"VEC3\"},"
         "{\"bufferView\":2,\"componentType\":5126,\"count\":4,\"type\":\"VEC2\"},"
         "{\"bufferView\":3,\"componentType\":5123,\"count\":6,\"type\":\"SCALAR\"}],"
         "\"bufferViews\":[" +
         view(kPositionsAt, 48) + "," + view(kNormalsAt, 48) + "," + view(kTexCoordsAt, 32) + "," +
         view(kIndicesAt, 12) + extraView + "],\"buffers\":[" + buffer + "]}";
}

void appendUint32(std::vector<uint8_t>& bytes, uint32_t value) {
  // Lowest byte first: 2 becomes 02 00 00 00.
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void writeToVector(png_structp png, png_bytep data, png_size_t length) {
  // libpng's write callback; the io pointer is the vector given to png_set_write_fn, and each
  // chunk libpng produces is appended to it.
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

}  // namespace

std::vector<uint8_t> texturedQuadBin() { return geometryBytes(); }

std::string texturedQuadGltf(const std::string& binUri, const std::string& imageUri) {
  // The external buffer holds only the 140 geometry bytes; the picture stays a separate file named
  // by imageUri.
  return quadJson("{\"uri\":\"" + imageUri + "\"}",
                  "{\"uri\":\"" + binUri + "\",\"byteLength\":" + std::to_string(kGeometryBytes) + "}", "") +
         "\n";
}

std::vector<uint8_t> texturedQuadGlb(const std::vector<uint8_t>& png) {
  std::vector<uint8_t> bin = geometryBytes();
  // The PNG follows the geometry, so its view starts at kGeometryBytes and is exactly png.size()
  // long. Zeros then pad the BIN chunk to a multiple of 4: a 70 byte PNG gives 210 bytes, padded
  // to 212.
  bin.insert(bin.end(), png.begin(), png.end());
  while (bin.size() % 4 != 0) bin.push_back(0);
  // The embedded buffer has no uri; its byteLength includes the padding, while the picture's view
  // keeps the unpadded PNG length.
  std::string json = quadJson("{\"bufferView\":4,\"mimeType\":\"image/png\"}",
                              "{\"byteLength\":" + std::to_string(bin.size()) + "}",
                              "," + view(kGeometryBytes, png.size()));
  while (json.size() % 4 != 0) json += ' ';
  std::vector<uint8_t> glb;
  appendUint32(glb, 0x46546C67);  // "glTF"
  appendUint32(glb, 2);
  // The total length counts the 12 byte file header, the 8 byte header of each chunk and both
  // padded chunk bodies.
  appendUint32(glb, static_cast<uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
  appendUint32(glb, static_cast<uint32_t>(json.size()));
  appendUint32(glb, 0x4E4F534A);  // "JSON"
  glb.insert(glb.end(), json.begin(), json.end());
  appendUint32(glb, static_cast<uint32_t>(bin.size()));
  appendUint32(glb, 0x004E4942);  // "BIN"
  glb.insert(glb.end(), bin.begin(), bin.end());
  return glb;
}

std::vector<uint8_t> pngBytes(int width, int height, const std::vector<uint8_t>& rgba) {
  std::vector<uint8_t> out;
  // The pixel count must match exactly, e.g. 2 x 2 needs 16 bytes; anything else gives an empty
  // result before libpng is touched.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // libpng jumps back here on any later error, so the structures are freed and an empty vector is
  // returned, whatever was written to out so far being dropped.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    return {};
  }
  // Output goes to the vector through writeToVector instead of a FILE; no flush function is
  // needed.
  png_set_write_fn(png, &out, writeToVector, nullptr);
  // 8 bits per channel, RGBA, not interlaced, matching the 4 bytes per pixel checked above.
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    // Row y starts at y * width * 4; the cast only meets png_write_row's non-const parameter.
    png_write_row(png, const_cast<png_bytep>(&rgba[static_cast<size_t>(y) * width * 4]));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<uint8_t> bmpBytes(int width, int height, const std::vector<uint8_t>& rgb) {
  std::vector<uint8_t> out;
  // Same size rule as pngBytes with 3 bytes per pixel; stb_image_write takes rows top first.
  if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * height * 3) return out;
  // A lambda without captures converts to the plain function pointer stb expects; context is &out.
  const auto append = [](void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(context);
    bytes->insert(bytes->end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
  };
  // stb reports failure with 0, and the partial output is then dropped.
  if (stbi_write_bmp_to_func(append, &out, width, height, 3, rgb.data()) == 0) out.clear();
  return out;
}

namespace {

// Left half one colour, right half the other, RGB or RGBA (opaque).
std::vector<uint8_t> twoColourPixels(int width, int height, const uint8_t left[3], const uint8_t right[3], bool alpha) {
  std::vector<uint8_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Column x is left when x < width / 2, so an odd width gives the extra column to the right:
      // width 5 makes columns 0 and 1 left and 2 to 4 right.
      const uint8_t* colour = x < width / 2 ? left : right;
      pixels.insert(pixels.end(), {colour[0], colour[1], colour[2]});
      if (alpha) pixels.push_back(255);
    }
  }
  return pixels;
}

}  // namespace

std::vector<uint8_t> twoColourPng(int width, int height, const uint8_t left[3], const uint8_t right[3]) {
  return pngBytes(width, height, twoColourPixels(width, height, left, right, true));
}

std::vector<uint8_t> twoColourBmp(int width, int height, const uint8_t left[3], const uint8_t right[3]) {
  return bmpBytes(width, height, twoColourPixels(width, height, left, right, false));
}
