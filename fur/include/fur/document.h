// A settings document: everything a settings file holds about a furred
// model, as one value. The fur record, each material's fur switch, the clip
// an animated model plays, and the groom file painted on it. Read, written,
// validated and compared as a whole; a scene is made from one and changed by
// applying another. Public: the standard library only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fur/failure.h"
#include "fur/preset.h"

namespace fur {

// A material's fur switch, by the material's name, so that it holds for the
// model it was saved with whatever the order.
struct MaterialFur {
  std::string name;
  bool furred = true;

  bool operator==(const MaterialFur&) const = default;
};

// The clip an animated model plays and how fast.
inline constexpr double kMaxClipSpeed = 10.0;
struct AnimationSetting {
  std::optional<std::string> clip;  // empty: the model's first
  double speed = 1.0;               // 0 to kMaxClipSpeed

  bool operator==(const AnimationSetting&) const = default;
};

struct SettingsDocument {
  FurPreset fur;
  std::vector<MaterialFur> materials;         // in file order; a material not named keeps its own switch
  std::optional<AnimationSetting> animation;  // empty: the model's first clip at speed 1
  std::string groomFile;                      // "" : none; relative to the document's folder

  bool operator==(const SettingsDocument&) const = default;
};

// One of the four programs' records (furdog, furdog2, furgrass, fursp), or
// nothing for another name.
std::optional<FurPreset> presetNamed(std::string_view name);

// The document of a preset: its record, no switches, clip or groom.
SettingsDocument documentOf(const FurPreset& fur);

// Reads and validates a settings file (TOML). The failure is one line
// naming the file, the key and the problem; nothing of a bad file is taken.
Result<SettingsDocument> readDocument(const std::string& path);
// The same for text in memory; name is what the messages call it.
Result<SettingsDocument> parseDocument(std::string_view text, const std::string& name);

// The document as a settings file's text: every value with its named key.
// parseDocument of the text gives back an equal document.
std::string formatDocument(const SettingsDocument& document);

// Writes formatDocument beside path, then puts it in place; the failure
// names the file.
std::optional<Failure> writeDocument(const std::string& path, const SettingsDocument& document);

// The first value outside its limits, as a failure naming the key and the
// limit; nothing when every value may be used.
std::optional<Failure> validateDocument(const SettingsDocument& document);

// What a change of the fur record asks of a scene. Several may be set; a
// change that only affects how the next frame is stepped or drawn (spacing,
// display switches, gravity and the hair's constants) sets only immediate.
struct FurChange {
  bool immediate = false;         // read again each frame: nothing to build
  bool regrowShells = false;      // the strand volume and shell images
  bool rebuildHeights = false;    // the shell height table
  bool reloadSkin = false;        // the skin picture: read the new file, or drop it
  bool recompileShaders = false;  // the shading programs of the new pair
  bool rebuildFins = false;       // the fins' texture and edges
  bool rebuildMesh = false;       // the fur mesh
  bool switchHairDriver = false;  // the spring system of the solver, built or dropped

  bool any() const {
    return immediate || regrowShells || rebuildHeights || reloadSkin || recompileShaders || rebuildFins ||
           rebuildMesh || switchHairDriver;
  }
  bool operator==(const FurChange&) const = default;
};

// The work that takes a scene from one record to another (values nothing
// reads under the new record ask for nothing).
FurChange compareFur(const FurPreset& from, const FurPreset& to);

// What bringing a scene from one document to another asks for.
struct DocumentChange {
  FurChange fur;
  bool materials = false;  // a material's fur switch
  bool animation = false;  // the clip or its speed
  bool groom = false;      // the groom file

  bool any() const { return fur.any() || materials || animation || groom; }
  bool operator==(const DocumentChange&) const = default;
};
DocumentChange compareDocuments(const SettingsDocument& from, const SettingsDocument& to);

}  // namespace fur
