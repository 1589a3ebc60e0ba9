// Where the library's shaders and textures are: beside the library as
// installed (LIBDIR/../share/fur), else the build tree's runtime folder.
#include <dlfcn.h>

#include <filesystem>

#include "fur/src/state.h"

namespace fur {

std::string libraryRuntimeRoot() {
  namespace fs = std::filesystem;
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&libraryRuntimeRoot), &info) != 0 && info.dli_fname != nullptr) {
    std::error_code error;
    const fs::path library = fs::canonical(info.dli_fname, error);
    if (!error) {
      const fs::path installed = library.parent_path().parent_path() / "share" / "fur";
      if (fs::exists(installed / "shader", error)) return installed.string();
    }
  }
  return FUR_BUILD_RUNTIME_DIR;
}

}  // namespace fur
