// What went wrong, as every reader and builder of the fur hands it back: the
// messages in order, each on the stream it belongs to, and the whole as one
// text. Nothing in the library prints or ends the process; the programs
// decide that. Public: the standard library only.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace fur {

enum class Stream { out, err };

struct Message {
  Stream stream = Stream::out;
  std::string text;  // printed exactly as it stands (it carries its own newlines)
};

struct Failure {
  std::vector<Message> messages;
  int exitStatus = 1;

  // The messages joined, without the last line's newline: the line a panel
  // or a log shows.
  std::string text() const {
    std::string joined;
    for (const Message& message : messages) joined += message.text;
    while (!joined.empty() && joined.back() == '\n') joined.pop_back();
    return joined;
  }
};

// A value or the failure that kept it from being made, with the warnings met
// on the way (a lenient reader's notes; the work went on). Exactly one of
// value and failure is set.
template <class T>
struct Result {
  std::optional<T> value;
  std::optional<Failure> failure;
  std::vector<Message> warnings;

  explicit operator bool() const { return value.has_value(); }
};

}  // namespace fur
