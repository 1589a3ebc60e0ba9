// The materials' fur switches on the scene's faces.
#include "furview/scene/scenematerials.h"

#include "furview/scene/scenerebuild.h"

namespace {

// The faces take the materials' fur switches; other faces are furred now,
// so the shell face lists follow.
void furFacesOfMaterials(FurScene& scene) {
  FurObject& object = furObject(scene);
  applyMaterialFlags(scene, *object.furMesh);
  buildShellCulling(object);
}

}  // namespace

// An index past the material table is ignored: no switch changes and the faces are not touched.
void setMaterialFur(FurScene& scene, size_t material, bool furred) {
  if (material >= scene.materials.size()) return;
  scene.materials[material].furred = furred;
  furFacesOfMaterials(scene);
}

std::vector<MaterialFur> sceneMaterialFur(const FurScene& scene) {
  std::vector<MaterialFur> switches;
  for (const MaterialSwitch& material : scene.materials) switches.push_back(MaterialFur{material.name, material.furred});
  return switches;
}

// Works on a copy of the table: every material bearing a wanted name takes its switch, and a later
// entry for the same name overrides an earlier one.
std::vector<std::string> applyMaterialSwitches(FurScene& scene, std::span<const MaterialFur> switches) {
  std::vector<std::string> unknown;
  std::vector<MaterialSwitch> next = scene.materials;
  for (const MaterialFur& wanted : switches) {
    bool found = false;
    for (MaterialSwitch& material : next) {
      if (material.name != wanted.name) continue;
      material.furred = wanted.furred;
      found = true;
    }
    if (!found) unknown.push_back(wanted.name);
  }
  bool changed = false;
  // The faces and shell face lists are rebuilt only when some switch actually differs, so applying
  // the scene's own switches costs nothing.
  for (size_t i = 0; i < next.size(); ++i) changed = changed || next[i].furred != scene.materials[i].furred;
  if (changed) {
    scene.materials = std::move(next);
    furFacesOfMaterials(scene);
  }
  return unknown;
}

std::string unknownMaterialsText(const std::vector<std::string>& names) {
  std::string text;
  // Each name is quoted, and every one after the first is preceded by a comma: names A and B give
  // "A", "B"; no names give an empty string.
  for (const std::string& name : names) text += (text.empty() ? "\"" : ", \"") + name + "\"";
  return text;
}
