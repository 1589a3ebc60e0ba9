// Text fields on std::string through ImGui's resize callback.
#include "furview/panel/imguitext.h"

namespace {

int resizeString(ImGuiInputTextCallbackData* data) {
  if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
    auto* text = static_cast<std::string*>(data->UserData);
    text->resize(static_cast<size_t>(data->BufTextLen));
    data->Buf = text->data();
  }
  return 0;
}

}  // namespace

bool inputString(const char* label, std::string& text, ImGuiInputTextFlags flags) {
  // ImGui writes the terminator itself: the buffer is the string's size + 1.
  return ImGui::InputText(label, text.data(), text.size() + 1, flags | ImGuiInputTextFlags_CallbackResize,
                          resizeString, &text);
}
