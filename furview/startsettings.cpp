// furview's first settings: file, preset or default, and the skin on top.
#include "furview/startsettings.h"

#include <system_error>

StartSettings startSettings(const FurviewOptions& options) {
  StartSettings start;
  if (options.settingsPath) {
    SettingsReadResult read = readSettingsFile(*options.settingsPath);
    if (read.failure) {
      start.failure = std::move(read.failure);
      return start;
    }
    start.settings = std::move(read.settings);
    start.materialFur = std::move(read.materialFur);
    start.animation = std::move(read.animation);
    if (!read.groomFile.empty()) start.groomPath = groomPathBeside(*options.settingsPath, read.groomFile);
  } else {
    // The command line has checked the name already.
    start.settings = settingsForPreset(options.presetName.value_or(kDefaultPresetName));
    // The programs draw every face; furview's own default follows the window.
    if (start.settings) start.settings->surface.shellDetail = kShellDetailAutomatic;
  }
  if (start.settings && options.skinPath) {
    start.settings->surface.skinTexturePath = *options.skinPath;
    start.settings->surface.useSkinTexture = true;
  }
  if (options.groomPath) start.groomPath = *options.groomPath;
  return start;
}

std::string groomPathBeside(const std::string& settingsPath, const std::string& groomFile) {
  const std::filesystem::path groom(groomFile);
  if (groom.is_absolute()) return groomFile;
  return (std::filesystem::path(settingsPath).parent_path() / groom).string();
}

std::string resolveSkinPath(const std::string& path, const std::filesystem::path& runtimeRoot) {
  namespace fs = std::filesystem;
  const fs::path given(path);
  if (path.empty() || given.is_absolute()) return path;
  std::error_code error;
  const fs::path fromHere = fs::absolute(given, error).lexically_normal();
  const fs::path fromRoot = (runtimeRoot / given).lexically_normal();
  // A file found nowhere is named as the user gave it, from here.
  if (!fs::is_regular_file(fromHere, error) && fs::is_regular_file(fromRoot, error)) return fromRoot.string();
  return fromHere.string();
}
