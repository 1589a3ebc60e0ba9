// The token layer reads the text in memory; it must consume and convert
// exactly what the C library's formatted reads ("%127s" with a look at the
// next character, fgets, "%f %f %f", "%ld/%ld/%ld" and the other corner forms)
// do on the same bytes, which is how models have always been read. Every
// read is compared with those reads on a memory stream: the result, every
// value (bit for bit, untouched ones too) and where the read stopped. A
// face's first corner, read from its token, is compared with sscanf.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "model/objtokens.h"

namespace {

struct StreamCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, StreamCloser>;

// A memory stream over text; text must outlive it.
FilePtr memoryStream(std::string& text) {
  static char empty = '\0';
  return FilePtr(fmemopen(text.empty() ? &empty : text.data(), text.size(), "r"));
}

// The formatted reads themselves, the way the reader was written with them.
int libraryFloats(std::FILE* file, float* v, int count) {
  switch (count) {
    case 3: return std::fscanf(file, "%f %f %f", &v[0], &v[1], &v[2]);
    case 2: return std::fscanf(file, "%f %f", &v[0], &v[1]);
    default: return std::fscanf(file, "%f", &v[0]);
  }
}

int libraryCorner(std::FILE* file, FaceForm form, FaceCorner& c) {
  switch (form) {
    case FaceForm::vertexNormal: return std::fscanf(file, "%ld//%ld", &c.vertex, &c.normal);
    case FaceForm::vertexTexCoordNormal: return std::fscanf(file, "%ld/%ld/%ld", &c.vertex, &c.texCoord, &c.normal);
    case FaceForm::vertexTexCoord: return std::fscanf(file, "%ld/%ld", &c.vertex, &c.texCoord);
    case FaceForm::vertex: break;
  }
  return std::fscanf(file, "%ld", &c.vertex);
}

int libraryCornerToken(const char* token, FaceForm form, FaceCorner& c) {
  switch (form) {
    case FaceForm::vertexNormal: return std::sscanf(token, "%ld//%ld", &c.vertex, &c.normal);
    case FaceForm::vertexTexCoordNormal: return std::sscanf(token, "%ld/%ld/%ld", &c.vertex, &c.texCoord, &c.normal);
    case FaceForm::vertexTexCoord: return std::sscanf(token, "%ld/%ld", &c.vertex, &c.texCoord);
    case FaceForm::vertex: break;
  }
  return std::sscanf(token, "%ld", &c.vertex);
}

FaceForm libraryFaceForm(const char* token) {
  long a = 0, b = 0, c = 0;
  if (std::strstr(token, "//") != nullptr) return FaceForm::vertexNormal;
  if (std::sscanf(token, "%ld/%ld/%ld", &a, &b, &c) == 3) return FaceForm::vertexTexCoordNormal;
  if (std::sscanf(token, "%ld/%ld", &a, &b) == 2) return FaceForm::vertexTexCoord;
  return FaceForm::vertex;
}

TokenStatus libraryToken(std::FILE* file, TokenBuffer& buffer) {
  if (std::fscanf(file, "%127s", buffer) != 1) return TokenStatus::end;
  const int next = std::getc(file);
  if (next == EOF) return TokenStatus::token;
  std::ungetc(next, file);
  return std::isspace(next) ? TokenStatus::token : TokenStatus::overlong;
}

const char* libraryRestOfLine(std::FILE* file, TokenBuffer& buffer) {
  if (std::fgets(buffer, kTokenBufferSize, file) == nullptr) buffer[0] = '\0';
  return buffer;
}

// Both ways over one text, read after read (at most reads of them, fewer
// when a read converts nothing), compared each time; the failures name the
// text and the read.
class BothWays {
 public:
  explicit BothWays(std::string text) : text_(std::move(text)), mine_(memoryStream(text_)),
                                        theirs_(memoryStream(text_)) {
    stream_ = ObjStream{text_, 0, mine_.get()};
  }

  void compareFloats(int count, int reads) {
    for (int r = 0; r < reads; ++r) {
      // Distinct starting values show a value written by one side only.
      float mine[3] = {-7.0f, -7.0f, -7.0f};
      float theirs[3] = {-7.0f, -7.0f, -7.0f};
      const int got = readFloats(stream_, mine, count);
      const int expected = libraryFloats(theirs_.get(), theirs, count);
      ASSERT_EQ(got, expected) << where("readFloats", count, r);
      ASSERT_EQ(std::memcmp(mine, theirs, sizeof mine), 0)
          << where("readFloats", count, r) << ": " << mine[0] << " " << mine[1] << " " << mine[2] << " vs "
          << theirs[0] << " " << theirs[1] << " " << theirs[2];
      ASSERT_EQ(static_cast<long>(stream_.at), std::ftell(theirs_.get())) << where("readFloats", count, r);
      if (got <= 0) return;
    }
  }

  void compareCorners(FaceForm form, int reads) {
    for (int r = 0; r < reads; ++r) {
      FaceCorner mine{-7, -7, -7};
      FaceCorner theirs{-7, -7, -7};
      const int got = readFaceCorner(stream_, form, mine);
      const int expected = libraryCorner(theirs_.get(), form, theirs);
      const int formNumber = static_cast<int>(form);
      ASSERT_EQ(got, expected) << where("readFaceCorner", formNumber, r);
      ASSERT_EQ(mine.vertex, theirs.vertex) << where("readFaceCorner", formNumber, r);
      ASSERT_EQ(mine.texCoord, theirs.texCoord) << where("readFaceCorner", formNumber, r);
      ASSERT_EQ(mine.normal, theirs.normal) << where("readFaceCorner", formNumber, r);
      ASSERT_EQ(static_cast<long>(stream_.at), std::ftell(theirs_.get())) << where("readFaceCorner", formNumber, r);
      if (got <= 0) return;
    }
  }

  // Tokens and line rests in turn, to the end of the text.
  void compareTokensAndLines() {
    for (int r = 0; r < 64; ++r) {
      TokenBuffer mine{};
      TokenBuffer theirs{};
      const bool token = r % 2 == 0;
      if (token) {
        const TokenStatus got = readToken(stream_, mine);
        const TokenStatus expected = libraryToken(theirs_.get(), theirs);
        ASSERT_EQ(got, expected) << where("readToken", 0, r);
        if (got == TokenStatus::end) return;
      } else {
        libraryRestOfLine(theirs_.get(), theirs);
        skipRestOfLine(stream_, mine);
      }
      ASSERT_EQ(std::memcmp(mine, theirs, sizeof mine), 0) << where(token ? "readToken" : "skipRestOfLine", 0, r);
      ASSERT_EQ(static_cast<long>(stream_.at), std::ftell(theirs_.get())) << where("token", 0, r);
    }
  }

 private:
  std::string where(const char* read, int kind, int r) const {
    std::string shown;
    for (char c : text_) shown += c == '\0' ? std::string("\\0") : c == '\n' ? std::string("\\n") : std::string(1, c);
    return std::string(read) + "(" + std::to_string(kind) + ") read " + std::to_string(r) + " of \"" + shown + "\"";
  }

  std::string text_;
  FilePtr mine_;
  FilePtr theirs_;
  ObjStream stream_;
};

constexpr FaceForm kFaceForms[] = {FaceForm::vertex, FaceForm::vertexNormal, FaceForm::vertexTexCoordNormal,
                                   FaceForm::vertexTexCoord};

// The text up to its first NUL as a face's first token.
void compareTokenCorners(const std::string& text) {
  const std::string token(text.c_str());
  EXPECT_EQ(faceFormOf(token.c_str()), libraryFaceForm(token.c_str())) << "faceFormOf \"" << token << "\"";
  for (FaceForm form : kFaceForms) {
    FaceCorner mine{-7, -7, -7};
    FaceCorner theirs{-7, -7, -7};
    EXPECT_EQ(parseFaceCorner(token.c_str(), form, mine), libraryCornerToken(token.c_str(), form, theirs))
        << "parseFaceCorner(" << static_cast<int>(form) << ") \"" << token << "\"";
    EXPECT_EQ(mine.vertex, theirs.vertex) << token;
    EXPECT_EQ(mine.texCoord, theirs.texCoord) << token;
    EXPECT_EQ(mine.normal, theirs.normal) << token;
  }
}

void compareEveryRead(const std::string& text) {
  for (int count = 1; count <= 3; ++count) BothWays(text).compareFloats(count, 4);
  for (FaceForm form : kFaceForms) BothWays(text).compareCorners(form, 4);
  BothWays(text).compareTokensAndLines();
  compareTokenCorners(text);
}

// ---- written cases ----------------------------------------------------------

struct TextCase {
  const char* name;
  std::string text;
  friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
};

class ReadsAsTheLibraryDoes : public testing::TestWithParam<TextCase> {};

TEST_P(ReadsAsTheLibraryDoes, EveryRead) { compareEveryRead(GetParam().text); }

const std::string kLongToken(200, 'x');

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadsAsTheLibraryDoes,
    testing::Values(
        TextCase{"Empty", ""}, TextCase{"OnlyBlanks", " \t\r\n\v\f "},
        TextCase{"PlainNumbers", "1 -2.5 +3\n.5 5. -0\n1e3 2E-2 -4.25e+1\n"},
        TextCase{"RoundingAndRange", "0.1 3.4028235e38 3.4028236e38 1e39 1e-38 1e-45 1e-50 -1e-50\n"},
        TextCase{"ManyDigits", "0.30000000000000000000000000000000001 123456789012345678901234567890\n"},
        TextCase{"SpecialSpellings", "inf -INF nan NaN(123) infinity 0x1p3 0X.8 -0x\n"},
        TextCase{"BrokenExponents", "1e 1e+ 1E- 2ex 3e5x .e1 -.\n"},
        TextCase{"NumbersRunningOn", "1.5.2 1x 2v 3/4 5,6 7;\n"},
        TextCase{"SignsAlone", "- + -x +/ --1 +-2\n"},
        TextCase{"CornerForms", "1 2 3\n1/2/3 4/5/6 7/8/9\n1//2 3//4\n1/2 3/4 5/6\nf 1 2 3\n"},
        TextCase{"CornerBreaks", "1/ 2/3 4// 5 /6 7/x 8//y 9/2/ -1/-2/-3\n"},
        TextCase{"CornerAtEnd", "1/"}, TextCase{"CornerSlashAtEnd", "1//"},
        TextCase{"HugeIndices", "99999999999999999999 -99999999999999999999 123456789012345678 1234567890123456789\n"},
        TextCase{"LeadingZeros", "007 -008/009 0x10\n"},
        TextCase{"NulBytes", std::string("1\0 2 v\0x 3/\0\n", 13)},
        TextCase{"HighBytes", "\xc3\xa9 1\xa0 2\n"},
        TextCase{"LongToken", kLongToken + " 1\n" + std::string(127, 'y') + "\n"},
        TextCase{"LongLine", "# " + kLongToken + "\nv 1 2 3\n"},
        TextCase{"NoFinalNewline", "v 1 2 3"}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// ---- generated texts ----------------------------------------------------------

// Every text of three pieces from a set of numbers, separators, keywords and
// odd bytes: the boundaries between pieces are where reads stop.
TEST(ReadsAsTheLibraryDoesOnGeneratedTexts, EveryThreePieceText) {
  const std::vector<std::string> pieces = {
      "1",  "-2.5", "+3", ".5", "5.", "1e3", "1e", "-",   "inf", "0x1", "1e-50", "99999999999999999999",
      "/",  "//",   " ",  "\n", "\t", "x",   "f",  "e+", std::string(1, '\0'), "."};
  for (const std::string& a : pieces) {
    for (const std::string& b : pieces) {
      for (const std::string& c : pieces) {
        compareEveryRead(a + b + c);
        if (testing::Test::HasFatalFailure()) return;
      }
    }
  }
}

}  // namespace
