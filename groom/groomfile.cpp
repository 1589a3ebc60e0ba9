// The groom file: a small versioned binary bound to one model by its vertex
// count and fingerprint, read whole or refused whole.
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "groom/groom.h"

namespace {

constexpr char kMagic[8] = {'F', 'U', 'R', 'G', 'R', 'O', 'O', 'M'};
// Header: the magic at bytes 0 to 7, the version as uint32 at 8, the vertex count as uint32 at 12
// and the fingerprint as uint64 at 16, 24 bytes in all.
constexpr size_t kHeaderBytes = 8 + 4 + 4 + 8;
// Each vertex is four floats in this order: length, density, combU, combV.
constexpr size_t kVertexBytes = 4 * 4;

// Values are copied in and out as raw memory, so the file is little-endian only because the build
// demands a little-endian machine.
static_assert(std::endian::native == std::endian::little, "the groom file is written as the machine holds it");

GroomReadResult refused(const std::string& name, const std::string& problem) {
  GroomReadResult result;
  result.failure = Failure{{Message{Stream::err, name + ": " + problem + "\n"}}, kGroomExitStatus};
  return result;
}

// memcpy rather than a cast pointer read works at any alignment; the caller must already know that
// sizeof(T) bytes exist at at.
template <typename T>
T readAt(std::span<const uint8_t> bytes, size_t at) {
  T value;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

template <typename T>
void append(std::vector<uint8_t>& bytes, T value) {
  const auto* raw = reinterpret_cast<const uint8_t*>(&value);
  bytes.insert(bytes.end(), raw, raw + sizeof value);
}

std::string number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

// The first value outside its limits, as the message says it, or "".
std::string vertexProblem(const GroomVertex& v) {
  // Each test is negated so that a NaN fails it as well as an out-of-range number.
  if (!(v.length >= 0.0f && v.length <= kMaxGroomLength)) return "length " + number(v.length) + " is outside 0 to 3";
  if (!(v.density >= 0.0f && v.density <= 1.0f)) return "density " + number(v.density) + " is outside 0 to 1";
  // The comb may exceed 1 by 0.0001 so that strengths rounding just over 1 still load.
  if (!std::isfinite(v.combU) || !std::isfinite(v.combV) || std::hypot(v.combU, v.combV) > 1.0001f) {
    return "comb strength is outside 0 to 1";
  }
  return "";
}

}  // namespace

// Checks run in a fixed order and the first failure is returned: magic, header size, version,
// count, fingerprint, exact size, then each vertex. An eight-byte file holding only the magic
// therefore reads "truncated header".
GroomReadResult parseGroomBytes(std::span<const uint8_t> bytes, const std::string& name, size_t vertexCount,
                                uint64_t fingerprint) {
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    return refused(name, "not a groom file");
  }
  if (bytes.size() < kHeaderBytes) return refused(name, "truncated header");
  const auto version = readAt<uint32_t>(bytes, 8);
  if (version != kGroomFileVersion) {
    return refused(name, "version " + std::to_string(version) + " is not supported (only " +
                             std::to_string(kGroomFileVersion) + ")");
  }
  const auto count = readAt<uint32_t>(bytes, 12);
  if (count != vertexCount) {
    return refused(name, "made for a model of " + std::to_string(count) + " vertices, this one has " +
                             std::to_string(vertexCount));
  }
  if (readAt<uint64_t>(bytes, 16) != fingerprint) return refused(name, "made for another model");
  // Widening before the multiply keeps a large count from overflowing 32 bits; a count of 3
  // expects 24 + 48 = 72 bytes.
  const size_t expected = kHeaderBytes + static_cast<size_t>(count) * kVertexBytes;
  if (bytes.size() < expected) {
    return refused(name, "truncated: " + std::to_string(bytes.size()) + " bytes, " + std::to_string(expected) +
                             " expected");
  }
  // Trailing bytes are refused too, so the size must match exactly.
  if (bytes.size() > expected) {
    return refused(name, std::to_string(bytes.size() - expected) + " bytes after the last vertex");
  }
  Groom groom;
  groom.vertices.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const size_t at = kHeaderBytes + i * kVertexBytes;
    GroomVertex& v = groom.vertices[i];
    v.length = readAt<float>(bytes, at);
    v.density = readAt<float>(bytes, at + 4);
    v.combU = readAt<float>(bytes, at + 8);
    v.combV = readAt<float>(bytes, at + 12);
    const std::string problem = vertexProblem(v);
    // One bad vertex refuses the whole file, naming its index; no partial groom is returned.
    if (!problem.empty()) return refused(name, "vertex " + std::to_string(i) + ": " + problem);
  }
  GroomReadResult result;
  result.groom = std::move(groom);
  return result;
}

GroomReadResult readGroomFile(const std::string& path, size_t vertexCount, uint64_t fingerprint) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return refused(path, "cannot be read");
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Reading to the end sets eof and fail, which are expected; only bad() marks a real read error.
  if (in.bad()) return refused(path, "cannot be read");
  return parseGroomBytes(bytes, path, vertexCount, fingerprint);
}

// Values are written as they stand, without the reader's limit checks, and the vertex count is
// narrowed to 32 bits.
std::vector<uint8_t> formatGroomBytes(const Groom& groom, uint64_t fingerprint) {
  std::vector<uint8_t> bytes(std::begin(kMagic), std::end(kMagic));
  bytes.reserve(kHeaderBytes + groom.vertices.size() * kVertexBytes);
  append(bytes, kGroomFileVersion);
  append(bytes, static_cast<uint32_t>(groom.vertices.size()));
  append(bytes, fingerprint);
  for (const GroomVertex& v : groom.vertices) {
    append(bytes, v.length);
    append(bytes, v.density);
    append(bytes, v.combU);
    append(bytes, v.combV);
  }
  return bytes;
}

std::optional<Failure> writeGroomFile(const std::string& path, const Groom& groom, uint64_t fingerprint) {
  const std::vector<uint8_t> bytes = formatGroomBytes(groom, fingerprint);
  // Through stdio, so that a refusal keeps the system's reason.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  // errno is captured right after each failing call, before a later call can overwrite it.
  int error = file == nullptr ? errno : 0;
  if (file != nullptr) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fflush(file) != 0) error = errno;
    // A close error is kept only when nothing failed earlier, so the first cause is the one
    // reported.
    if (std::fclose(file) != 0 && error == 0) error = errno;
  }
  if (error != 0) {
    return Failure{{Message{Stream::err, path + ": cannot be written (" + std::strerror(error) + ")\n"}},
                   kGroomExitStatus};
  }
  return std::nullopt;
}
