// furassetgen OUTDIR: writes the viewer's models and textures below OUTDIR.
#include <cstdio>
#include <exception>

#include "tools/assetgen/asset_set.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: furassetgen OUTDIR\n");
    return 2;
  }
  std::string error;
  try {
    error = writeAssetSet(buildAssetSet(), argv[1]);
  } catch (const std::exception& e) {
    error = e.what();  // a model whose parts cannot fill the planned vertex slots
  }
  if (!error.empty()) {
    std::fprintf(stderr, "furassetgen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
