// Refusing presets whose numbers would take growth or the fin cut outside the
// volume block or into a division by zero.
#include "shells/shelllimits.h"

#include <cstdint>
#include <string>

namespace {

// Wraps one error-stream message, prefixed with "fur preset: " and ending in a newline, into a
// failure paired with 1.
Failure refuse(const std::string& what) {
  return Failure{{Message{Stream::err, "fur preset: " + what + "\n"}}, 1};
}

// Any value of 1 or more passes; 0 and negatives are refused with the field's name and value in
// the text.
std::optional<Failure> checkPositive(const char* field, int32_t value) {
  if (value >= 1) return std::nullopt;
  return refuse(std::string(field) + " is " + std::to_string(value) + ", it must be at least 1");
}

// The strand's lean divides by height^2 / bend; that quotient must not be 0.
std::optional<Failure> checkBend(const char* bendField, int32_t bend, const char* heightField, int64_t height) {
  // The bend's own positive check runs first, so the division below never divides by zero.
  if (auto failure = checkPositive(bendField, bend)) return failure;
  // Integer division in 64 bits: height 4 with bend 16 gives 1 and passes, bend 17 gives 0 and is
  // refused; a height of 0 always fails here.
  if (height * height / bend >= 1) return std::nullopt;
  return refuse(std::string(bendField) + " " + std::to_string(bend) + " is larger than the square of " +
                heightField + " " + std::to_string(height));
}

}  // namespace

// Both ranges bound indexes into the fixed volume and texture arrays.
std::optional<Failure> checkShellSetLimits(const ShellSet& set) {
  if (set.growth.shellCount < 1 || set.growth.shellCount > kMaxShells) {
    return refuse("shellCount " + std::to_string(set.growth.shellCount) + " is outside 1 to " +
                  std::to_string(kMaxShells));
  }
  if (set.growth.textureSize < 1 || set.growth.textureSize > kMaxTextureSize) {
    return refuse("textureSize " + std::to_string(set.growth.textureSize) + " is outside 1 to " +
                  std::to_string(kMaxTextureSize));
  }
  return std::nullopt;
}

std::optional<Failure> checkShellGrowth(const ShellSet& set, bool withUndercoat) {
  if (auto failure = checkShellSetLimits(set)) return failure;
  const StrandGrowth& p = set.growth;
  if (auto f = checkPositive("strandDensity", p.strandDensity)) return f;
  if (auto f = checkPositive("strandLengthVariation", p.strandLengthVariation)) return f;
  // The main coat's bend is measured against shellCount as its height.
  if (auto f = checkBend("strandBend", p.strandBend, "shellCount", set.growth.shellCount)) return f;
  // Without an undercoat its fields are never checked.
  if (!withUndercoat) return std::nullopt;
  if (auto f = checkPositive("undercoatDensity", p.undercoatDensity)) return f;
  if (auto f = checkPositive("undercoatLengthVariation", p.undercoatLengthVariation)) return f;
  return checkBend("undercoatBend", p.undercoatBend, "undercoatHeight", p.undercoatHeight);
}
