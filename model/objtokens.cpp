// Token-level reading shared by the OBJ and MTL readers, in memory; numbers
// the plain readers below do not take are read by the C library's formatted
// reads from the same place.
#include "model/objtokens.h"

#include <charconv>
#include <optional>
#include <cstring>
#include <system_error>

namespace {

// The C locale's white space, as the formatted reads skip it.
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

size_t skipBlanks(std::string_view text, size_t at) {
  while (at < text.size() && isBlank(text[at])) ++at;
  return at;
}

// The formatted read itself, from the stream's place; the place moves to
// where it stopped.
template <typename Read>
int readThroughLibrary(ObjStream& stream, Read read) {
  std::fseek(stream.file, static_cast<long>(stream.at), SEEK_SET);
  const int result = read(stream.file);
  const long stopped = std::ftell(stream.file);
  if (stopped >= 0) stream.at = static_cast<size_t>(stopped);
  return result;
}

// A number written as digits with an optional sign, point and exponent and
// followed by white space or the end, starting at at: its value as "%f"
// gives it (both round correctly). False for any other spelling.
bool readPlainFloat(std::string_view text, size_t& at, float& value) {
  const size_t n = text.size();
  size_t i = at;
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  for (; i < n && isDigit(text[i]); ++i) ++digits;
  if (i < n && text[i] == '.') {
    for (++i; i < n && isDigit(text[i]); ++i) ++digits;
  }
  if (digits == 0) return false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    size_t exponentDigits = 0;
    for (; i < n && isDigit(text[i]); ++i) ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  if (i < n && !isBlank(text[i])) return false;
  const char* first = text.data() + at;
  const char* last = text.data() + i;
  if (*first == '+') ++first;  // from_chars takes no plus sign
  float converted = 0.0f;
  const std::from_chars_result result = std::from_chars(first, last, converted);
  // Out of the float range the library's read decides (inf, 0 or a denormal).
  if (result.ec != std::errc() || result.ptr != last) return false;
  value = converted;
  at = i;
  return true;
}

// A whole number as "%ld" reads it, starting at at: digits with an optional
// sign, few enough that they cannot overflow. False for anything else.
bool readPlainLong(std::string_view text, size_t& at, long& value) {
  constexpr size_t kMaxDigits = 18;
  const size_t n = text.size();
  size_t i = at;
  const bool negative = i < n && text[i] == '-';
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  long magnitude = 0;
  size_t digits = 0;
  for (; i < n && isDigit(text[i]); ++i, ++digits) {
    if (digits == kMaxDigits) return false;
    magnitude = magnitude * 10 + (text[i] - '0');
  }
  if (digits == 0) return false;
  value = negative ? -magnitude : magnitude;
  at = i;
  return true;
}

int scanFloats(ObjStream& stream, float* values, int count) {
  return readThroughLibrary(stream, [values, count](std::FILE* file) {
    switch (count) {
      case 3: return std::fscanf(file, "%f %f %f", &values[0], &values[1], &values[2]);
      case 2: return std::fscanf(file, "%f %f", &values[0], &values[1]);
      default: return std::fscanf(file, "%f", &values[0]);
    }
  });
}

int scanFaceCorner(ObjStream& stream, FaceForm form, FaceCorner& c) {
  return readThroughLibrary(stream, [form, &c](std::FILE* file) {
    switch (form) {
      case FaceForm::vertexNormal: return std::fscanf(file, "%ld//%ld", &c.vertex, &c.normal);
      case FaceForm::vertexTexCoordNormal:
        return std::fscanf(file, "%ld/%ld/%ld", &c.vertex, &c.texCoord, &c.normal);
      case FaceForm::vertexTexCoord: return std::fscanf(file, "%ld/%ld", &c.vertex, &c.texCoord);
      case FaceForm::vertex: break;
    }
    return std::fscanf(file, "%ld", &c.vertex);
  });
}

}  // namespace

TokenStatus readToken(ObjStream& stream, TokenBuffer& buffer) {
  const std::string_view text = stream.text;
  size_t i = skipBlanks(text, stream.at);
  stream.at = i;
  if (i == text.size()) return TokenStatus::end;
  int length = 0;
  while (i < text.size() && length < kTokenBufferSize - 1 && !isBlank(text[i])) buffer[length++] = text[i++];
  buffer[length] = '\0';
  stream.at = i;
  // The token stops at 127 characters; a further non-blank character means
  // it did not fit.
  if (i == text.size() || isBlank(text[i])) return TokenStatus::token;
  return TokenStatus::overlong;
}

const char* skipRestOfLine(ObjStream& stream, TokenBuffer& buffer) {
  const std::string_view text = stream.text;
  size_t i = stream.at;
  int length = 0;
  while (i < text.size() && length < kTokenBufferSize - 1) {
    const char c = text[i++];
    buffer[length++] = c;
    if (c == '\n') break;
  }
  buffer[length] = '\0';
  stream.at = i;
  return buffer;
}

std::string nameFromRest(const char* rest) {
  char first[kTokenBufferSize];
  char second[kTokenBufferSize];
  const int words = std::sscanf(rest, "%127s %127s", first, second);
  if (words >= 2) return second;
  if (words == 1) return first;
  return {};
}

int readFloats(ObjStream& stream, float* values, int count) {
  const std::string_view text = stream.text;
  float read[3] = {0.0f, 0.0f, 0.0f};
  size_t i = stream.at;
  int converted = 0;
  for (; converted < count; ++converted) {
    i = skipBlanks(text, i);
    if (i == text.size()) break;  // the text ends: the numbers so far, or EOF
    if (!readPlainFloat(text, i, read[converted])) return scanFloats(stream, values, count);
  }
  for (int k = 0; k < converted; ++k) values[k] = read[k];
  stream.at = i;
  return converted == 0 ? EOF : converted;
}

std::string groupNameFromRest(const char* rest) {
  std::string name(rest);
  // Only a newline is dropped: the last piece of an unterminated last line
  // or of an overlong line keeps all its characters.
  if (!name.empty() && name.back() == '\n') name.pop_back();
  return name;
}

namespace {

// A corner read as the corner form's formatted read reads it, from at in
// text: the numbers converted (or EOF); nothing when a number is written in a
// way only the library's read settles (the place and corner then unchanged).
std::optional<int> readPlainCorner(std::string_view text, size_t& at, FaceForm form, FaceCorner& c) {
  long* fields[3] = {&c.vertex, nullptr, nullptr};
  int numbers = 1;
  const char* separator = "/";
  switch (form) {
    case FaceForm::vertexNormal: fields[1] = &c.normal; numbers = 2; separator = "//"; break;
    case FaceForm::vertexTexCoordNormal: fields[1] = &c.texCoord; fields[2] = &c.normal; numbers = 3; break;
    case FaceForm::vertexTexCoord: fields[1] = &c.texCoord; numbers = 2; break;
    case FaceForm::vertex: break;
  }
  long read[3] = {0, 0, 0};
  size_t i = at;
  int converted = 0;
  bool textEnded = false;
  for (; converted < numbers; ++converted) {
    if (converted > 0) {
      // Each separator character must come next; one that does not stays
      // unread and ends the read.
      const char* expected = separator;
      for (; *expected != '\0' && i < text.size() && text[i] == *expected; ++expected) ++i;
      if (*expected != '\0') break;
    }
    i = skipBlanks(text, i);
    if (i == text.size()) {
      textEnded = true;
      break;
    }
    // A character that cannot start a number stays unread and ends the read.
    if (!isDigit(text[i]) && text[i] != '+' && text[i] != '-') break;
    if (!readPlainLong(text, i, read[converted])) return std::nullopt;
  }
  for (int k = 0; k < converted; ++k) *fields[k] = read[k];
  at = i;
  return converted == 0 && textEnded ? EOF : converted;
}

int scanCornerToken(const char* token, FaceForm form, FaceCorner& c) {
  switch (form) {
    case FaceForm::vertexNormal: return std::sscanf(token, "%ld//%ld", &c.vertex, &c.normal);
    case FaceForm::vertexTexCoordNormal:
      return std::sscanf(token, "%ld/%ld/%ld", &c.vertex, &c.texCoord, &c.normal);
    case FaceForm::vertexTexCoord: return std::sscanf(token, "%ld/%ld", &c.vertex, &c.texCoord);
    case FaceForm::vertex: break;
  }
  return std::sscanf(token, "%ld", &c.vertex);
}

}  // namespace

// Numbers are read as long so that a value beyond the 32-bit range is seen
// (and rejected later) instead of wrapping into a valid-looking index.
int parseFaceCorner(const char* token, FaceForm form, FaceCorner& c) {
  size_t at = 0;
  if (const std::optional<int> read = readPlainCorner(token, at, form, c)) return *read;
  return scanCornerToken(token, form, c);
}

FaceForm faceFormOf(const char* token) {
  if (std::strstr(token, "//") != nullptr) return FaceForm::vertexNormal;
  FaceCorner scratch;
  if (parseFaceCorner(token, FaceForm::vertexTexCoordNormal, scratch) == 3) return FaceForm::vertexTexCoordNormal;
  if (parseFaceCorner(token, FaceForm::vertexTexCoord, scratch) == 2) return FaceForm::vertexTexCoord;
  return FaceForm::vertex;
}

int readFaceCorner(ObjStream& stream, FaceForm form, FaceCorner& c) {
  if (const std::optional<int> read = readPlainCorner(stream.text, stream.at, form, c)) return *read;
  return scanFaceCorner(stream, form, c);
}
