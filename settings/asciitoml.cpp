// A small lexer that tracks strings and comments just far enough to move
// non-ASCII characters into escapes; everything else passes unchanged.
#include "settings/asciitoml.h"

#include <cstdio>

namespace {

// Decodes one UTF-8 character at text[i] (a byte >= 0x80); 0 when malformed.
size_t decodeUtf8(std::string_view text, size_t i, uint32_t& code) {
  const auto c = static_cast<unsigned char>(text[i]);
  size_t extra = 0;
  // Lead bytes 0xC2 to 0xDF start two-byte forms, 0xE0 to 0xEF three-byte and 0xF0 to 0xF4
  // four-byte; the mask keeps the lead's payload bits. Stray continuation bytes and 0xC0, 0xC1 or
  // 0xF5 and above fall to the else and are refused.
  if (c >= 0xC2 && c <= 0xDF) {
    extra = 1, code = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    extra = 2, code = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    extra = 3, code = c & 0x07;
  } else {
    return 0;
  }
  // Fewer than extra bytes after i means a cut-off character: with size 5, i 3 and extra 2, only
  // one byte follows, so 2 <= 2 returns 0.
  if (text.size() - i <= extra) return 0;
  for (size_t k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    // Each continuation byte must look like 10xxxxxx and adds six bits.
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  // Refuses overlong three- and four-byte forms, values past U+10FFFF (an F4 lead can reach
  // 0x13FFFF) and the UTF-16 surrogate range.
  if ((extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000) || code > 0x10FFFF ||
      (code >= 0xD800 && code <= 0xDFFF)) {
    return 0;
  }
  return extra + 1;
}

std::string escapeOf(uint32_t code) {
  char out[16];
  if (code <= 0xFFFF) {
    std::snprintf(out, sizeof out, "\\u%04X", static_cast<unsigned>(code));
  } else {
    std::snprintf(out, sizeof out, "\\U%08X", static_cast<unsigned>(code));
  }
  return out;
}

// Where the lexer stands: outside everything, in a comment, or in one of the four string kinds,
// whose ends differ.
enum class State { normal, comment, basic, multiBasic, literal, multiLiteral };

// Counts the run of c starting at i, which tells a triple-quote delimiter from a single quote.
size_t runOf(std::string_view text, size_t i, char c) {
  size_t n = 0;
  while (i + n < text.size() && text[i + n] == c) ++n;
  return n;
}

}  // namespace

std::variant<std::string, AsciiTomlProblem> asciiToml(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  State state = State::normal;
  int64_t line = 1;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (static_cast<unsigned char>(c) >= 0x80) {
      uint32_t code = 0;
      const size_t length = decodeUtf8(text, i, code);
      // A malformed sequence stops the whole conversion, whatever the state.
      if (length == 0) return AsciiTomlProblem{line, "Encountered invalid utf-8 sequence"};
      switch (state) {
        case State::normal:
          // Outside strings and comments there is nothing to escape into, so non-ASCII there is
          // refused.
          return AsciiTomlProblem{line, "non-ASCII character outside a string or comment"};
        case State::comment:
          // One '?' per character, however many bytes it had.
          out += '?';
          break;
        default:
          out += escapeOf(code);
          break;
      }
      i += length;
      continue;
    }
    // Newlines are counted here for every state; the escaped newline skipped by the two-character
    // step below is counted there instead.
    if (c == '\n') ++line;
    switch (state) {
      case State::normal:
        if (c == '#') {
          state = State::comment;
        } else if (c == '"') {
          const bool multi = runOf(text, i, '"') >= 3;
          state = multi ? State::multiBasic : State::basic;
          // Literal strings are opened with double quotes too, so that the escapes written inside
          // them are read.
          out += multi ? "\"\"\"" : "\"";
          i += multi ? 3 : 1;
          continue;
        } else if (c == '\'') {
          const bool multi = runOf(text, i, '\'') >= 3;
          state = multi ? State::multiLiteral : State::literal;
          out += multi ? "\"\"\"" : "\"";
          i += multi ? 3 : 1;
          continue;
        }
        out += c;
        ++i;
        continue;
      case State::comment:
        if (c == '\n') state = State::normal;
        out += c;
        ++i;
        continue;
      case State::basic:
      case State::multiBasic:
        if (c == '\\') {
          // An escape keeps its next character; a non-ASCII one is no escape.
          if (i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80) {
            // The pair is copied byte for byte, so a backslash before a multi-byte character would
            // be split from the rest of it.
            return AsciiTomlProblem{line, "escape sequence of a non-ASCII character is not supported"};
          }
          out += c;
          // Copying the escaped character with the backslash keeps an escaped quote from closing
          // the string.
          if (i + 1 < text.size()) {
            if (text[i + 1] == '\n') ++line;
            out += text[i + 1];
          }
          i += 2;
          continue;
        }
        // The closing quote or newline itself is still copied below.
        if (state == State::basic && (c == '"' || c == '\n')) state = State::normal;
        if (state == State::multiBasic && c == '"') {
          // Up to two quotes before the closing three belong to the string.
          const size_t run = runOf(text, i, '"');
          out.append(run, '"');
          i += run;
          if (run >= 3) state = State::normal;
          continue;
        }
        out += c;
        ++i;
        continue;
      case State::literal:
      case State::multiLiteral:
        if (state == State::literal && (c == '\'' || c == '\n')) {
          state = State::normal;
          out += c == '\'' ? '"' : c;
          ++i;
          continue;
        }
        if (state == State::multiLiteral && c == '\'') {
          // A run of four quotes yields one quote as content, then the closing """; with fewer
          // than three the quotes are plain text, which a basic string needs no escape for.
          const size_t run = runOf(text, i, '\'');
          if (run >= 3) {
            out.append(run - 3, '\'');
            out += "\"\"\"";
            state = State::normal;
          } else {
            out.append(run, '\'');
          }
          i += run;
          continue;
        }
        // Literal text in a basic string: its quotes and backslashes escaped.
        if (c == '\\' || c == '"') out += '\\';
        out += c;
        ++i;
        continue;
    }
  }
  return out;
}
