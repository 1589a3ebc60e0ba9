// One widget per setting: sliders bounded by the keys' limits (the bends by
// the squares of their heights), switches, option buttons and the skin file
// field. Each widget's ID is its key, so labels can change freely.
#include "furview/panel/settingswidgets.h"

#include <imgui.h>

#include <array>
#include <optional>
#include <string>

#include "furview/panel/imguitext.h"
#include "furview/settingslimits.h"
#include "settings/fields.h"

namespace {

const ImVec4 kProblemColour{1.0f, 0.45f, 0.35f, 1.0f};

std::string labelOf(const char* text, const SettingsField& field) { return std::string(text) + "###" + fieldKey(field); }

const SettingsField& fieldOf(const char* section, const char* name) {
  const SettingsField* field = findField(section, name);
  IM_ASSERT(field != nullptr);
  return *field;
}

// Widgets greyed out between BeginDisabled and EndDisabled. Activation by
// navigation still reaches them in some ImGui versions: while disabled they
// edit a copy that is dropped.
template <typename Draw>
void disabledBlock(bool disabled, FurPreset& s, Draw draw) {
  FurPreset dropped = s;
  ImGui::BeginDisabled(disabled);
  draw(disabled ? dropped : s);
  ImGui::EndDisabled();
}

// Wide ranges are easier to set on a logarithmic scale.
ImGuiSliderFlags sliderFlags(double min, double max) {
  ImGuiSliderFlags flags = ImGuiSliderFlags_AlwaysClamp;
  if (max / (min > 0.0 ? min : 1.0) > 200.0) flags |= ImGuiSliderFlags_Logarithmic;
  return flags;
}

// An integer setting; largest lowers the key's own maximum (for the bends).
void integerSlider(const char* text, const char* section, const char* name, FurPreset& s, int largest = INT32_MAX) {
  const SettingsField& field = fieldOf(section, name);
  const int min = static_cast<int>(field.min);
  const int max = std::max(min, std::min(static_cast<int>(field.max), largest));
  int value = field.integer(s);
  if (ImGui::SliderInt(labelOf(text, field).c_str(), &value, min, max, "%d", sliderFlags(min, max))) {
    field.integer(s) = value;
  }
}

// A decimal setting; low replaces a minimum the value must stay above.
void decimalSlider(const char* text, const char* section, const char* name, FurPreset& s, const char* format,
                   float low) {
  const SettingsField& field = fieldOf(section, name);
  const float min = field.minExclusive ? low : static_cast<float>(field.min);
  const float max = static_cast<float>(field.max);
  ImGuiSliderFlags flags = ImGuiSliderFlags_AlwaysClamp;
  if (field.minExclusive) flags |= ImGuiSliderFlags_Logarithmic;
  float value = field.decimal(s);
  if (ImGui::SliderFloat(labelOf(text, field).c_str(), &value, min, max, format, flags)) field.decimal(s) = value;
}

void booleanBox(const char* text, const char* section, const char* name, FurPreset& s) {
  const SettingsField& field = fieldOf(section, name);
  bool value = field.boolean(s);
  if (ImGui::Checkbox(labelOf(text, field).c_str(), &value)) field.boolean(s) = value;
}

// One option button of a choice; disabled options can be shown but not taken.
void choiceButton(const char* text, const char* section, const char* name, const char* option, FurPreset& s) {
  const SettingsField& field = fieldOf(section, name);
  for (const ChoiceName& choice : field.choices) {
    if (std::string_view(choice.name) != option) continue;
    const std::string label = std::string(text) + "###" + fieldKey(field) + "." + option;
    if (ImGui::RadioButton(label.c_str(), field.getChoice(s) == choice.value)) field.setChoice(s, choice.value);
    return;
  }
  IM_ASSERT(false && "no such option");
}

// The shells' detail: every face, automatic, or a budget of triangles on a
// slider of its own. A budget taken anew starts from kStartingShellBudget.
constexpr int kStartingShellBudget = 50000;

void shellDetailChoice(FurPreset& s) {
  const SettingsField& field = fieldOf("surface", "detail");
  int32_t& value = field.integer(s);
  ImGui::TextUnformatted("Shell detail");
  if (ImGui::RadioButton("Full###surface.detail.full", value == kShellDetailFull)) value = kShellDetailFull;
  ImGui::SameLine();
  if (ImGui::RadioButton("Automatic###surface.detail.automatic", value == kShellDetailAutomatic)) {
    value = kShellDetailAutomatic;
  }
  ImGui::SameLine();
  if (ImGui::RadioButton("Budget###surface.detail.budget", value > 0) && value <= 0) value = kStartingShellBudget;
  if (value > 0) integerSlider("Shell triangles", "surface", "detail", s);
}

void drawShells(FurPreset& s) {
  if (!ImGui::CollapsingHeader("Shells", ImGuiTreeNodeFlags_DefaultOpen)) return;
  integerSlider("Shells", "shells", "count", s);
  decimalSlider("Spacing", "shells", "spacing", s, "%.5f", 0.0001f);
  integerSlider("Texture size", "shells", "texture_size", s);
  decimalSlider("Height exponent", "shells", "height_exponent", s, "%.3f", 0.01f);
}

void drawStrands(FurPreset& s) {
  if (!ImGui::CollapsingHeader("Strands", ImGuiTreeNodeFlags_DefaultOpen)) return;
  integerSlider("Density (1 in)", "strands", "density", s);
  integerSlider("Bend", "strands", "bend", s, largestBend(s.growth.shellCount));
  integerSlider("Length variation", "strands", "length_variation", s);
}

void drawUndercoat(FurPreset& s) {
  if (!ImGui::CollapsingHeader("Undercoat", ImGuiTreeNodeFlags_DefaultOpen)) return;
  booleanBox("Undercoat", "undercoat", "enabled", s);
  disabledBlock(!s.growth.withUndercoat, s, [](FurPreset& u) {
    integerSlider("Height (layers)", "undercoat", "height", u);
    integerSlider("Density (1 in)", "undercoat", "density", u);
    integerSlider("Bend", "undercoat", "bend", u, largestBend(u.growth.undercoatHeight));
    integerSlider("Length variation", "undercoat", "length_variation", u);
  });
}

void drawSkin(PanelState& state, FurPreset& s, const PanelContext& context) {
  if (!ImGui::CollapsingHeader("Skin", ImGuiTreeNodeFlags_DefaultOpen)) return;
  booleanBox("Textured skin", "skin", "textured", s);
  const SettingsField& field = fieldOf("skin", "texture");
  const std::string label = labelOf("Skin file", field);
  // The draft follows the setting except while it is being typed in.
  if (!state.skinPathTyping) state.skinPathDraft = field.text(s);
  inputString(label.c_str(), state.skinPathDraft);
  state.skinPathTyping = ImGui::IsItemActive();
  if (ImGui::IsItemDeactivatedAfterEdit()) field.text(s) = state.skinPathDraft;
  if (!context.skinMessage.empty()) {
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextColored(kProblemColour, "%.*s", static_cast<int>(context.skinMessage.size()), context.skinMessage.data());
    ImGui::PopTextWrapPos();
  }
}

void drawSurface(FurPreset& s, const PanelContext& context) {
  if (!ImGui::CollapsingHeader("Surface", ImGuiTreeNodeFlags_DefaultOpen)) return;
  ImGui::TextUnformatted("Mesh");
  choiceButton("Shared vertices", "surface", "mesh", "shared", s);
  ImGui::SameLine();
  choiceButton("Three per triangle", "surface", "mesh", "separate", s);
  booleanBox("Fins", "surface", "fins", s);
  shellDetailChoice(s);
  booleanBox("Shells by screen size", "surface", "shells_by_screen_size", s);
  ImGui::TextUnformatted("Shading");
  choiceButton("Fur", "surface", "shaders", "fur", s);
  ImGui::SameLine();
  choiceButton("Grass", "surface", "shaders", "grass", s);
  if (!context.shaderMessage.empty()) {
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextColored(kProblemColour, "%.*s", static_cast<int>(context.shaderMessage.size()),
                       context.shaderMessage.data());
    ImGui::PopTextWrapPos();
  }
}

void drawDynamics(FurPreset& s, const PanelContext& context) {
  if (!ImGui::CollapsingHeader("Hair dynamics", ImGuiTreeNodeFlags_DefaultOpen)) return;
  ImGui::TextUnformatted("Hair tips driven by");
  choiceButton("Per-vertex hair step", "dynamics", "driver", "hair_step", s);
  const bool solverBlocked = !context.solverUnavailable.empty();
  if (solverBlocked) {
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextDisabled("%.*s", static_cast<int>(context.solverUnavailable.size()), context.solverUnavailable.data());
    ImGui::PopTextWrapPos();
  }
  disabledBlock(solverBlocked, s,
                [](FurPreset& d) { choiceButton("Mass-spring solver", "dynamics", "driver", "spring_solver", d); });
  booleanBox("Gravity", "dynamics", "gravity", s);
  decimalSlider("Gravity strength", "dynamics", "gravity_strength", s, "%.2f", 0.0f);
  decimalSlider("Spring", "dynamics", "spring", s, "%.2f", 0.0f);
  decimalSlider("Damping", "dynamics", "damping", s, "%.3f", 0.0f);
}

void drawView(FurPreset& s) {
  if (!ImGui::CollapsingHeader("View", ImGuiTreeNodeFlags_DefaultOpen)) return;
  booleanBox("Fur", "view", "fur", s);
  booleanBox("Normals", "view", "normals", s);
  booleanBox("Hair directions", "view", "hair_directions", s);
  booleanBox("Wireframe", "view", "wireframe", s);
}

constexpr std::array<const char*, 4> kPresetNames = {"furdog", "furdog2", "furgrass", "fursp"};

// A program's preset with furview's own drawing choices of s (the shell
// detail, shells by screen size): they say how much is drawn, not what
// the fur is, so a preset neither shows as "custom" for them nor resets
// them (a big model stays at its automatic detail).
std::optional<FurPreset> presetKeepingDrawing(const char* name, const FurPreset& s) {
  std::optional<FurPreset> preset = settingsForPreset(name);
  if (preset) {
    preset->surface.shellDetail = s.surface.shellDetail;
    preset->surface.shellsByScreenSize = s.surface.shellsByScreenSize;
  }
  return preset;
}

// Replaces every value by a program's preset. The box shows the preset the
// values are, or "custom" once they differ from every one.
void drawPresetChoice(FurPreset& s) {
  const char* shown = "custom";
  for (const char* name : kPresetNames) {
    if (presetKeepingDrawing(name, s) == s) {
      shown = name;
      break;
    }
  }
  if (!ImGui::BeginCombo("Preset###preset", shown)) return;
  for (const char* name : kPresetNames) {
    if (ImGui::Selectable(name)) {
      if (auto preset = presetKeepingDrawing(name, s)) s = *preset;
    }
  }
  ImGui::EndCombo();
}

}  // namespace

void drawSettingsWidgets(PanelState& state, FurPreset& s, const PanelContext& context) {
  drawPresetChoice(s);
  drawShells(s);
  drawStrands(s);
  drawUndercoat(s);
  drawSkin(state, s, context);
  drawSurface(s, context);
  drawDynamics(s, context);
  drawView(s);
}
