// The line a settings file gives a key on, in each way TOML can write it.
#include <gtest/gtest.h>

#include "settings/keyline.h"

namespace {

// One settings text with the line on which skin.texture should be found, counting from 1. The name
// becomes the test's suffix, so it must be a unique identifier.
struct KeyLineCase {
  const char* name;
  const char* text;
  int64_t line;  // of skin.texture; 0: not given
};

class SkinTextureLine : public ::testing::TestWithParam<KeyLineCase> {};

TEST_P(SkinTextureLine, IsFound) { EXPECT_EQ(settingsKeyLine(GetParam().text, "skin", "texture"), GetParam().line); }

const KeyLineCase kCases[] = {
    {"Table", "preset = \"furdog\"\n\n[shells]\ncount = 3\n[skin]\ntextured = true\ntexture = \"./fur.tga\"\n", 7},
    {"DottedKey", "preset = \"furdog\"\nskin.textured = true\nskin.texture = \"a.png\"\n", 3},
    {"InlineTable", "preset = \"furdog\"\n\n\nskin = { textured = true, texture = \"a.png\" }\n", 4},
    {"NonAsciiBefore", "# Fell \xc3\xa9t\xc3\xa9\n[skin]\ntexture = \"f\xc3\xbcr.tga\"\n", 3},
    {"OtherSectionOnly", "[shells]\ntexture = \"a.png\"\n", 0},
    {"SectionWithoutKey", "[skin]\ntextured = true\n", 0},
    {"NotToml", "[skin\ntexture = \"a.png\"\n", 0},
};

INSTANTIATE_TEST_SUITE_P(Files, SkinTextureLine, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
