// furinspect image / pixels, run as a program: the report lines, the raw
// pixel bytes, and the reader's failure with its exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "image/tests/tga_bytes.h"

namespace {

struct ProgramRun {
  int status = -1;
  std::vector<uint8_t> out;
  std::string err;
};

class FurinspectImageTest : public testing::Test {
 protected:
  void SetUp() override { dir_ = makeScratchDir("inspect"); ASSERT_FALSE(dir_.empty()); }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  ProgramRun run(const std::string& args) {
    const auto out = dir_ / "stdout", err = dir_ / "stderr";
    const std::string command = std::string("'") + FURINSPECT_PATH + "' " + args + " >'" + out.string() + "' 2>'" +
                                err.string() + "'";
    ProgramRun r;
    const int status = std::system(command.c_str());
    r.status = (status != -1 && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
    r.out = readBytes(out);
    const std::vector<uint8_t> e = readBytes(err);
    r.err.assign(e.begin(), e.end());
    return r;
  }
  std::string put(const std::string& name, const TgaFile& f) {
    writeBytes(dir_ / name, tgaBytes(f));
    return (dir_ / name).string();
  }
  static std::string text(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }
  std::filesystem::path dir_;
};

TgaFile rle32() {
  TgaFile f;
  f.imageType = 10;
  f.depth = 32;
  f.width = 3;
  f.height = 1;
  f.descriptor = 0x20;
  f.data = {0x00, 30, 20, 10, 255, 0x81, 60, 40, 21, 7};
  return f;
}

TgaFile raw16() {
  TgaFile f;
  f.depth = 16;
  f.width = 1;
  f.height = 2;
  f.data = {0xFF, 0x7F, 0x00, 0x80};
  return f;
}

TEST_F(FurinspectImageTest, ImageReportsSizeEncodingAndMean) {
  ProgramRun r = run("image '" + put("rle_32.tga", rle32()) + "'");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(text(r.out), "width: 3\nheight: 1\nbytesPerPixel: 4\nencoding: rle-32\nmean: 17 33 50\n");
  EXPECT_EQ(r.err, "");

  r = run("image '" + put("raw_16.tga", raw16()) + "'");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(text(r.out), "width: 1\nheight: 2\nbytesPerPixel: 3\nencoding: uncompressed-16\nmean: 124 124 124\n");
}

TEST_F(FurinspectImageTest, PixelsWritesTheDecodedBytesOnly) {
  ProgramRun r = run("pixels '" + put("rle_32.tga", rle32()) + "'");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, (std::vector<uint8_t>{10, 20, 30, 255, 21, 40, 60, 7, 21, 40, 60, 7}));
  EXPECT_EQ(r.err, "");

  r = run("pixels '" + put("raw_16.tga", raw16()) + "'");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, (std::vector<uint8_t>{248, 248, 248, 0, 0, 0}));
}

TEST_F(FurinspectImageTest, UnreadableImageExitsWithStatus1AndNamesTheFile) {
  TgaFile rle16 = raw16();
  rle16.imageType = 10;
  const std::string missing = (dir_ / "missing.tga").string();
  const std::string rejected = put("rle_16.tga", rle16);
  for (const std::string command : {"image", "pixels"}) {
    for (const std::string& path : {missing, rejected}) {
      SCOPED_TRACE(command + " " + path);
      const ProgramRun r = run(command + " '" + path + "'");
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(text(r.out), "\nUnable to load TGA File!\n");
      EXPECT_EQ(r.err.rfind(path + ": ", 0), 0u) << r.err;
    }
  }
}

TEST_F(FurinspectImageTest, WrongArgumentsPrintUsage) {
  for (const std::string args : {"image", "pixels", "image a.tga b.tga"}) {
    const ProgramRun r = run(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("usage"), std::string::npos) << args;
    EXPECT_TRUE(r.out.empty()) << args;
  }
}

}  // namespace
