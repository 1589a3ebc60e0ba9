// Reading the README's floor tables and checking includes against them.
#include "tools/floorcheck/floorcheck.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

// Strips only spaces and tabs; a line made of nothing else becomes empty.
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The cells of a markdown table row, without the outer bars.
std::vector<std::string> tableCells(const std::string& row) {
  // Starts at 1 to skip the leading bar, and pushes a cell only when a bar closes it, so text
  // after the last bar is dropped. For example, "| 0 | `common` |" gives {"0", "`common`"}.
  std::vector<std::string> cells;
  std::string cell;
  for (size_t i = 1; i < row.size(); ++i) {
    if (row[i] == '|') {
      cells.push_back(trimmed(cell));
      cell.clear();
    } else {
      cell += row[i];
    }
  }
  return cells;
}

// The `quoted` names of a cell, in order.
std::vector<std::string> quotedNames(const std::string& cell) {
  std::vector<std::string> names;
  // For example, "`a`, `b`" gives {"a", "b"}; plain words and empty backquote pairs yield nothing.
  static const std::regex quoted("`([^`]+)`");
  for (auto it = std::sregex_iterator(cell.begin(), cell.end(), quoted); it != std::sregex_iterator(); ++it)
    names.push_back((*it)[1].str());
  return names;
}

bool isSeparatorRow(const std::vector<std::string>& cells) {
  // The markdown line under a header, such as "|---|---|", whose first cell holds dashes.
  return !cells.empty() && cells[0].find("---") != std::string::npos;
}

std::string topFolder(const std::string& relativePath) {
  // A path without a slash, such as a file at the root, gives the empty folder.
  const auto slash = relativePath.find('/');
  return slash == std::string::npos ? std::string() : relativePath.substr(0, slash);
}

// The floor folder a file stands in: the longest folder of the table that
// holds it (a library's public headers, "fur/include", stand apart from the
// library's own sources in "fur"), else its top folder.
std::string folderOfFile(const FloorRules& rules, const std::string& relativePath) {
  std::string best;
  for (const auto& [folder, floor] : rules.floorOf)
    if (relativePath.starts_with(folder + "/") && folder.size() > best.size()) best = folder;
  return best.empty() ? topFolder(relativePath) : best;
}

// The floor folder an include names. "X/name.h" is a public header of X when
// the table has X's public folder "X/include" (found there through the
// include path), unless it reaches into X's sources ("X/src/...").
std::string folderOfInclude(const FloorRules& rules, const std::string& include) {
  const std::string top = topFolder(include);
  const std::string publicFolder = top + "/include";
  // For example, "lib/scene.h" maps to "lib/include" when the table has that folder, while
  // "lib/src/scene_state.h" maps to "lib".
  if (rules.floorOf.contains(publicFolder) && !include.starts_with(top + "/src/")) return publicFolder;
  return top;
}

}  // namespace

FloorRulesRead readFloorRules(const std::string& markdown) {
  const auto begin = markdown.find("<!-- floors -->");
  const auto end = markdown.find("<!-- /floors -->");
  // The first occurrence of each marker is used, and the closing one must come after the opening
  // one.
  if (begin == std::string::npos || end == std::string::npos || end < begin)
    return {std::nullopt, "no floor tables between <!-- floors --> and <!-- /floors -->"};
  FloorRules rules;
  // The slice starts at the opening marker, whose line is skipped below because it does not start
  // with a bar.
  std::istringstream lines(markdown.substr(begin, end - begin));
  std::string line;
  bool headerSeen = false;  // the first row of each table names its columns
  while (std::getline(lines, line)) {
    line = trimmed(line);
    if (line.empty() || line[0] != '|') {
      // Any line outside a table resets this, so the first row of the next table is taken as its
      // header.
      headerSeen = false;
      continue;
    }
    const auto cells = tableCells(line);
    if (!headerSeen) {
      headerSeen = true;
      continue;
    }
    if (isSeparatorRow(cells)) continue;
    if (cells.size() < 2) return {std::nullopt, "a floor table row has too few cells: " + line};
    // A first cell of digits only marks the floor table. Any other first cell makes the row a
    // library row, such as "| GLUT | ... |".
    const bool floorRow = !cells[0].empty() && std::all_of(cells[0].begin(), cells[0].end(), [](unsigned char c) { return std::isdigit(c) != 0; });
    if (floorRow) {
      for (const auto& folder : quotedNames(cells[1])) {
        // emplace refuses a folder that is already mapped, so the same folder on two floors is an
        // error instead of a silent overwrite.
        if (!rules.floorOf.emplace(folder, std::stoi(cells[0])).second)
          return {std::nullopt, "folder " + folder + " stands on two floors"};
      }
    } else {
      if (cells.size() < 3) return {std::nullopt, "a library row needs headers and folders: " + line};
      rules.libraries.push_back({cells[0], quotedNames(cells[1]), {}});
      for (const auto& folder : quotedNames(cells[2])) rules.libraries.back().folders.insert(folder);
    }
  }
  // Library rows alone are not enough; at least one folder must have a floor.
  if (rules.floorOf.empty()) return {std::nullopt, "the floor table names no folder"};
  return {rules, {}};
}

std::vector<FloorBreach> checkSourceFile(const FloorRules& rules, const std::string& relativePath,
                                         const std::string& text) {
  std::vector<FloorBreach> breaches;
  const std::string folder = folderOfFile(rules, relativePath);
  const auto own = rules.floorOf.find(folder);
  if (own == rules.floorOf.end()) {
    breaches.push_back({relativePath, 0, {}, "its folder " + folder + " stands on no floor"});
    return breaches;
  }
  // Only quoted includes whose first segment is lowercase letters or underscores followed by a
  // slash count as the project's own; "foo.h" is ignored.
  static const std::regex ours(R"re(^\s*#\s*include\s+"([a-z_]+/[^"]*)")re");
  static const std::regex system(R"(^\s*#\s*include\s+<([^>]+)>)");
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::smatch match;
    if (std::regex_search(line, match, ours)) {
      const std::string target = folderOfInclude(rules, match[1].str());
      // Includes within the file's own floor folder are always allowed, whatever the floors.
      if (target == folder) continue;
      const auto other = rules.floorOf.find(target);
      if (other == rules.floorOf.end()) {
        breaches.push_back({relativePath, number, trimmed(line), target + " stands on no floor"});
      } else if (other->second >= own->second) {
        // Including from a lower floor passes. An equal floor is "across", and a higher floor is
        // "up".
        const char* way = other->second > own->second ? "up" : "across";
        breaches.push_back({relativePath, number, trimmed(line),
                            std::string("includes ") + way + ": " + folder + " (floor " + std::to_string(own->second) +
                                ") may not include " + target + " (floor " + std::to_string(other->second) + ")"});
      }
    } else if (std::regex_search(line, match, system)) {
      const std::string header = match[1].str();
      for (const auto& library : rules.libraries) {
        // rfind(prefix, 0) == 0 is a starts-with test. Every library is checked, so a header that
        // matches no prefix, such as <vector>, passes.
        const bool ofLibrary = std::any_of(library.headerPrefixes.begin(), library.headerPrefixes.end(),
                                           [&](const std::string& prefix) { return header.rfind(prefix, 0) == 0; });
        if (ofLibrary && !library.folders.contains(folder))
          breaches.push_back(
              {relativePath, number, trimmed(line), folder + " may not use " + library.library});
      }
    }
  }
  return breaches;
}

std::vector<FloorBreach> checkTree(const FloorRules& rules, const std::string& root) {
  namespace fs = std::filesystem;
  std::vector<FloorBreach> breaches;
  std::vector<std::string> files;
  // Only directories directly under root are walked, so files lying at the root itself are never
  // checked.
  for (const auto& top : fs::directory_iterator(root)) {
    const std::string name = top.path().filename().string();
    // Build trees and hidden folders hold no sources of ours.
    if (!top.is_directory() || name.starts_with(".") || name.starts_with("build")) continue;
    for (auto it = fs::recursive_directory_iterator(top.path()); it != fs::recursive_directory_iterator(); ++it) {
      if (it->is_directory() && it->path().filename() == "tests") {
        // A folder named tests at any depth is skipped with everything below it.
        it.disable_recursion_pending();  // tests may reach any folder they exercise
        continue;
      }
      const auto extension = it->path().extension();
      if (it->is_regular_file() && (extension == ".h" || extension == ".cpp"))
        files.push_back(fs::relative(it->path(), root).generic_string());
    }
  }
  // Sorting fixes the order of breaches whatever order the directory listing returns.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::ifstream in(fs::path(root) / file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const auto found = checkSourceFile(rules, file, text.str());
    breaches.insert(breaches.end(), found.begin(), found.end());
  }
  return breaches;
}

std::string breachText(const FloorBreach& breach) {
  // Gives "file:line: reason" followed by " (include line)" when the breach has one.
  return breach.file + ":" + std::to_string(breach.line) + ": " + breach.reason +
         (breach.include.empty() ? std::string() : " (" + breach.include + ")");
}
