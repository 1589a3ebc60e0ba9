// Every written texture decoded by the viewer's TGA reader gives back the
// picture the generator painted, in the kind it was meant to be stored in.
#include <gtest/gtest.h>

#include "image/tgaimage.h"
#include "testsupport/temp_folder.h"
#include "tools/assetgen/asset_set.h"
#include "tools/assetgen/textures.h"

TEST(TextureRoundTrip, ReaderReturnsThePaintedPixels) {
  TempFolder folder("textures");
  ASSERT_EQ(writeAssetSet(buildAssetSet(), folder.path.string()), "");
  for (const TextureAsset& t : buildTextures()) {
    SCOPED_TRACE(t.path);
    TgaReadResult r = readTgaImage((folder.path / t.path).string());
    ASSERT_TRUE(r.image.has_value());
    EXPECT_EQ(r.encoding, tgaKindName(t.kind));
    EXPECT_EQ(r.image->width, t.picture.width);
    EXPECT_EQ(r.image->height, t.picture.height);
    EXPECT_EQ(r.image->bytesPerPixel, decodedBytesPerPixel(t.kind));
    std::vector<uint8_t> expected = expectedDecodedPixels(t.picture, t.kind);
    ASSERT_EQ(r.image->pixels.size(), expected.size());
    size_t firstDifference = 0;
    while (firstDifference < expected.size() && r.image->pixels[firstDifference] == expected[firstDifference]) {
      ++firstDifference;
    }
    EXPECT_EQ(firstDifference, expected.size()) << "first differing byte";
  }
}

TEST(TextureRoundTrip, PicturesAreNotFlat) {
  // A painter that silently produced one colour would still round-trip.
  for (const TextureAsset& t : buildTextures()) {
    std::vector<uint8_t> first(t.picture.rgba.begin(), t.picture.rgba.begin() + 4);
    int differing = 0;
    for (size_t i = 0; i < t.picture.rgba.size(); i += 4) {
      if (!std::equal(first.begin(), first.end(), t.picture.rgba.begin() + i)) ++differing;
    }
    EXPECT_GT(differing, t.picture.width * t.picture.height / 4) << t.path;
  }
}
