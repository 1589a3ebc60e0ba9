// Headers that promise more pixels than the file holds are refused before any
// allocation of that size: this program watches every operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "image/tests/tga_bytes.h"
#include "image/tgaimage.h"

namespace {
std::atomic<size_t> largestRequest{0};
std::atomic<bool> watching{false};
}  // namespace

// The replacements pair malloc with free themselves; gcc cannot see that.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  if (watching && size > largestRequest) largestRequest = size;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct HugeCase {
  std::string name;
  uint8_t imageType;
  uint8_t depth;
  std::vector<uint8_t> data;
};

void PrintTo(const HugeCase& c, std::ostream* os) { *os << c.name; }

class HugeDimensionsTest : public testing::TestWithParam<HugeCase> {};

TEST_P(HugeDimensionsTest, RefusedWithoutALargeAllocation) {
  const HugeCase& c = GetParam();
  const std::vector<uint8_t> bytes = tgaBytes(tgaFile(c.imageType, c.depth, 65535, 65535, c.data));
  largestRequest = 0;
  watching = true;
  const TgaReadResult result = decodeTgaImage(bytes.data(), bytes.size(), c.name);
  watching = false;
  EXPECT_FALSE(result.image.has_value());
  ASSERT_TRUE(result.failure.has_value());
  EXPECT_EQ(result.failure->exitStatus, 1);
  EXPECT_LT(largestRequest.load(), size_t(64 * 1024)) << "largest allocation while decoding";
}

INSTANTIATE_TEST_SUITE_P(Headers, HugeDimensionsTest,
                         testing::Values(HugeCase{"uncompressed_16", 2, 16, {1, 2}},
                                         HugeCase{"uncompressed_24", 2, 24, {1, 2, 3}},
                                         HugeCase{"uncompressed_32", 2, 32, {1, 2, 3, 4}},
                                         HugeCase{"rle_24_one_long_run", 10, 24, {0xFF, 1, 2, 3}},
                                         HugeCase{"rle_32_one_long_run", 10, 32, {0xFF, 1, 2, 3, 4}}),
                         [](const auto& info) { return info.param.name; });

// The watch itself sees an allocation of the image's size when the file does
// hold the pixels.
TEST(HugeDimensionsWatch, SeesThePixelAllocationOfAValidImage) {
  const std::vector<uint8_t> bytes = tgaBytes(tgaFile(2, 24, 256, 256, std::vector<uint8_t>(256 * 256 * 3, 1)));
  largestRequest = 0;
  watching = true;
  const TgaReadResult result = decodeTgaImage(bytes.data(), bytes.size(), "valid");
  watching = false;
  ASSERT_TRUE(result.image.has_value());
  EXPECT_GE(largestRequest.load(), size_t(256 * 256 * 3));
}

}  // namespace
