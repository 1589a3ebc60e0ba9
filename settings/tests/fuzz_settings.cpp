// Fuzz target: arbitrary bytes through the settings reader. It never
// crashes; whatever it accepts passes validation and survives save and load
// unchanged; whatever it refuses is one line with exit status 2.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "settings/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const SettingsReadResult result = parseSettingsText(text, "fuzz.toml");
  if (result.settings.has_value() == result.failure.has_value()) std::abort();
  if (result.settings) {
    if (validateSettings(*result.settings)) std::abort();
    const std::string saved = formatSettings(*result.settings, result.materialFur, result.animation, result.groomFile);
    const SettingsReadResult again = parseSettingsText(saved, "saved.toml");
    if (!again.settings || !(*again.settings == *result.settings)) std::abort();
    if (again.materialFur != result.materialFur) std::abort();
    if (again.groomFile != result.groomFile) std::abort();
  } else {
    const Failure& failure = *result.failure;
    if (failure.exitStatus != 2 || failure.messages.size() != 1) std::abort();
    const std::string& line = failure.messages[0].text;
    if (line.rfind("fuzz.toml:", 0) != 0 || line.empty() || line.back() != '\n') std::abort();
    if (line.find('\n') != line.size() - 1) std::abort();
  }
  return 0;
}
