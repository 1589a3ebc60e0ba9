// Reading the start skin once before the window opens, so that a missing
// file is reported against the option or settings line that named it.
#include "furview/startskin.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "furview/startsettings.h"
#include "image/imagefile.h"
#include "settings/keyline.h"

namespace {

// Why the image file at path cannot be used, or nothing.
std::optional<std::string> imageProblem(const std::string& path) {
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    std::fclose(file);
  } else {
    return std::string(std::strerror(errno));
  }
  const TgaReadResult read = readImageFile(path);
  if (!read.failure) return std::nullopt;
  // The reader's own line on standard error, without the path it starts with.
  const std::string text = imageFailureReason(*read.failure, path);
  return text.empty() ? "not a readable image" : text;
}

// Where the skin was asked for, as the message starts.
std::string askedWhere(const FurviewOptions& options) {
  if (options.skinPath) return "furview: --skin";
  if (options.settingsPath) {
    std::ifstream in(*options.settingsPath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const int64_t line = settingsKeyLine(text.str(), "skin", "texture");
    // A file that leaves the key to its base preset is named without a line.
    return *options.settingsPath + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": skin.texture";
  }
  return "furview: --preset " + options.presetName.value_or(kDefaultPresetName) + ": skin.texture";
}

}  // namespace

std::optional<Failure> checkStartSkin(const FurviewOptions& options, const FurPreset& settings,
                                      const std::filesystem::path& runtimeRoot) {
  if (!settings.surface.useSkinTexture) return std::nullopt;
  const std::string& given = settings.surface.skinTexturePath;
  const std::optional<std::string> problem = imageProblem(resolveSkinPath(given, runtimeRoot));
  if (!problem) return std::nullopt;
  return Failure{{Message{Stream::err, askedWhere(options) + ": cannot read " + given + " (" + *problem + ")\n"}}, 1};
}
