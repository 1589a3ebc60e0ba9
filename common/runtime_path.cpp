// Joining a run-time path onto its root folder.
#include "common/runtime_path.h"

std::string pathBelowRoot(const std::string& root, const std::string& path) {
  if (root.empty() || root == "." || (!path.empty() && path.front() == '/')) return path;
  return root.back() == '/' ? root + path : root + "/" + path;
}
