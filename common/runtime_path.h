// Run-time files (models, textures, shader sources) live below one root
// folder. The programs use the working folder, where the paths stay exactly
// as written, so that messages naming them do not change.
#pragma once

#include <string>

// path below root: path itself when root is "" or "." (or path is
// absolute), else root/path.
std::string pathBelowRoot(const std::string& root, const std::string& path);
