// furview's standard error: every line it writes there starts with the
// program's name, whoever made the text (furview itself, or a shared reader
// whose messages name only the file). Pure text work beside the writes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/report.h"

inline constexpr std::string_view kProgramLead = "furview: ";

// text with "furview: " before each line that does not start with
// "furview:" already; a line written over ('\r' first) keeps its '\r'
// first. An empty line becomes "furview:".
std::string withProgramName(std::string_view text);

// Writes text on standard error (withProgramName) and flushes it.
void sayOnStderr(std::string_view text);

// As printMessages: standard output's messages as they stand, standard
// error's through sayOnStderr.
void printFurviewMessages(const std::vector<Message>& messages);

// Prints the failure's messages so and ends the process with its status.
[[noreturn]] void exitFurview(const Failure& failure);
