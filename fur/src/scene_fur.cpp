// A scene's fur made from a model as read and a document: the model placed
// as the programs place theirs, its fur mesh with the document's material
// switches, and the fur object with its shells, skin and programs. Anything
// that fails comes back as the failure, and nothing is left half-made.
#include "fur/src/state.h"
#include "model/usermodel.h"

namespace fur {

namespace {

// The library shows no notices: what fails is returned.
void quietNotice(const char*, const char*) {}

// Each face's fur from its material's switch: a material the document names
// takes the document's switch, others keep the model's (every face furred
// when no material carries fur, or when asked).
void furFacesOfMaterials(FurMesh& mesh, const ObjModel& model, const SettingsDocument& document, bool everyFace) {
  const bool allFurred = everyFace || noMaterialIsFurred(model);
  std::vector<bool> materialFurred;
  for (const ObjMaterial& material : model.materials) {
    bool furred = allFurred || material.furred != 0;
    for (const MaterialFur& wanted : document.materials)
      if (wanted.name == material.name) furred = wanted.furred;
    materialFurred.push_back(furred);
  }
  std::vector<uint32_t> groupMaterial;
  for (const ObjGroup& group : model.groups) groupMaterial.push_back(group.material);
  for (FurFace& face : mesh.faces) {
    face.furred = allFurred;
    if (face.groupIndex < 0 || static_cast<size_t>(face.groupIndex) >= groupMaterial.size()) continue;
    const uint32_t material = groupMaterial[static_cast<size_t>(face.groupIndex)];
    if (material < materialFurred.size()) face.furred = materialFurred[material];
  }
}

}  // namespace

Result<SceneFur> makeSceneFur(const ModelData& source, const SettingsDocument& document, const SceneOptions& options,
                              const std::string& runtimeRoot) {
  Result<SceneFur> result;
  if (auto failure = validateDocument(document)) {
    result.failure = std::move(failure);
    return result;
  }
  SceneFur fur;
  fur.model = std::make_unique<ObjModel>(source.model);
  glmCentreAndScale(*fur.model);
  glmTriangleNormals(*fur.model);
  // A sequence of its own, as a program starts with: the same document on
  // the same model grows the same fur in any scene, made at any time.
  RandomSource random;
  fur.mesh = buildFurMesh(*fur.model, document.fur.surface.meshBuild, random);
  furFacesOfMaterials(*fur.mesh, *fur.model, document, options.furEveryFace);
  for (const FurVertex& vertex : fur.mesh->vertices) fur.unturnedOffsets.push_back(vertex.position - fur.mesh->centre);
  fur.object = std::make_unique<FurObject>();
  fur.object->dynamic = true;
  fur.object->furMesh = fur.mesh.get();
  if (auto failure = assembleFurObject(*fur.object, document.fur, quietNotice, runtimeRoot, true, &random)) {
    fur.object.reset();
    result.failure = std::move(failure);
    return result;
  }
  if (fur.object->programsFailure) {
    result.failure = fur.object->programsFailure;
    fur.object.reset();
    return result;
  }
  result.value = std::move(fur);
  return result;
}

}  // namespace fur
