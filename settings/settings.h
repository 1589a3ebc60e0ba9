// Fur settings: the fur preset (fur/preset.h) as furview's panel edits
// it, with the four programs' presets as starting points, validation, and a
// small TOML file format to save and load it. Pure: no OpenGL, no files but
// the one being read or written.
//
// The file format (toml++). Every key is optional when the file names a base
// preset; without one, every key must be given (a saved file gives them all):
//
//   preset = "furdog"            # base: furdog, furdog2, furgrass or fursp
//
//   [shells]
//   count = 30                   # 1 to 128
//   spacing = 0.001              # distance between shells, > 0 and <= 0.1
//   texture_size = 256           # 1 to 256 texels per side
//   height_exponent = 0.5        # shell shading h^e, > 0 and <= 10
//
//   [strands]
//   density = 15                 # a texel roots a strand once in this many, 1 to 1000
//   bend = 15                    # 1 to count^2
//   length_variation = 10        # 1 to 1000
//
//   [undercoat]
//   enabled = true
//   height = 10                  # layers, 1 to 128
//   density = 5                  # 1 to 1000
//   bend = 7                     # 1 to height^2
//   length_variation = 4         # 1 to 1000
//
//   [skin]
//   textured = false
//   texture = "./textures/fur/gras.tga"   # must not be empty when textured
//
//   [surface]
//   mesh = "shared"              # shared or separate (three vertices per triangle)
//   fins = false
//   shaders = "fur"              # fur or grass
//
//   [dynamics]
//   driver = "hair_step"         # hair_step or spring_solver
//   gravity = false
//   gravity_strength = -2.81     # along +y; negative pulls down; -100 to 100
//   spring = 4.0                 # pull back to the normal, 0 to 100
//   damping = 0.9                # velocity kept per step, 0 to 1
//
//   [view]
//   fur = true
//   normals = false
//   hair_directions = false
//   wireframe = false
//
//   groom = "dog.groom"          # optional, before the sections: the groom file
//                                # painted on the model, from this file's folder
//   [animation]                  # optional: the clip an animated model plays
//   clip = "Walk"                # its name; not empty
//   speed = 1.0                  # clip seconds per second, -10 to 10
//
//   [materials]                  # optional: the model's fur switches by material name
//   "Body" = true
//   "Eyes" = false
//
// Numbers for decimal keys may be written as integers; sections may also be
// inline tables or dotted keys. Strings may hold any Unicode text. A bad file
// is refused as a whole with one line "FILE:LINE: key: problem" (key as
// section.name, or "syntax" for what the TOML parser refuses, with its text);
// nothing of it is applied. Without a base preset, the first missing key is
// the problem, on the line of its section (or line 1).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/report.h"
#include "common/furpreset.h"
#include "fur/document.h"

// A program's preset, or nothing for an unknown name (furdog, furdog2,
// furgrass and fursp are known). The dynamics and drawing values are those
// the programs start with.
std::optional<FurPreset> settingsForPreset(std::string_view name);

// ---- Validation (validate.cpp) ----

struct SettingsProblem {
  std::string key;         // "section.name" as in the file
  std::string problem;     // e.g. "300 is outside 1 to 128"
  std::string relatedKey;  // the other key a limit depends on ("shells.count" for strands.bend), or empty
};

// The first value outside its limits, in file order of the keys, or nothing.
// The shell limits are those the shell code checks a preset against (counts,
// texture size, positive divisors, bends at most the square of their heights);
// the decimals must be finite and within the ranges in the format above.
std::optional<SettingsProblem> validateSettings(const FurPreset& settings);

// ---- Files (read.cpp, write.cpp) ----

// A material's fur switch and the clip with its speed, as a file keeps them
// (fur/document.h).
using fur::AnimationSetting;
using fur::MaterialFur;
using fur::kMaxClipSpeed;

struct SettingsReadResult {
  std::optional<FurPreset> settings;     // complete and valid
  std::vector<MaterialFur> materialFur;  // the [materials] table, in file order
  std::optional<AnimationSetting> animation;  // the [animation] table, when the file has one
  std::string groomFile;                 // the groom key as written, or ""
  std::optional<Failure> failure;        // set when settings is not: one line on stderr, exit status 2
};

inline constexpr int kSettingsExitStatus = 2;

// Reads and validates a settings file; name is what the messages call it.
SettingsReadResult readSettingsFile(const std::string& path);
// The same for text already in memory.
SettingsReadResult parseSettingsText(std::string_view text, const std::string& name);

// Every value with its named key, in the format above, without a base preset,
// and the materials' fur switches when there are any (a name given twice is
// written once, with its first switch), the clip when there is one, and
// the groom file when one is named. parseSettingsText of the text gives
// back exactly the same settings, switches, clip and groom file.
std::string formatSettings(const FurPreset& settings, std::span<const MaterialFur> materials = {},
                           const std::optional<AnimationSetting>& animation = std::nullopt,
                           std::string_view groomFile = {});

// Writes formatSettings to path; the failure names the file.
std::optional<Failure> writeSettingsFile(const std::string& path, const FurPreset& settings,
                                         std::span<const MaterialFur> materials = {},
                                         const std::optional<AnimationSetting>& animation = std::nullopt,
                                         std::string_view groomFile = {});
