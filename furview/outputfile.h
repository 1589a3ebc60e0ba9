// Whether a file the run will write (a screenshot) can be written, asked
// before any rendering so that a bad name ends the run at once. Touches the
// file system, nothing else.
#pragma once

#include <optional>
#include <string>

// Why path cannot be written (the system's error text: "No such file or
// directory", "Permission denied", ...), or nothing. The file is opened for
// writing without losing what it holds; a file that was not there before is
// removed again.
std::optional<std::string> outputFileProblem(const std::string& path);
