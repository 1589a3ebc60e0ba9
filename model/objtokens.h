// Token-level reading shared by the OBJ and MTL readers: whitespace-delimited
// tokens in a 128-byte buffer, skipping the rest of a line in chunks of at
// most 127 characters, the "first or second word" name rule, and the four
// ways a face corner is written. Both passes of each reader go through these
// helpers so that they consume the file in exactly the same way.
//
// The text is read in memory, consuming exactly what the C library's
// formatted reads ("%127s", fgets, "%f", "%ld/%ld") would; numbers written
// the usual way are converted here, and any other spelling (inf, hex,
// a number running into letters) is handed to those reads themselves through
// a memory stream over the same text, so nothing reads differently.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

inline constexpr int kTokenBufferSize = 128;
using TokenBuffer = char[kTokenBufferSize];

// The text being read and the reader's place in it. file is a memory stream
// over the same text, used only for the reads left to the C library.
struct ObjStream {
  std::string_view text;
  size_t at = 0;
  std::FILE* file = nullptr;
};

enum class TokenStatus { token, end, overlong };

// Reads the next token (at most 127 characters). A token that does not end
// within the buffer is reported as overlong rather than truncated, so a file
// is never read differently from how it is written.
TokenStatus readToken(ObjStream& stream, TokenBuffer& buffer);

// Reads the rest of the current line: up to and including the newline, or 127
// characters of a longer line (its tail is then read as further tokens).
// Leaves "" in the buffer at end of file. Returns the buffer.
const char* skipRestOfLine(ObjStream& stream, TokenBuffer& buffer);

// The name a library, material or material-use statement gives: the first
// word of the rest of its line, or the second word when there are two or more.
std::string nameFromRest(const char* rest);

// Reads up to count (1 to 3) numbers, as "%f %f %f" does: across line ends,
// stopping at the first that does not convert. Values not converted are left
// as they were. Returns the number converted (or EOF).
int readFloats(ObjStream& stream, float* values, int count);

// A group name: the rest of the line without its trailing newline.
std::string groupNameFromRest(const char* rest);

// How the corners of a face are written; the face's first corner decides.
enum class FaceForm { vertex, vertexNormal, vertexTexCoordNormal, vertexTexCoord };

// The raw numbers of one corner, as written (0 = not given, negative =
// relative to the elements read so far).
struct FaceCorner {
  long vertex = 0;
  long texCoord = 0;
  long normal = 0;
};

FaceForm faceFormOf(const char* token);

// Parses the first corner from its token; returns the numbers converted.
int parseFaceCorner(const char* token, FaceForm form, FaceCorner& corner);

// Reads a further corner from the file; returns the numbers converted (0 or
// EOF when the face has ended). Numbers that do not convert leave the corner
// as it was.
int readFaceCorner(ObjStream& stream, FaceForm form, FaceCorner& corner);
