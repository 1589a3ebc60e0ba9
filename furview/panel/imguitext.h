// A Dear ImGui text field that edits a std::string in place, growing it as
// the text grows (the package's core library has no string overload).
#pragma once

#include <imgui.h>

#include <string>

bool inputString(const char* label, std::string& text, ImGuiInputTextFlags flags = 0);
