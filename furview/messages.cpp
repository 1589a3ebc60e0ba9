// The program's name before every line on standard error.
#include "furview/messages.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Writes one line of text into out with the program's name in front. kProgramLead is "furview: ",
// and the check compares only its first 8 characters, "furview:". So "furview: done" and a bare
// "furview:" pass through unchanged. An empty line becomes "furview:", and "x" becomes "furview:
// x".
void leadLine(std::string_view line, std::string& out) {
  if (!line.empty() && line.front() == '\r') {
    out += '\r';
    line.remove_prefix(1);
  }
  if (line.substr(0, kProgramLead.size() - 1) == kProgramLead.substr(0, kProgramLead.size() - 1)) {
    out += line;
  } else if (line.empty()) {
    out += kProgramLead.substr(0, kProgramLead.size() - 1);
  } else {
    out += kProgramLead;
    out += line;
  }
}

}  // namespace

std::string withProgramName(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    // Passing end as npos takes the rest of the text. A final newline empties text and ends the
    // loop, so "a\nb\n" gives "furview: a\nfurview: b\n" with no extra empty line.
    leadLine(text.substr(0, end), out);
    if (end == std::string_view::npos) break;
    out += '\n';
    text.remove_prefix(end + 1);
  }
  return out;
}

void sayOnStderr(std::string_view text) {
  const std::string led = withProgramName(text);
  std::fputs(led.c_str(), stderr);
  std::fflush(stderr);
}

void printFurviewMessages(const std::vector<Message>& messages) {
  for (const Message& m : messages) {
    if (m.stream == Stream::err) {
      // Standard output is flushed first so its earlier text lands before this error text when
      // both streams share a terminal.
      std::fflush(stdout);
      sayOnStderr(m.text);
    } else {
      std::fputs(m.text.c_str(), stdout);
    }
  }
  std::fflush(stdout);
  std::fflush(stderr);
}

void exitFurview(const Failure& failure) {
  printFurviewMessages(failure.messages);
  std::exit(failure.exitStatus);
}
