// Fuzz target: arbitrary bytes through the groom reader, for a three-vertex
// model. It never crashes; whatever it accepts is in range and saves back to
// the same bytes; whatever it refuses is one line with exit status 2.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "groom/groom.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr uint64_t kPrint = 0x1234'5678'9abc'def0ULL;
  const std::span<const uint8_t> bytes(data, size);
  const GroomReadResult result = parseGroomBytes(bytes, "fuzz.groom", 3, kPrint);
  if (result.groom.has_value() == result.failure.has_value()) std::abort();
  if (result.groom) {
    for (const GroomVertex& v : result.groom->vertices) {
      if (!(v.length >= 0.0f && v.length <= kMaxGroomLength && v.density >= 0.0f && v.density <= 1.0f)) std::abort();
    }
    const std::vector<uint8_t> again = formatGroomBytes(*result.groom, kPrint);
    if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
  } else {
    const Failure& failure = *result.failure;
    if (failure.exitStatus != 2 || failure.messages.size() != 1) std::abort();
    const std::string& line = failure.messages[0].text;
    if (line.rfind("fuzz.groom: ", 0) != 0 || line.back() != '\n' || line.find('\n') != line.size() - 1) std::abort();
  }
  return 0;
}
