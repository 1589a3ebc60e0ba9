// Where furview finds its run-time files (shader/ and textures/): next to its
// executable in the build tree, or under the install prefix once installed,
// so that it runs from any working folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The files whose presence marks a folder as a complete runtime root.
inline constexpr const char* kRuntimeMarkers[] = {"shader/furVertex.cg", "textures/quad5.tga"};

// The folders searched, in order: the executable's own folder, then
// <exe folder>/../share/furview (the installed layout).
std::optional<std::filesystem::path> findRuntimeRoot(const std::filesystem::path& executable);

// The running program's own path (/proc/self/exe), or argv0 when that
// cannot be read.
std::filesystem::path currentExecutable(const char* argv0);

// "furview: cannot find its shader and texture files next to <exe> or in
// <exe folder>/../share/furview".
std::string runtimeRootMissingText(const std::filesystem::path& executable);
