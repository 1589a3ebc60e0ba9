// The fur settings furview starts with, from its command line: a settings
// file, a program's preset by name, or furdog's; --skin on top. Where a
// skin file is looked for. Pure apart from reading the one settings file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/report.h"
#include "furview/commandline.h"
#include "settings/settings.h"

inline constexpr const char* kDefaultPresetName = "furdog";

struct StartSettings {
  std::optional<FurPreset> settings;
  std::vector<MaterialFur> materialFur;  // the settings file's switches by material name
  std::optional<AnimationSetting> animation;  // the settings file's clip and speed
  std::string groomPath;  // the groom to load: --groom, else the one the settings file names, or 
  std::optional<Failure> failure;  // the settings reader's, status 2
};

// --settings FILE (its reader's "FILE:LINE: key: problem" on failure), else
// --preset NAME, else furdog's; --skin FILE sets the skin file and turns the
// skin texture on.
StartSettings startSettings(const FurviewOptions& options);

// The file a settings file's groom key names: relative to the settings
// file's folder.
std::string groomPathBeside(const std::string& settingsPath, const std::string& groomFile);

// The file a skin path names: an absolute path as it is; a relative one
// from the working folder, unless no file is there but one is below the
// runtime root (where the presets' skins, such as
// "./textures/fur/gras.tga", live).
std::string resolveSkinPath(const std::string& path, const std::filesystem::path& runtimeRoot);
