// The panel's Groom section.
#include "furview/panel/groompanel.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>

#include "furview/panel/imguitext.h"

namespace {

// The label shows the tool name as it stands. Only the part after "###" is lowercased, and ImGui
// uses that part as the ID. For example, "Smooth" gives "Smooth###groom.tool.smooth".
std::string toolId(GroomTool tool) {
  std::string id = std::string(groomToolName(tool)) + "###groom.tool." + groomToolName(tool);
  // find always succeeds because the line above put "###" in the string. dot is the index just
  // past it.
  const size_t dot = id.find("###") + 3;
  // The characters go through unsigned char so std::tolower stays defined for bytes above 127.
  std::transform(id.begin() + static_cast<std::ptrdiff_t>(dot), id.end(), id.begin() + static_cast<std::ptrdiff_t>(dot),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return id;
}

}  // namespace

GroomPanelResult drawGroomSection(GroomPanelState& state, const GroomPanelContext& context) {
  GroomPanelResult result;
  // A collapsed header draws nothing and returns a result with every flag false.
  if (!ImGui::CollapsingHeader("Groom", ImGuiTreeNodeFlags_DefaultOpen)) return result;
  if (ImGui::Checkbox("Groom mode###groom.mode", &state.active)) result.modeChanged = true;
  ImGui::SameLine();
  ImGui::TextDisabled("(the left mouse paints)");
  // Four radio buttons go on each row. Every tool whose index is not a multiple of 4 joins the
  // previous one's line.
  for (int t = 0; t < static_cast<int>(GroomTool::count); ++t) {
    const auto tool = static_cast<GroomTool>(t);
    if (t % 4 != 0) ImGui::SameLine();
    // A tool change is written straight into state and sets no flag in the result.
    if (ImGui::RadioButton(toolId(tool).c_str(), state.tool == tool)) state.tool = tool;
  }
  // AlwaysClamp also keeps a value typed with Ctrl+click inside kMinBrushShare..kMaxBrushShare.
  ImGui::SliderFloat("Radius###groom.radius", &state.radiusShare, kMinBrushShare, kMaxBrushShare, "%.2f",
                     ImGuiSliderFlags_AlwaysClamp);
  ImGui::SliderFloat("Strength###groom.strength", &state.strength, 0.0f, 1.0f, "%.2f", ImGuiSliderFlags_AlwaysClamp);
  // The combo's item index is cast straight to MirrorAxis, so the order of the items must match
  // the enum's values.
  int mirror = static_cast<int>(state.mirror);
  if (ImGui::Combo("Mirror###groom.mirror", &mirror, "off\0across x\0across y\0across z\0")) {
    state.mirror = static_cast<MirrorAxis>(mirror);
  }
  // A disabled button never returns true, so undo and redo are reported only when context allows
  // them.
  ImGui::BeginDisabled(!context.canUndo);
  if (ImGui::Button("Undo###groom.undo")) result.undo = true;
  ImGui::EndDisabled();
  ImGui::SameLine();
  ImGui::BeginDisabled(!context.canRedo);
  if (ImGui::Button("Redo###groom.redo")) result.redo = true;
  ImGui::EndDisabled();
  ImGui::SameLine();
  if (ImGui::Button("Clear###groom.clear")) result.clear = true;
  ImGui::SameLine();
  ImGui::TextDisabled("(Ctrl+Z, Ctrl+Y)");
  inputString("Groom file###groom.path", state.path);
  // Save and Load stay disabled while the groom file field is empty.
  ImGui::BeginDisabled(state.path.empty());
  if (ImGui::Button("Save###groom.save")) result.save = true;
  ImGui::SameLine();
  if (ImGui::Button("Load###groom.load")) result.load = true;
  ImGui::EndDisabled();
  inputString("Mask image###groom.mask", state.maskPath);
  ImGui::BeginDisabled(state.maskPath.empty());
  if (ImGui::Button("As lengths###groom.mask.length")) result.lengthMask = true;
  ImGui::SameLine();
  if (ImGui::Button("As densities###groom.mask.density")) result.densityMask = true;
  ImGui::EndDisabled();
  if (!context.message.empty()) {
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(context.message.data(), context.message.data() + context.message.size());
    ImGui::PopTextWrapPos();
  }
  return result;
}
