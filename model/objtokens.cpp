// Token-level reading shared by the OBJ and MTL readers.
#include "model/objtokens.h"

#include <cctype>
#include <cstring>

TokenStatus readToken(std::FILE* file, TokenBuffer& buffer) {
  if (std::fscanf(file, "%127s", buffer) != 1) return TokenStatus::end;
  // The width limit stops the read at 127 characters; a further
  // non-blank character means the token did not fit.
  const int next = std::getc(file);
  if (next == EOF) return TokenStatus::token;
  std::ungetc(next, file);
  return std::isspace(next) ? TokenStatus::token : TokenStatus::overlong;
}

const char* skipRestOfLine(std::FILE* file, TokenBuffer& buffer) {
  if (std::fgets(buffer, kTokenBufferSize, file) == nullptr) buffer[0] = '\0';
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

int readFloats(std::FILE* file, float* values, int count) {
  switch (count) {
    case 3: return std::fscanf(file, "%f %f %f", &values[0], &values[1], &values[2]);
    case 2: return std::fscanf(file, "%f %f", &values[0], &values[1]);
    default: return std::fscanf(file, "%f", &values[0]);
  }
}

std::string groupNameFromRest(const char* rest) {
  std::string name(rest);
  // Only a newline is dropped: the last piece of an unterminated last line
  // or of an overlong line keeps all its characters.
  if (!name.empty() && name.back() == '\n') name.pop_back();
  return name;
}

FaceForm faceFormOf(const char* token) {
  long a = 0;
  long b = 0;
  long c = 0;
  if (std::strstr(token, "//") != nullptr) return FaceForm::vertexNormal;
  if (std::sscanf(token, "%ld/%ld/%ld", &a, &b, &c) == 3) return FaceForm::vertexTexCoordNormal;
  if (std::sscanf(token, "%ld/%ld", &a, &b) == 2) return FaceForm::vertexTexCoord;
  return FaceForm::vertex;
}

// Numbers are read as long so that a value beyond the 32-bit range is seen
// (and rejected later) instead of wrapping into a valid-looking index.
int parseFaceCorner(const char* token, FaceForm form, FaceCorner& c) {
  switch (form) {
    case FaceForm::vertexNormal: return std::sscanf(token, "%ld//%ld", &c.vertex, &c.normal);
    case FaceForm::vertexTexCoordNormal:
      return std::sscanf(token, "%ld/%ld/%ld", &c.vertex, &c.texCoord, &c.normal);
    case FaceForm::vertexTexCoord: return std::sscanf(token, "%ld/%ld", &c.vertex, &c.texCoord);
    case FaceForm::vertex: break;
  }
  return std::sscanf(token, "%ld", &c.vertex);
}

int readFaceCorner(std::FILE* file, FaceForm form, FaceCorner& c) {
  switch (form) {
    case FaceForm::vertexNormal: return std::fscanf(file, "%ld//%ld", &c.vertex, &c.normal);
    case FaceForm::vertexTexCoordNormal:
      return std::fscanf(file, "%ld/%ld/%ld", &c.vertex, &c.texCoord, &c.normal);
    case FaceForm::vertexTexCoord: return std::fscanf(file, "%ld/%ld", &c.vertex, &c.texCoord);
    case FaceForm::vertex: break;
  }
  return std::fscanf(file, "%ld", &c.vertex);
}
