// furview's standard error: the program's name before every line, whoever
// wrote the text, and the early trial of an output file.
#include "furview/messages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "furview/outputfile.h"
#include "testsupport/temp_folder.h"

namespace {

// One case for withProgramName: a name for the test, the text passed in, and the text expected
// back.
struct LeadCase {
  const char* name;
  const char* text;
  // The expected result: each line of text begins with "furview: " unless it already does.
  const char* led;
};

class ProgramName : public ::testing::TestWithParam<LeadCase> {};

TEST_P(ProgramName, LeadsEveryLine) { EXPECT_EQ(withProgramName(GetParam().text), GetParam().led); }

// Traced cases: a blank line inside the text comes back as "furview:" with no trailing space; a
// line written over with "\r" gets the name after the carriage return; text without a final
// newline gains none; and empty text stays empty.
INSTANTIATE_TEST_SUITE_P(
    Texts, ProgramName,
    ::testing::Values(
        LeadCase{"AReadersLine", "a.toml:3: shells.count: 300 is outside 1 to 128\n",
                 "furview: a.toml:3: shells.count: 300 is outside 1 to 128\n"},
        LeadCase{"AlreadyLed", "furview: --size: \"big\" is not WIDTHxHEIGHT\n",
                 "furview: --size: \"big\" is not WIDTHxHEIGHT\n"},
        LeadCase{"ManyLines", "cannot compile shader file fur.cg\nfur.cg:3: error\n\nfur.cg:4: error\n",
                 "furview: cannot compile shader file fur.cg\nfurview: fur.cg:3: error\nfurview:\nfurview: fur.cg:4: "
                 "error\n"},
        LeadCase{"NoNewlineAtTheEnd", "one\ntwo", "furview: one\nfurview: two"},
        LeadCase{"ALineWrittenOver", "\rreading dog.obj:  50%", "\rfurview: reading dog.obj:  50%"},
        LeadCase{"Nothing", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// outputFileProblem returns the system's text for why the path cannot be written, with no path or
// program name around it.
TEST(OutputFile, AMissingFolderOrAFolderIsRefusedWithTheSystemsReason) {
  TempFolder folder("outputfile");
  // The folder must exist, so the second call meets a folder rather than a missing name.
  std::filesystem::create_directories(folder.path / "shots");
  EXPECT_EQ(outputFileProblem((folder.path / "missing/shot.png").string()), "No such file or directory");
  EXPECT_EQ(outputFileProblem((folder.path / "shots").string()), "Is a directory");
}

// std::nullopt means no problem. The trial must neither create a file that was absent nor truncate
// one that was there.
TEST(OutputFile, AWritableNameLeavesTheFolderAsItWas) {
  TempFolder folder("outputfile");
  const std::filesystem::path fresh = folder.path / "shot.png";
  EXPECT_EQ(outputFileProblem(fresh.string()), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(fresh)) << "a file that was not there is not left behind";
  // A file with known contents, so a trial that truncated or rewrote it would show in the bytes
  // read back.
  const std::string kept = folder.write("kept.png", std::string_view("older picture"));
  EXPECT_EQ(outputFileProblem(kept), std::nullopt);
  const std::vector<uint8_t> bytes = readBytes(kept);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "older picture") << "a file that was there keeps what it holds";
}

}  // namespace
