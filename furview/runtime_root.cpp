// Finding furview's run-time folder from its executable's path.
#include "furview/runtime_root.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {

// Each marker must exist as a regular file; an error from is_regular_file counts as absent, so one
// unreadable marker rejects the folder.
bool holdsRuntimeFiles(const fs::path& folder) {
  std::error_code error;
  for (const char* marker : kRuntimeMarkers) {
    if (!fs::is_regular_file(folder / marker, error)) return false;
  }
  return true;
}

// For example, /usr/bin/furview gives /usr/share/furview.
fs::path installedRoot(const fs::path& executable) {
  return executable.parent_path().parent_path() / "share" / "furview";
}

}  // namespace

// The build-tree folder wins when both hold the markers; weakly_canonical resolves the installed
// root's "..".
std::optional<fs::path> findRuntimeRoot(const fs::path& executable) {
  const fs::path candidates[] = {executable.parent_path(), installedRoot(executable)};
  for (const fs::path& folder : candidates) {
    if (holdsRuntimeFiles(folder)) return fs::weakly_canonical(folder);
  }
  return std::nullopt;
}

fs::path currentExecutable(const char* argv0) {
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (!error) return self;
  // Without /proc, argv0 is made absolute against the working folder.
  return fs::absolute(argv0 != nullptr ? argv0 : "furview", error);
}

std::string runtimeRootMissingText(const fs::path& executable) {
  // lexically_normal folds "bin/.." so the message shows a plain path.
  return "furview: cannot find its shader and texture files next to " + executable.string() + " or in " +
         installedRoot(executable).lexically_normal().string() + "\n";
}
