// Where a key stands in a settings file's text, for messages about a value
// the file gave that turns out unusable later (a skin file that cannot be
// read). Pure.
#pragma once

#include <cstdint>
#include <string_view>

// The line of section.name's value in text (a [section] table, a dotted key
// or an inline table), or 0 when the text does not give the key or does not
// parse.
int64_t settingsKeyLine(std::string_view text, std::string_view section, std::string_view name);
