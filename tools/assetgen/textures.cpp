// Texture table: which painter fills which file, at what size and kind. The
// kinds are spread so that every one the viewer accepts is exercised, with
// sizes that are not powers of two and an RGB width that is not a multiple
// of four among them.
#include "tools/assetgen/textures.h"

#include "tools/assetgen/painters.h"

std::vector<TextureAsset> buildTextures() {
  std::vector<TextureAsset> set;
  set.push_back({"textures/shakeit2.tga", TgaKind::Rle32, paintShakeBanner(240, 60)});
  set.push_back({"textures/quad5.tga", TgaKind::Raw24, paintLawn(256, 256)});
  set.push_back({"textures/fur/feld.tga", TgaKind::Raw24, paintField(90, 60)});
  set.push_back({"textures/fur/carpet.tga", TgaKind::Rle24, paintPersianCarpet(128, 128)});
  set.push_back({"textures/fur/pelbrine.tga", TgaKind::Raw16, paintBrownPelt(128, 128)});
  set.push_back({"textures/fur/teppich1.tga", TgaKind::Rle32, paintRagRug(128, 96)});
  set.push_back({"textures/fur/multicolorFell.tga", TgaKind::Raw32, paintMulticolourPelt(128, 128)});
  set.push_back({"textures/fur/fur2.tga", TgaKind::Raw16, paintAgoutiPelt(64, 64)});
  set.push_back({"textures/fur/sfell.tga", TgaKind::Raw24, paintSheepskin(100, 100)});
  set.push_back({"textures/fur/zebra.tga", TgaKind::Rle24, paintZebra(128, 128)});
  set.push_back({"textures/fur/taverikwiese.tga", TgaKind::Raw16, paintMeadow(160, 96)});
  set.push_back({"textures/fur/gras.tga", TgaKind::Raw24, paintGrass(128, 128)});
  return set;
}
