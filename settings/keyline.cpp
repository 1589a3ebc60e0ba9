// Finding a key's line: the text is parsed as the reader parses it (made
// ASCII first, the parser's assertions neither checked nor assumed).
#include "settings/keyline.h"

#include <string>
#include <variant>

#include "settings/asciitoml.h"

#define TOML_HEADER_ONLY 1
#define TOML_ENABLE_FORMATTERS 0
#pragma push_macro("NDEBUG")
#undef NDEBUG
#define TOML_ASSERT(expr) static_assert(true)
#include <toml++/toml.h>
#pragma pop_macro("NDEBUG")

int64_t settingsKeyLine(std::string_view text, std::string_view section, std::string_view name) {
  const auto ascii = asciiToml(text);
  const std::string* clean = std::get_if<std::string>(&ascii);
  if (clean == nullptr) return 0;
  try {
    const toml::table document = toml::parse(*clean);
    const toml::table* table = document.get_as<toml::table>(section);
    const toml::node* value = table == nullptr ? nullptr : table->get(name);
    return value == nullptr ? 0 : static_cast<int64_t>(value->source().begin.line);
  } catch (const toml::parse_error&) {
    return 0;
  }
}
