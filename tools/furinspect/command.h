// furinspect's sub-commands register themselves here, one file each.
#pragma once

#include <string>
#include <vector>

using InspectCommand = int (*)(const std::vector<std::string>& args);

// Registers "furinspect NAME ..."; usage is the argument synopsis.
bool registerInspectCommand(const char* name, const char* usage, InspectCommand run);

// Prints "usage: furinspect NAME SYNOPSIS" for a registered command; returns
// the exit status of a usage error (2).
int printCommandUsage(const char* name);
