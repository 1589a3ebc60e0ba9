// Collects models and textures into files; the writer replaces each file
// whole so a rerun never leaves a mix of old and new bytes.
#include "tools/assetgen/asset_set.h"

#include <filesystem>
#include <fstream>

#include "tools/assetgen/models.h"
#include "tools/assetgen/obj_writer.h"
#include "tools/assetgen/textures.h"

namespace {

// Copies the text's characters byte for byte, with no terminator.
std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

void addModel(std::vector<AssetFile>& files, const std::string& name, const std::string& title, const Mesh& mesh) {
  // The .obj names its material library by bare file name, so both files go into the same objects/
  // folder.
  files.push_back({"objects/" + name + ".obj", bytesOf(objText(mesh, title, name + ".mtl"))});
  files.push_back({"objects/" + name + ".mtl", bytesOf(mtlText(mesh, title))});
}

}  // namespace

std::vector<AssetFile> buildAssetSet() {
  std::vector<AssetFile> files;
  addModel(files, "dog", "dog in profile, head towards +X", buildDogMesh());
  addModel(files, "my1", "rolling grass patch", buildGroundMesh());
  addModel(files, "sp", "fur ball", buildSphereMesh());
  // The textures follow the three models, each encoded as TGA according to its kind.
  for (const TextureAsset& t : buildTextures()) files.push_back({t.path, encodeTga(t.picture, t.kind)});
  return files;
}

std::string writeAssetSet(const std::vector<AssetFile>& files, const std::string& outDir) {
  namespace fs = std::filesystem;
  for (const AssetFile& f : files) {
    // Paths in the set are relative, so every file lands below outDir.
    fs::path target = fs::path(outDir) / f.path;
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec) return "cannot create " + target.parent_path().string() + ": " + ec.message();
    // Writing to a ".part" file and renaming it over the target means a reader sees either the old
    // file or the new one whole.
    fs::path temporary = target;
    temporary += ".part";
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(f.bytes.data()), static_cast<std::streamsize>(f.bytes.size()));
      // The stream is checked before it closes at the end of the block; any failure stops at once,
      // leaving the files already written in place.
      if (!out) return "cannot write " + temporary.string();
    }
    fs::rename(temporary, target, ec);
    if (ec) return "cannot rename " + temporary.string() + ": " + ec.message();
  }
  return "";
}
