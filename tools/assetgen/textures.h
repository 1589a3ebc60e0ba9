// The texture set: every picture the viewer loads, with the file it goes to
// and the TGA kind it is stored in.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/picture.h"
#include "tools/assetgen/tga_writer.h"

struct TextureAsset {
  std::string path;  // relative to the runtime tree, e.g. "textures/fur/zebra.tga"
  TgaKind kind;
  Picture picture;
};

// All twelve textures, in a fixed order.
std::vector<TextureAsset> buildTextures();
