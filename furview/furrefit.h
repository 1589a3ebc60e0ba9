// Bringing a fur object up to new settings without assembling it from
// scratch: the grown shells of a ShellGrowthJob uploaded and swapped in, the
// skin texture, the fin texture and edges, the shading programs and the
// shell heights, each only when the change asks for it. Main thread, GL
// context current.
#pragma once

#include <optional>
#include <string>

#include "common/report.h"
#include "furview/settingschange.h"
#include "furview/shellgrowthjob.h"
#include "render/furobject.h"

// Brings the object to preset, doing only the work change names (files
// read below root). With grown, the object's shell set is replaced by one
// made from the grown volume (the named and skin textures move over from the
// old set); without, the set keeps its volume. Fins, heights and the spacing
// follow whatever shell set is drawn; the shell face lists are built again
// only for new strands or a new mesh. A failure (a skin file that cannot be
// read) leaves the skin off.
std::optional<Failure> refitFurObject(FurObject& object, const FurPreset& preset, const std::string& root,
                                      const SettingsChange& change, std::optional<GrownShells> grown);

// The spacing of the shells on the drawn set: the programs' offset and the
// fins' height.
void applyShellSpacing(FurObject& object, float spacing);
