// furinspect: checks the files the viewer reads without opening a window.
// Each sub-command (model, image, pixels, shells, ...) lives in its own file
// and registers itself; this file only dispatches.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "command.h"

namespace {
struct Entry {
  const char* usage;
  InspectCommand run;
};
std::map<std::string, Entry>& commands() {
  static std::map<std::string, Entry> all;
  return all;
}
int usage() {
  std::fprintf(stderr, "usage:\n");
  for (const auto& [name, entry] : commands()) {
    std::fprintf(stderr, "  furinspect %s %s\n", name.c_str(), entry.usage);
  }
  return 2;
}
}  // namespace

bool registerInspectCommand(const char* name, const char* usage, InspectCommand run) {
  commands()[name] = Entry{usage, run};
  return true;
}

int printCommandUsage(const char* name) {
  std::fprintf(stderr, "usage: furinspect %s %s\n", name, commands().at(name).usage);
  return 2;
}

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  auto found = commands().find(argv[1]);
  if (found == commands().end()) {
    std::fprintf(stderr, "furinspect: unknown command \"%s\"\n", argv[1]);
    return usage();
  }
  return found->second.run(std::vector<std::string>(argv + 2, argv + argc));
}
