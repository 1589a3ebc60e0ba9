// The settings text made pure ASCII before toml++ reads it, with the same
// meaning: every non-ASCII character inside a string becomes its \u escape
// (literal strings become basic strings to carry it), inside a comment a '?'.
// toml++ 3.3 classifies some non-ASCII characters through code that falls
// into an "unreachable" branch (é in a quoted table key, for one), which is
// undefined behaviour; ASCII input never gets there. Lines stay where they
// are, so the parser's line numbers hold.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

struct AsciiTomlProblem {
  int64_t line = 1;
  std::string problem;
};

std::variant<std::string, AsciiTomlProblem> asciiToml(std::string_view text);
