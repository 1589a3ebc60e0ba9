// furinspect image / pixels, run as a program: the report lines, the raw
// pixel bytes, and the reader's failure with its exit status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/tests/tga_bytes.h"
#include "testsupport/program_run.h"
#include "testsupport/temp_folder.h"

namespace {

class FurinspectImageTest : public testing::Test {
 protected:
  // Runs the built furinspect program with args, working in the temporary folder, and returns its
  // output, error text and exit status.
  ProgramRun run(const std::vector<std::string>& args) {
    return runToExit(FURINSPECT_PATH, args, folder_.path.string());
  }
  static std::vector<uint8_t> bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }
  TempFolder folder_{"image-inspect"};
};

// RLE (type 10), 32 bits, 3 x 1: a raw packet with one BGRA pixel, then a run packet repeating one
// pixel twice. The descriptor sets the top-left origin bit, which makes no difference to a single
// row.
TgaFile rle32() {
  TgaFile f = tgaFile(10, 32, 3, 1, {0x00, 30, 20, 10, 255, 0x81, 60, 40, 21, 7});
  f.descriptor = 0x20;
  return f;
}

// Uncompressed 16 bits, 1 x 2: 0x7FFF holds the maximum 31 in all three five-bit fields, 0x8000
// holds 0 in each.
TgaFile raw16() { return tgaFile(2, 16, 1, 2, {0xFF, 0x7F, 0x00, 0x80}); }

TEST_F(FurinspectImageTest, ImageReportsSizeEncodingAndMean) {
  ProgramRun r = run({"image", folder_.write("rle_32.tga", tgaBytes(rle32()))});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  // The mean works over R, G and B of the three pixels: (10 + 21 + 21) / 3 = 17.3 gives 17, then
  // 33 and 50.
  EXPECT_EQ(r.out, "width: 3\nheight: 1\nbytesPerPixel: 4\nencoding: rle-32\nmean: 17 33 50\n");
  EXPECT_EQ(r.err, "");

  r = run({"image", folder_.write("raw_16.tga", tgaBytes(raw16()))});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  // 31 widens to 248, so the mean of 248 and 0 is 124; 16-bit pixels come out as 3 bytes each.
  EXPECT_EQ(r.out, "width: 1\nheight: 2\nbytesPerPixel: 3\nencoding: uncompressed-16\nmean: 124 124 124\n");
}

TEST_F(FurinspectImageTest, PixelsWritesTheDecodedBytesOnly) {
  ProgramRun r = run({"pixels", folder_.write("rle_32.tga", tgaBytes(rle32()))});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  // The record's bytes in order, BGR(A) turned to RGB(A); the run's pixel appears twice.
  EXPECT_EQ(bytes(r.out), (std::vector<uint8_t>{10, 20, 30, 255, 21, 40, 60, 7, 21, 40, 60, 7}));
  EXPECT_EQ(r.err, "");

  r = run({"pixels", folder_.write("raw_16.tga", tgaBytes(raw16()))});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  // The rows stay in file order: the white pixel first, the black one second.
  EXPECT_EQ(bytes(r.out), (std::vector<uint8_t>{248, 248, 248, 0, 0, 0}));
}

TEST_F(FurinspectImageTest, UnreadableImageExitsWithStatus1AndNamesTheFile) {
  // Changing the type to RLE while keeping 16 bits gives a file the reader refuses; the missing
  // file covers the failure to open.
  TgaFile rle16 = raw16();
  rle16.imageType = 10;
  const std::string missing = (folder_.path / "missing.tga").string();
  const std::string rejected = folder_.write("rle_16.tga", tgaBytes(rle16));
  for (const std::string command : {"image", "pixels"}) {
    for (const std::string& path : {missing, rejected}) {
      SCOPED_TRACE(command + " " + path);
      const ProgramRun r = run({command, path});
      EXPECT_EQ(r.exitStatus, 1);
      // Both failures print the same fixed line on standard output; only standard error names the
      // path.
      EXPECT_EQ(r.out, "\nUnable to load TGA File!\n");
      EXPECT_EQ(r.err.rfind(path + ": ", 0), 0u) << r.err;
    }
  }
}

// Too few or too many paths give exit status 2, a usage line on standard error and nothing on
// standard output.
TEST_F(FurinspectImageTest, WrongArgumentsPrintUsage) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"image"}, {"pixels"}, {"image", "a.tga", "b.tga"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    const ProgramRun r = run(args);
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_NE(r.err.find("usage"), std::string::npos);
    EXPECT_TRUE(r.out.empty());
  }
}

}  // namespace
