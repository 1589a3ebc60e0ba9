// The skin furview is asked to start with, checked before the window opens:
// a skin file the user named that cannot be read ends the run with one line
// saying where it was asked for. Pure apart from reading the two files.
#pragma once

#include <filesystem>
#include <optional>

#include "common/report.h"
#include "furview/commandline.h"
#include "settings/settings.h"

// Nothing when the settings use no skin texture or its file reads as an
// image; else a failure with status 1 and one line on standard error:
//   FILE.toml:LINE: skin.texture: cannot read PATH (why)   (the settings file)
//   furview: --skin: cannot read PATH (why)                 (--skin)
//   furview: --preset NAME: skin.texture: cannot read ...   (a program's preset)
// PATH as the user wrote it; the file is looked for as resolveSkinPath does.
std::optional<Failure> checkStartSkin(const FurviewOptions& options, const FurPreset& settings,
                                      const std::filesystem::path& runtimeRoot);
