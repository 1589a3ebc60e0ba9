// The materials' fur switches: which faces grow fur, set one at a time (the
// panel) or by name (a settings file), and written by name.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "furview/scene/furscene.h"
#include "settings/settings.h"

// A material's fur switch: its faces and the shell face lists follow.
void setMaterialFur(FurScene& scene, size_t material, bool furred);

// The materials' fur switches by name, as Save writes them.
std::vector<MaterialFur> sceneMaterialFur(const FurScene& scene);

// Sets the fur switch of every material of each name (the faces and the
// shell face lists follow once); returns the names no material has.
std::vector<std::string> applyMaterialSwitches(FurScene& scene, std::span<const MaterialFur> switches);

// Names as a message lists them: "A", "B".
std::string unknownMaterialsText(const std::vector<std::string>& names);
