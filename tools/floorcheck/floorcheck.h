// The floor order of the source folders: which folder may include which, and
// which folders may use the libraries that tie code to a window, a panel, the
// GPU, a model importer or a video encoder. The rules are read from the
// README's two floor tables, so the documented order is the checked one.
// Pure: text in, findings out; nothing here touches GL.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// One row of the library table: the headers that belong to a library and the
// folders whose product code may include them.
struct LibraryRule {
  std::string library;
  std::vector<std::string> headerPrefixes;  // "GL/freeglut", "assimp/", ...
  std::set<std::string> folders;
};

struct FloorRules {
  std::map<std::string, int> floorOf;  // folder -> floor (0 is the bottom)
  std::vector<LibraryRule> libraries;
};

// The rules, or the problem that kept them from being read.
struct FloorRulesRead {
  std::optional<FloorRules> rules;
  std::string problem;
};

// Reads the rows between "<!-- floors -->" and "<!-- /floors -->": rows of
// the floor table are "| N | `a`, `b` | ... |", rows of the library table
// "| name | `prefix`, ... | `folder`, ... |".
FloorRulesRead readFloorRules(const std::string& markdown);

// One include of a source file that breaks the rules.
struct FloorBreach {
  std::string file;  // relative to the tree's root
  int line = 0;
  std::string include;
  std::string reason;
};

// Checks one product source file (not a test) of `folder` by its text.
std::vector<FloorBreach> checkSourceFile(const FloorRules& rules, const std::string& relativePath,
                                         const std::string& text);

// Checks every .h/.cpp of the tree under `root` outside tests/ folders and
// build trees; a top-level folder with sources that no floor names is a breach
// of its own.
std::vector<FloorBreach> checkTree(const FloorRules& rules, const std::string& root);

std::string breachText(const FloorBreach& breach);
