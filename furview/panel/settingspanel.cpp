// The settings panel window: the status lines and the file buttons on top,
// the fur values, the materials; an edit is taken only when the result is
// valid. Every note wraps at the window's edge.
#include "furview/panel/settingspanel.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "furview/panel/imguitext.h"
#include "furview/panel/settingswidgets.h"
#include "furview/settingslimits.h"

namespace {

const ImVec4 kProblemColour{1.0f, 0.45f, 0.35f, 1.0f};

void drawStatus(const PanelContext& context) {
  const std::string rate = panelRateText(context.frameRate);
  ImGui::TextUnformatted(rate.c_str());
  if (context.showRegrowProgress) {
    char overlay[32];
    std::snprintf(overlay, sizeof overlay, "Growing strands %d%%", static_cast<int>(context.regrowProgress * 100.0f + 0.5f));
    ImGui::ProgressBar(context.regrowProgress, ImVec2(-1.0f, 0.0f), overlay);
  }
}

void drawMaterials(const PanelContext& context, PanelResult& result) {
  if (!ImGui::CollapsingHeader("Materials", ImGuiTreeNodeFlags_DefaultOpen)) return;
  if (context.materials.empty()) {
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextDisabled("The model names no materials: all of it grows fur.");
    ImGui::PopTextWrapPos();
  }
  for (size_t i = 0; i < context.materials.size(); ++i) {
    const MaterialRow& row = context.materials[i];
    ImGui::PushID(static_cast<int>(i));
    bool furred = row.furred;
    // The name is shown as text, never parsed as a label.
    if (ImGui::Checkbox("###fur", &furred)) result.materialToggles.push_back(MaterialToggle{i, furred});
    ImGui::SameLine();
    ImGui::TextUnformatted(row.name.data(), row.name.data() + row.name.size());
    ImGui::PopID();
  }
}

// One button on a row of its own: the model framed again.
void drawView(PanelResult& result) {
  if (ImGui::Button("Frame model###view.frame")) result.frameRequested = true;
  ImGui::SameLine();
  ImGui::TextDisabled("(key F; the wheel zooms)");
}

void drawFile(PanelState& state, const PanelContext& context, PanelResult& result) {
  if (!ImGui::CollapsingHeader("Settings file", ImGuiTreeNodeFlags_DefaultOpen)) return;
  inputString("File###file.path", state.settingsPath);
  ImGui::BeginDisabled(state.settingsPath.empty());
  if (ImGui::Button("Save###file.save")) result.saveRequested = true;
  ImGui::SameLine();
  if (ImGui::Button("Load###file.load")) result.loadRequested = true;
  ImGui::EndDisabled();
  if (!context.fileMessage.empty()) {
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(context.fileMessage.data(), context.fileMessage.data() + context.fileMessage.size());
    ImGui::PopTextWrapPos();
  }
}

// The Record button starts a recording into the typed file and turns into
// Stop while it runs, above the clip's length so far. While a recording
// runs its field shows the file being written (the command line's too).
void drawRecord(PanelState& state, const PanelContext& context, PanelResult& result) {
  if (!ImGui::CollapsingHeader("Record", ImGuiTreeNodeFlags_DefaultOpen)) return;
  if (context.recording) {
    std::string writing(context.recordingPath);
    ImGui::BeginDisabled();
    inputString("File###record.path", writing, ImGuiInputTextFlags_ReadOnly);
    ImGui::EndDisabled();
  } else {
    inputString("File###record.path", state.recordPath);
  }
  const bool usable = context.recording ? context.recordingStoppable : !state.recordPath.empty();
  ImGui::BeginDisabled(!usable);
  if (ImGui::Button(context.recording ? "Stop###record.toggle" : "Record###record.toggle") && usable) {
    result.recordToggled = true;
  }
  ImGui::EndDisabled();
  if (context.recording) {
    ImGui::SameLine();
    ImGui::Text("%.1f s, %lld frames", context.recordedSeconds, static_cast<long long>(context.recordedFrames));
  }
  if (!context.recordMessage.empty()) {
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(context.recordMessage.data(), context.recordMessage.data() + context.recordMessage.size());
    ImGui::PopTextWrapPos();
  }
}

// The clip of an animated model: which, whether it plays, how fast, where.
void drawAnimation(const PanelContext& context, PanelResult& result) {
  if (context.animation == nullptr) return;
  if (!ImGui::CollapsingHeader("Animation", ImGuiTreeNodeFlags_DefaultOpen)) return;
  const AnimationPanelView& view = *context.animation;
  AnimationControls controls = view.controls;
  const std::string empty;
  const std::string& shown = controls.clip < view.clipLabels.size() ? view.clipLabels[controls.clip] : empty;
  if (ImGui::BeginCombo("Clip###animation.clip", shown.c_str())) {
    for (size_t i = 0; i < view.clipLabels.size(); ++i) {
      ImGui::PushID(static_cast<int>(i));
      if (ImGui::Selectable(view.clipLabels[i].c_str(), i == controls.clip)) controls.clip = i;
      ImGui::PopID();
    }
    ImGui::EndCombo();
  }
  if (ImGui::Button(controls.playing ? "Pause###animation.play" : "Play###animation.play")) {
    controls.playing = !controls.playing;
  }
  ImGui::SameLine();
  ImGui::Checkbox("Loop###animation.loop", &controls.loop);
  ImGui::SliderFloat("Speed###animation.speed", &controls.speed, -static_cast<float>(kMaxClipSpeed),
                     static_cast<float>(kMaxClipSpeed), "%.2f");
  if (ImGui::SliderFloat("Time (s)###animation.time", &controls.clipSeconds, 0.0f,
                         std::max(view.durationSeconds, 0.0f), "%.2f")) {
    controls.seeked = true;
  }
  if (!(controls == view.controls)) result.animation = controls;
}

// Takes candidate into edited when it is valid, and says what that asks for.
void takeEdit(PanelState& state, FurPreset& edited, FurPreset candidate, PanelResult& result) {
  if (candidate == edited) return;
  keepWithinLimits(candidate, edited);
  if (auto problem = validateSettings(candidate)) {
    state.refused = problem->key + ": " + problem->problem;
    return;
  }
  state.refused.clear();
  result.change = classifySettingsChange(edited, candidate);
  edited = std::move(candidate);
}

}  // namespace

PanelResult drawSettingsPanel(PanelState& state, FurPreset& edited, const PanelContext& context) {
  PanelResult result;
  const ScreenRect& first = kPanelFirstRect;
  ImGui::SetNextWindowPos(ImVec2(static_cast<float>(first.x), static_cast<float>(first.y)), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(static_cast<float>(first.width), static_cast<float>(first.height)),
                           ImGuiCond_FirstUseEver);
  const bool open = ImGui::Begin(kSettingsPanelTitle);
  // Known between Begin and End, collapsed or not.
  result.placement.shown = true;
  result.placement.collapsed = ImGui::IsWindowCollapsed();
  const ImVec2 position = ImGui::GetWindowPos();
  const ImVec2 size = ImGui::GetWindowSize();
  result.placement.rect = ScreenRect{position.x, position.y, size.x, size.y};
  if (open) {
    // Room for the labels to the right of the widgets.
    ImGui::PushItemWidth(-ImGui::GetFontSize() * 9.0f);
    drawStatus(context);
    drawView(result);
    // The recording's button and the file buttons, with what they did,
    // stay at the top, in sight.
    drawRecord(state, context, result);
    drawFile(state, context, result);
    drawAnimation(context, result);
    FurPreset candidate = edited;
    drawSettingsWidgets(state, candidate, context);
    takeEdit(state, edited, std::move(candidate), result);
    if (!state.refused.empty()) {
      ImGui::PushTextWrapPos(0.0f);
      ImGui::TextColored(kProblemColour, "Not taken: %s", state.refused.c_str());
      ImGui::PopTextWrapPos();
    }
    drawMaterials(context, result);
    // Last: its own Save and Load stay below the settings file's.
    result.groom = drawGroomSection(state.groom, context.groom);
    ImGui::PopItemWidth();
  }
  ImGui::End();
  return result;
}
