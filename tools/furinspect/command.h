// furinspect's sub-commands register themselves here, one file each.
#pragma once

#include <string>
#include <vector>

using InspectCommand = int (*)(const std::vector<std::string>& args);

// Registers "furinspect NAME ..."; usage is the argument synopsis.
bool registerInspectCommand(const char* name, const char* usage, InspectCommand run);
