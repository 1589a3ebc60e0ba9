// A Dear ImGui context without a back-end or display, for panel tests: a
// fixed display size and frame time, the font atlas built in memory, keys
// mapped for typing, everything ImGui logs captured as text, and its own
// error recovery reporting into a list instead of ending the process.
#pragma once

#include <imgui.h>
#include <imgui_internal.h>

#include <cstdarg>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

class HeadlessImGui {
 public:
  static constexpr int kEnterKey = 13;
  static constexpr int kBackspaceKey = 8;

  HeadlessImGui() {
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = ImVec2(1000.0f, 3000.0f);
    io.DeltaTime = 1.0f / 60.0f;
    io.KeyMap[ImGuiKey_Enter] = kEnterKey;
    io.KeyMap[ImGuiKey_Backspace] = kBackspaceKey;
    // Log output ends on the clipboard when a window's logging finishes.
    io.SetClipboardTextFn = [](void* user, const char* text) { static_cast<HeadlessImGui*>(user)->log_ += text; };
    io.GetClipboardTextFn = [](void*) -> const char* { return ""; };
    io.ClipboardUserData = this;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  }
  ~HeadlessImGui() { ImGui::DestroyContext(context_); }
  HeadlessImGui(const HeadlessImGui&) = delete;
  HeadlessImGui& operator=(const HeadlessImGui&) = delete;

  // One frame around draw. With capture, the text of every window that ends
  // is appended to log(). Errors ImGui recovers from are added to errors().
  void frame(const std::function<void()>& draw, bool capture = false) {
    ImGui::NewFrame();
    if (capture) ImGui::LogToClipboard();
    draw();
    if (capture) ImGui::LogFinish();
    ImGui::ErrorCheckEndFrameRecover(&HeadlessImGui::recordError, this);
    ImGui::Render();
    releaseKeys();
  }

  // Keys and characters reach the next frame.
  void type(const char* text) { ImGui::GetIO().AddInputCharactersUTF8(text); }
  void pressKey(int key) {
    ImGui::GetIO().KeysDown[key] = true;
    pressed_.push_back(key);
  }

  const std::string& log() const { return log_; }
  void clearLog() { log_.clear(); }
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  static void recordError(void* user, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    static_cast<HeadlessImGui*>(user)->errors_.emplace_back(text);
  }

  void releaseKeys() {
    for (int key : pressed_) ImGui::GetIO().KeysDown[key] = false;
    pressed_.clear();
  }

  ImGuiContext* context_ = nullptr;
  std::string log_;
  std::vector<std::string> errors_;
  std::vector<int> pressed_;
};
