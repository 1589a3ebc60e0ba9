// The settings panel drawn headless: every setting shown with its value for
// each preset, no error ImGui has to recover from, the solver option greyed
// out with its reason, and edits made through ImGui's own activation and
// typed input reported as the work they ask for (or refused); an animated
// model's clip widgets asking for their change.
#include "furview/panel/settingspanel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "headless_imgui.h"
#include "settings/fields.h"

namespace {

// Formats one value with a printf format into a 64-byte buffer, the way the panel prints it:
// number("%.2f", 9.5) gives "9.50". snprintf truncates longer output rather than overrunning.
std::string number(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// A checkbox as the headless log writes it: box(true, "Fins") gives "[x] Fins".
std::string box(bool on, const char* label) { return std::string(on ? "[x] " : "[ ] ") + label; }
// A slider or text field as the log writes it: its value inside braces, then its label.
std::string slider(const std::string& value, const char* label) { return "{ " + value + " } " + label; }
std::string integer(int32_t value, const char* label) { return slider(std::to_string(value), label); }

// The line of the panel's text that shows each setting, by key.
const std::map<std::string, std::function<std::string(const FurPreset&)>> kLines = {
    {"shells.count", [](const FurPreset& s) { return integer(s.growth.shellCount, "Shells"); }},
    {"shells.spacing", [](const FurPreset& s) { return slider(number("%.5f", s.surface.shellSpacing), "Spacing"); }},
    {"shells.texture_size", [](const FurPreset& s) { return integer(s.growth.textureSize, "Texture size"); }},
    {"shells.height_exponent",
     [](const FurPreset& s) { return slider(number("%.3f", s.surface.shellHeightExponent), "Height exponent"); }},
    {"strands.density", [](const FurPreset& s) { return integer(s.growth.strandDensity, "Density (1 in)"); }},
    {"strands.bend", [](const FurPreset& s) { return integer(s.growth.strandBend, "Bend"); }},
    {"strands.length_variation",
     [](const FurPreset& s) { return integer(s.growth.strandLengthVariation, "Length variation"); }},
    {"undercoat.enabled", [](const FurPreset& s) { return box(s.growth.withUndercoat, "Undercoat"); }},
    {"undercoat.height", [](const FurPreset& s) { return integer(s.growth.undercoatHeight, "Height (layers)"); }},
    {"undercoat.density", [](const FurPreset& s) { return integer(s.growth.undercoatDensity, "Density (1 in)"); }},
    {"undercoat.bend", [](const FurPreset& s) { return integer(s.growth.undercoatBend, "Bend"); }},
    {"undercoat.length_variation",
     [](const FurPreset& s) { return integer(s.growth.undercoatLengthVariation, "Length variation"); }},
    {"skin.textured", [](const FurPreset& s) { return box(s.surface.useSkinTexture, "Textured skin"); }},
    {"skin.texture", [](const FurPreset& s) { return slider(s.surface.skinTexturePath, "Skin file"); }},
    {"surface.mesh",
     [](const FurPreset& s) {
       // The two mesh options as one line of radio buttons; exactly one is marked.
       const bool shared = s.surface.meshBuild == MeshBuild::sharedVertices;
       return std::string(shared ? "(x)" : "( )") + " Shared vertices " + (shared ? "( )" : "(x)") +
              " Three per triangle";
     }},
    {"surface.fins", [](const FurPreset& s) { return box(s.surface.useFins, "Fins"); }},
    {"surface.detail",
     [](const FurPreset& s) {
       // Full and Automatic are marked by their constants; Budget is marked for any positive
       // shellDetail, whatever its value.
       const int32_t d = s.surface.shellDetail;
       return std::string(d == kShellDetailFull ? "(x)" : "( )") + " Full " +
              (d == kShellDetailAutomatic ? "(x)" : "( )") + " Automatic " + (d > 0 ? "(x)" : "( )") + " Budget";
     }},
    {"surface.shells_by_screen_size",
     [](const FurPreset& s) { return box(s.surface.shellsByScreenSize, "Shells by screen size"); }},
    {"surface.shaders",
     [](const FurPreset& s) {
       // The two shader options; exactly one is marked.
       const bool fur = s.surface.shaders == ShaderPair::fur;
       return std::string(fur ? "(x)" : "( )") + " Fur " + (fur ? "( )" : "(x)") + " Grass";
     }},
    {"dynamics.driver",
     [](const FurPreset& s) {
       // Only the per-vertex option is matched here; the solver option's line is checked
       // separately because it can be greyed out with a reason.
       return std::string(s.dynamics.hairDriver == HairDriver::hairStep ? "(x)" : "( )") + " Per-vertex hair step";
     }},
    {"dynamics.gravity", [](const FurPreset& s) { return box(s.dynamics.gravityOn, "Gravity"); }},
    {"dynamics.gravity_strength",
     [](const FurPreset& s) { return slider(number("%.2f", s.dynamics.gravityStrength), "Gravity strength"); }},
    {"dynamics.spring", [](const FurPreset& s) { return slider(number("%.2f", s.dynamics.hairSpring), "Spring"); }},
    {"dynamics.damping", [](const FurPreset& s) { return slider(number("%.3f", s.dynamics.hairDamping), "Damping"); }},
    {"view.fur", [](const FurPreset& s) { return box(s.display.renderFur, "Fur"); }},
    {"view.normals", [](const FurPreset& s) { return box(s.display.showNormals, "Normals"); }},
    {"view.hair_directions", [](const FurPreset& s) { return box(s.display.showHairDirections, "Hair directions"); }},
    {"view.wireframe", [](const FurPreset& s) { return box(s.display.showWireframe, "Wireframe"); }},
};

// Splits on newlines. A last line without a newline is still kept, and empty text gives no lines.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Matches whole lines exactly, so a label with any other text beside it does not count.
bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Passed in as context.solverUnavailable; the panel shows it word for word on the line above the
// solver option.
constexpr const char* kSolverReason = "The mesh has 30000 vertices; the solver takes at most 24000.";

// The panel in a headless ImGui, with its settings, state and context, and
// the results of every frame.
struct PanelUnderTest {
  HeadlessImGui ui;
  // The panel edits these settings in place; tests read them after each edit.
  FurPreset settings;
  // Kept across frames, as the panel's own memory: typed paths and the last refused edit.
  PanelState state;
  PanelContext context;
  // Three rows, index 0 to 2; Body and Claws are furred and Eyes is not.
  std::vector<MaterialRow> materials{{"Body", true}, {"Eyes", false}, {"Claws", true}};
  std::vector<PanelResult> results;

  // tall: a window tall enough that no widget is clipped away; else the
  // size the panel opens with, where what lies below it is not drawn.
  explicit PanelUnderTest(const char* preset, bool tall = true) : settings(*settingsForPreset(preset)) {
    context.materials = materials;
    // 50 frames a second shows as "Frame time 20.0 ms (50 frames/s)", since 1000 / 50 = 20.
    context.frameRate = FrameRateShown{50.0, false};
    // The first frame creates the panel window, so SetWindowSize can find it by its title.
    frame();
    if (tall) ImGui::SetWindowSize(kSettingsPanelTitle, ImVec2(900.0f, 2900.0f));
    // A second frame lays the panel out at its final size, then results are cleared so each test
    // sees only the frames it drives.
    frame();
    results.clear();
  }

  // Draws the panel once per frame and keeps its result. after runs in the same frame once the
  // panel is drawn, which is where ActivateItem and window changes are requested. capture turns on
  // logging of the drawn text.
  void frame(const std::function<void()>& after = {}, bool capture = false) {
    ui.frame(
        [&] {
          results.push_back(drawSettingsPanel(state, settings, context));
          if (after) after();
        },
        capture);
  }

  // Clears the log first, so the lines come from this one captured frame; its result is still
  // appended to results.
  std::vector<std::string> text() {
    ui.clearLog();
    frame({}, true);
    return linesOf(ui.log());
  }

  // The ID of a widget in the panel window (inside a frame), under the
  // material index when one is given.
  static ImGuiID idOf(const std::string& name, int material = -1) {
    ImGui::Begin(kSettingsPanelTitle);
    if (material >= 0) ImGui::PushID(material);
    const ImGuiID id = ImGui::GetID(name.c_str());
    if (material >= 0) ImGui::PopID();
    ImGui::End();
    return id;
  }

  // Presses a button, box or option the way keyboard navigation does.
  void activate(const std::string& name, int material = -1) {
    // The activation is requested after the panel is drawn. Two further frames let ImGui carry it
    // out and the panel draw with, and report, the result.
    frame([&] { ImGui::ActivateItem(idOf(name, material)); });
    frame();
    frame();
  }

  // Opens a slider's or field's text input, replaces its text and presses Enter.
  void typeInto(const std::string& name, const char* text) {
    // The flag is set in the same frame as the ActivateItem request, so it applies to that
    // activation.
    frame([&] {
      ImGui::ActivateItem(idOf(name));
      // Text input, as Ctrl+click gives. ImGui's public API has no way to
      // reach a widget by its ID from outside the code that draws it: no
      // rectangle to Ctrl+click, and keyboard navigation opens a slider's text
      // field only from a navigation cursor that ActivateItem does not show
      // (tried: Enter, Tab and Shift+Tab). So the test, and only the test,
      // sets the activation's flag on the context.
      GImGui->NavNextActivateFlags |= ImGuiActivateFlags_PreferInput;
    });
    // This frame opens the text field; the typed characters are queued afterwards, so they reach
    // the open field.
    frame();
    ui.type(text);
    frame();
    // Enter commits the text; the two frames after it let the panel see the new value and report
    // the work.
    ui.pressKey(HeadlessImGui::kEnterKey);
    frame();
    frame();
  }

  // Every piece of work reported since the constructor.
  SettingsChange reported() const {
    SettingsChange all;
    for (const PanelResult& r : results) {
      const SettingsChange& c = r.change;
      all.immediate |= c.immediate;
      all.regrowShells |= c.regrowShells;
      all.rebuildHeights |= c.rebuildHeights;
      all.reloadSkin |= c.reloadSkin;
      all.recompileShaders |= c.recompileShaders;
      all.rebuildFins |= c.rebuildFins;
      all.rebuildMesh |= c.rebuildMesh;
      all.switchHairDriver |= c.switchHairDriver;
    }
    return all;
  }
};

// ---- every setting, each preset ---------------------------------------------

class PanelShows : public ::testing::TestWithParam<const char*> {};

// The ASSERT stops at the first key with no entry in kLines, so a key added to settingsFields must
// be given its line there.
TEST_P(PanelShows, EverySettingWithItsValueAndNothingToRecover) {
  PanelUnderTest panel(GetParam());
  const std::vector<std::string> lines = panel.text();
  for (const SettingsField& field : settingsFields()) {
    const auto line = kLines.find(fieldKey(field));
    ASSERT_NE(line, kLines.end()) << "no line expected for " << fieldKey(field);
    EXPECT_TRUE(hasLine(lines, line->second(panel.settings))) << line->second(panel.settings);
  }
  // The solver option is shown and unselected for each preset.
  EXPECT_TRUE(hasLine(lines, "( ) Mass-spring solver"));
  EXPECT_TRUE(hasLine(lines, "Frame time 20.0 ms (50 frames/s)"));
  EXPECT_TRUE(hasLine(lines, "[x] Body"));
  EXPECT_TRUE(hasLine(lines, "[ ] Eyes"));
  EXPECT_TRUE(hasLine(lines, "[ Save ] [ Load ]"));
  // errors() lists what ImGui had to recover from; any entry there fails the test.
  EXPECT_EQ(panel.ui.errors(), std::vector<std::string>{});
  // Drawing alone changes nothing.
  EXPECT_EQ(panel.settings, *settingsForPreset(GetParam()));
  // Covers only the frame drawn by text(), since the constructor cleared its own results.
  for (const PanelResult& r : panel.results) {
    EXPECT_FALSE(r.change.any());
    EXPECT_TRUE(r.materialToggles.empty());
    EXPECT_FALSE(r.saveRequested || r.loadRequested);
  }
}

INSTANTIATE_TEST_SUITE_P(Presets, PanelShows, ::testing::Values("furdog", "furdog2", "furgrass", "fursp"));

// Progress shows only when showRegrowProgress is set; 0.4 is shown as 40%.
TEST(PanelShows, ProgressAndMessagesOnlyWhenGiven) {
  PanelUnderTest panel("furdog");
  std::vector<std::string> lines = panel.text();
  EXPECT_FALSE(hasLine(lines, "Growing strands 40%"));
  panel.context.showRegrowProgress = true;
  panel.context.regrowProgress = 0.4f;
  panel.context.fileMessage = "settings.toml:3: shells.count: 300 is outside 1 to 128";
  panel.context.skinMessage = "skin.png: cannot be opened";
  lines = panel.text();
  EXPECT_TRUE(hasLine(lines, "Growing strands 40%"));
  EXPECT_TRUE(hasLine(lines, "settings.toml:3: shells.count: 300 is outside 1 to 128"));
  EXPECT_TRUE(hasLine(lines, "skin.png: cannot be opened"));
  EXPECT_EQ(panel.ui.errors(), std::vector<std::string>{});
}

// ---- the solver option ------------------------------------------------------

TEST(PanelSolver, GreyedOutWithItsReasonAboveIt) {
  PanelUnderTest panel("furdog");
  panel.context.solverUnavailable = kSolverReason;
  const std::vector<std::string> lines = panel.text();
  // The reason must be the line just above the option, so both iterator checks guard the
  // dereference below.
  const auto reason = std::find(lines.begin(), lines.end(), kSolverReason);
  ASSERT_NE(reason, lines.end());
  ASSERT_NE(reason + 1, lines.end());
  EXPECT_EQ(*(reason + 1), "( ) Mass-spring solver");

  // Activating a greyed-out option leaves the driver as it was and reports no work.
  panel.activate("###dynamics.driver.spring_solver");
  EXPECT_EQ(panel.settings.dynamics.hairDriver, HairDriver::hairStep);
  EXPECT_FALSE(panel.reported().any());
  EXPECT_EQ(panel.ui.errors(), std::vector<std::string>{});
}

// With no reason given, the option is live; choosing it reports only a driver switch.
TEST(PanelSolver, ChosenWhenTheMeshAllowsIt) {
  PanelUnderTest panel("furdog");
  EXPECT_FALSE(hasLine(panel.text(), kSolverReason));
  panel.activate("###dynamics.driver.spring_solver");
  EXPECT_EQ(panel.settings.dynamics.hairDriver, HairDriver::springSolver);
  SettingsChange expected;
  expected.switchHairDriver = true;
  EXPECT_EQ(panel.reported(), expected);
}

// ---- edits ------------------------------------------------------------------

struct EditCase {
  const char* name;
  void (*edit)(PanelUnderTest&);
  void (*check)(const FurPreset&);
  // A function rather than a value, so each case builds its expected record when the test runs.
  SettingsChange (*work)();
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

SettingsChange immediate() {
  SettingsChange c;
  c.immediate = true;
  return c;
}
SettingsChange regrow() {
  SettingsChange c;
  c.regrowShells = true;
  return c;
}
// The work a shell count change asks for, as in the classify test: regrow and heights.
SettingsChange regrowAndHeights() {
  SettingsChange c = regrow();
  c.rebuildHeights = true;
  return c;
}

class PanelEdit : public ::testing::TestWithParam<EditCase> {};

// Beyond the case's own check, every edit must leave valid settings, nothing refused and no ImGui
// errors.
TEST_P(PanelEdit, ChangesTheSettingAndReportsItsWork) {
  PanelUnderTest panel("furdog");
  GetParam().edit(panel);
  GetParam().check(panel.settings);
  EXPECT_EQ(panel.reported(), GetParam().work());
  EXPECT_TRUE(panel.state.refused.empty()) << panel.state.refused;
  EXPECT_FALSE(validateSettings(panel.settings).has_value());
  EXPECT_EQ(panel.ui.errors(), std::vector<std::string>{});
}

// These rows agree with the classify test where both cover a change. A separate mesh asks for a
// regrow too, and a skin file named while untextured asks for nothing. Values past a limit are
// kept within it rather than refused: 500 shells become kMaxShells, and a bend of 5000 comes down
// to 900, the square of the shell count, following the rule the limits test shows.
INSTANTIATE_TEST_SUITE_P(
    Widgets, PanelEdit,
    ::testing::Values(
        EditCase{"fur_off", [](PanelUnderTest& p) { p.activate("###view.fur"); },
                 [](const FurPreset& s) { EXPECT_FALSE(s.display.renderFur); }, immediate},
        EditCase{"wireframe_on", [](PanelUnderTest& p) { p.activate("###view.wireframe"); },
                 [](const FurPreset& s) { EXPECT_TRUE(s.display.showWireframe); }, immediate},
        EditCase{"gravity_on", [](PanelUnderTest& p) { p.activate("###dynamics.gravity"); },
                 [](const FurPreset& s) { EXPECT_TRUE(s.dynamics.gravityOn); }, immediate},
        EditCase{"undercoat_off", [](PanelUnderTest& p) { p.activate("###undercoat.enabled"); },
                 [](const FurPreset& s) { EXPECT_FALSE(s.growth.withUndercoat); }, regrow},
        EditCase{"fins_on", [](PanelUnderTest& p) { p.activate("###surface.fins"); },
                 [](const FurPreset& s) { EXPECT_TRUE(s.surface.useFins); },
                 [] {
                   SettingsChange c;
                   c.rebuildFins = true;
                   return c;
                 }},
        EditCase{"separate_vertices", [](PanelUnderTest& p) { p.activate("###surface.mesh.separate"); },
                 [](const FurPreset& s) { EXPECT_EQ(s.surface.meshBuild, MeshBuild::verticesPerTriangle); },
                 [] {
                   // A mesh build change always brings a regrow with it.
                   SettingsChange c = regrow();
                   c.rebuildMesh = true;
                   return c;
                 }},
        EditCase{"automatic_detail", [](PanelUnderTest& p) { p.activate("###surface.detail.automatic"); },
                 [](const FurPreset& s) { EXPECT_EQ(s.surface.shellDetail, kShellDetailAutomatic); }, immediate},
        EditCase{"budget_detail", [](PanelUnderTest& p) { p.activate("###surface.detail.budget"); },
                 [](const FurPreset& s) { EXPECT_EQ(s.surface.shellDetail, 50000); }, immediate},
        EditCase{"grass_shaders", [](PanelUnderTest& p) { p.activate("###surface.shaders.grass"); },
                 [](const FurPreset& s) { EXPECT_EQ(s.surface.shaders, ShaderPair::grass); },
                 [] {
                   SettingsChange c;
                   c.recompileShaders = true;
                   return c;
                 }},
        EditCase{"shell_count_typed", [](PanelUnderTest& p) { p.typeInto("###shells.count", "20"); },
                 [](const FurPreset& s) { EXPECT_EQ(s.growth.shellCount, 20); }, regrowAndHeights},
        EditCase{"shell_count_past_its_limit", [](PanelUnderTest& p) { p.typeInto("###shells.count", "500"); },
                 [](const FurPreset& s) { EXPECT_EQ(s.growth.shellCount, kMaxShells); }, regrowAndHeights},
        EditCase{"shell_count_under_the_bend", [](PanelUnderTest& p) { p.typeInto("###shells.count", "3"); },
                 [](const FurPreset& s) {
                   EXPECT_EQ(s.growth.shellCount, 3);
                   EXPECT_EQ(s.growth.strandBend, 9);  // furdog's 15 is above 3^2
                 },
                 regrowAndHeights},
        EditCase{"bend_past_the_square", [](PanelUnderTest& p) { p.typeInto("###strands.bend", "5000"); },
                 [](const FurPreset& s) { EXPECT_EQ(s.growth.strandBend, 900); }, regrow},
        EditCase{"undercoat_density_typed", [](PanelUnderTest& p) { p.typeInto("###undercoat.density", "8"); },
                 [](const FurPreset& s) { EXPECT_EQ(s.growth.undercoatDensity, 8); }, regrow},
        EditCase{"exponent_typed", [](PanelUnderTest& p) { p.typeInto("###shells.height_exponent", "2"); },
                 [](const FurPreset& s) { EXPECT_EQ(s.surface.shellHeightExponent, 2.0f); },
                 [] {
                   // Only the height table is rebuilt; the strands stay as they are.
                   SettingsChange c;
                   c.rebuildHeights = true;
                   return c;
                 }},
        EditCase{"damping_typed", [](PanelUnderTest& p) { p.typeInto("###dynamics.damping", "0.5"); },
                 [](const FurPreset& s) { EXPECT_EQ(s.dynamics.hairDamping, 0.5f); }, immediate},
        EditCase{"spacing_below_its_minimum", [](PanelUnderTest& p) { p.typeInto("###shells.spacing", "-1"); },
                 [](const FurPreset& s) { EXPECT_GT(s.surface.shellSpacing, 0.0f); }, immediate},
        EditCase{"skin_file_while_untextured", [](PanelUnderTest& p) { p.typeInto("###skin.texture", "skin.png"); },
                 [](const FurPreset& s) { EXPECT_EQ(s.surface.skinTexturePath, "skin.png"); },
                 [] { return SettingsChange{}; }},
        EditCase{"skin_on", [](PanelUnderTest& p) { p.activate("###skin.textured"); },
                 [](const FurPreset& s) { EXPECT_TRUE(s.surface.useSkinTexture); },
                 [] {
                   SettingsChange c;
                   c.reloadSkin = true;
                   return c;
                 }},
        EditCase{"preset_chosen",
                 [](PanelUnderTest& p) {
                   // Opens the preset combo. Its list is drawn in ImGui's popup window
                   // "##Combo_00", where the furgrass item is activated by its label's ID.
                   p.activate("###preset");
                   p.frame([] {
                     ImGui::Begin("##Combo_00");
                     ImGui::ActivateItem(ImGui::GetID("furgrass"));
                     ImGui::End();
                   });
                   // Two frames for the choice to land and be reported. No fins work is expected
                   // because furdog's fins are off; fins_on above turns them on.
                   p.frame();
                   p.frame();
                 },
                 [](const FurPreset& s) { EXPECT_EQ(s, *settingsForPreset("furgrass")); },
                 [] {
                   SettingsChange c;
                   c.immediate = c.regrowShells = c.rebuildHeights = c.reloadSkin = c.recompileShaders = true;
                   return c;
                 }}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return info.param.name; });

TEST(PanelEdit, InvalidEditIsRefusedAndShown) {
  PanelUnderTest panel("furdog");
  // With no file named, turning textured skin on would break validation.
  panel.settings.surface.skinTexturePath.clear();
  const FurPreset before = panel.settings;
  // The edit is refused whole: settings are unchanged, no work is reported, and the reason is kept
  // in state.refused and shown with "Not taken: ".
  panel.activate("###skin.textured");  // textured, but no file named
  EXPECT_EQ(panel.settings, before);
  EXPECT_FALSE(panel.reported().any());
  EXPECT_EQ(panel.state.refused, "skin.texture: must name a file when skin.textured is true");
  EXPECT_TRUE(hasLine(panel.text(), "Not taken: skin.texture: must name a file when skin.textured is true"));
}

TEST(PanelEdit, UndercoatValuesAreGreyedOutWhileItIsOff) {
  PanelUnderTest panel("fursp");
  // fursp with the undercoat switched off; its values are greyed out, so typing into one changes
  // nothing.
  panel.settings.growth.withUndercoat = false;
  const FurPreset before = panel.settings;
  panel.typeInto("###undercoat.density", "8");
  EXPECT_EQ(panel.settings, before);
}

// ---- materials and files ----------------------------------------------------

TEST(PanelMaterials, ToggleIsReportedForItsRow) {
  PanelUnderTest panel("furdog");
  // Index 1 is Eyes, unfurred; the toggle reports that row with furred true, its new state.
  panel.activate("###fur", 1);
  std::vector<MaterialToggle> toggles;
  // Toggles may come from any frame of the activation, so all are gathered before counting.
  for (const PanelResult& r : panel.results) toggles.insert(toggles.end(), r.materialToggles.begin(), r.materialToggles.end());
  ASSERT_EQ(toggles.size(), 1u);
  EXPECT_EQ(toggles[0].index, 1u);
  EXPECT_TRUE(toggles[0].furred);
  EXPECT_FALSE(panel.reported().any());
}

TEST(PanelFile, SaveAndLoadAreRequestsForTheTypedPath) {
  PanelUnderTest panel("furdog");
  // The typed path is kept in the panel state; save and load are only requested, with no settings
  // change.
  panel.typeInto("###file.path", "mine.toml");
  EXPECT_EQ(panel.state.settingsPath, "mine.toml");
  int saves = 0, loads = 0;
  panel.activate("###file.save");
  // Each bool adds 0 or 1, so the sums count the frames that asked.
  for (const PanelResult& r : panel.results) saves += r.saveRequested, loads += r.loadRequested;
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(loads, 0);
  panel.results.clear();
  panel.activate("###file.load");
  saves = loads = 0;
  for (const PanelResult& r : panel.results) saves += r.saveRequested, loads += r.loadRequested;
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(loads, 1);
  EXPECT_FALSE(panel.reported().any());
}

TEST(PanelRecord, RecordIsARequestForTheTypedFileAndStopShowsWhileRecording) {
  PanelUnderTest panel("furdog");
  // The recording path starts as furview.mp4 before anything is typed.
  EXPECT_EQ(panel.state.recordPath, "furview.mp4");
  panel.typeInto("###record.path", "swing.gif");
  EXPECT_EQ(panel.state.recordPath, "swing.gif");
  panel.activate("###record.toggle");
  int toggles = 0;
  for (const PanelResult& r : panel.results) toggles += r.recordToggled;
  EXPECT_EQ(toggles, 1);
  EXPECT_FALSE(panel.reported().any());

  // While recording, the button reads Stop and shows seconds and frames so far, and the Record
  // button is gone.
  panel.context.recording = true;
  panel.context.recordedSeconds = 2.5;
  panel.context.recordedFrames = 75;
  const std::vector<std::string> lines = panel.text();
  EXPECT_TRUE(hasLine(lines, "[ Stop ] 2.5 s, 75 frames"));
  EXPECT_FALSE(hasLine(lines, "[ Record ]"));
}

TEST(PanelRecord, TheFieldShowsTheFileBeingWritten) {
  PanelUnderTest panel("furdog");
  EXPECT_TRUE(hasLine(panel.text(), "{ furview.mp4 } File"));
  panel.context.recording = true;
  // While recording, the field shows the file being written; the typed name is kept in state for
  // the next recording.
  panel.context.recordingPath = "clips/turn.webm";
  const std::vector<std::string> lines = panel.text();
  EXPECT_TRUE(hasLine(lines, "{ clips/turn.webm } File"));
  EXPECT_FALSE(hasLine(lines, "{ furview.mp4 } File"));
  EXPECT_EQ(panel.state.recordPath, "furview.mp4") << "the typed name stays for the next recording";
}

TEST(PanelRecord, ACommandLineRecordingCannotBeStoppedFromThePanel) {
  PanelUnderTest panel("furdog");
  panel.context.recording = true;
  // A recording that cannot be stopped from the panel ignores its button: no frame reports a
  // toggle.
  panel.context.recordingStoppable = false;
  panel.results.clear();
  panel.activate("###record.toggle");
  for (const PanelResult& r : panel.results) EXPECT_FALSE(r.recordToggled);
}

TEST(PanelRecord, TheOutcomeShowsUnderTheButton) {
  PanelUnderTest panel("furdog");
  // The outcome must be the line right under the Record button.
  panel.context.recordMessage = "Recorded 90 frames to swing.mp4";
  const std::vector<std::string> lines = panel.text();
  const auto button = std::find(lines.begin(), lines.end(), "[ Record ]");
  ASSERT_NE(button, lines.end());
  ASSERT_NE(button + 1, lines.end());
  EXPECT_EQ(*(button + 1), "Recorded 90 frames to swing.mp4");
}

// ---- an animated model's clip ----------------------------------------------------

// A model with two clips, standing 0.25 s into the first, playing in a loop.
struct AnimatedPanel : PanelUnderTest {
  // The labels are clip names with their lengths, as the panel would list them.
  std::vector<std::string> labels{"walk (1.00 s)", "run (0.50 s)"};
  AnimationPanelView view;

  AnimatedPanel() : PanelUnderTest("furdog") {
    view.clipLabels = labels;
    view.durationSeconds = 1.0f;
    view.controls.clipSeconds = 0.25f;
    // context.animation points at this object's own view member, so an AnimatedPanel must stay
    // where it was built.
    context.animation = &view;
    // One frame draws with the animation section, then results are cleared so only the test's
    // edits are seen.
    frame();
    results.clear();
  }

  // The controls the panel last asked for; empty when it asked for none.
  std::optional<AnimationControls> asked() const {
    // Keeps the latest request, so later frames override earlier ones; it stays empty if no frame
    // asked.
    std::optional<AnimationControls> last;
    for (const PanelResult& r : results) {
      if (r.animation) last = r.animation;
    }
    return last;
  }
};

struct AnimationEdit {
  const char* name;
  void (*edit)(AnimatedPanel& panel);
  void (*change)(AnimationControls& controls);  // what the edit asks of the view's controls
};

// Each row pairs a widget edit with the one change it should ask of the controls. Typing a time
// sets clipSeconds and also marks it as a seek.
const AnimationEdit kAnimationEdits[] = {
    {"play_button_pauses", [](AnimatedPanel& p) { p.activate("###animation.play"); },
     [](AnimationControls& c) { c.playing = false; }},
    {"loop_box_turns_looping_off", [](AnimatedPanel& p) { p.activate("###animation.loop"); },
     [](AnimationControls& c) { c.loop = false; }},
    {"speed_typed", [](AnimatedPanel& p) { p.typeInto("###animation.speed", "2.5"); },
     [](AnimationControls& c) { c.speed = 2.5f; }},
    {"backwards_speed_typed", [](AnimatedPanel& p) { p.typeInto("###animation.speed", "-3"); },
     [](AnimationControls& c) { c.speed = -3.0f; }},
    {"time_typed_seeks", [](AnimatedPanel& p) { p.typeInto("###animation.time", "0.75"); },
     [](AnimationControls& c) {
       c.clipSeconds = 0.75f;
       c.seeked = true;
     }},
};

class PanelAnimation : public ::testing::TestWithParam<AnimationEdit> {};

TEST_P(PanelAnimation, WidgetAsksForItsChangeAndLeavesTheSettings) {
  AnimatedPanel panel;
  const FurPreset before = panel.settings;
  GetParam().edit(panel);
  // The expected request is the view's current controls with the edit's change applied, so every
  // untouched field must come back as it was.
  AnimationControls want = panel.view.controls;
  GetParam().change(want);
  const std::optional<AnimationControls> asked = panel.asked();
  ASSERT_TRUE(asked.has_value()) << "the panel asked for no change";
  EXPECT_EQ(asked->clip, want.clip);
  EXPECT_EQ(asked->playing, want.playing);
  EXPECT_EQ(asked->loop, want.loop);
  // Speeds and times are compared with EXPECT_FLOAT_EQ, which allows a few units in the last
  // place, since typed text passes through float parsing.
  EXPECT_FLOAT_EQ(asked->speed, want.speed);
  EXPECT_FLOAT_EQ(asked->clipSeconds, want.clipSeconds);
  EXPECT_EQ(asked->seeked, want.seeked);
  // Animation widgets leave the fur settings untouched.
  EXPECT_EQ(panel.settings, before);
  EXPECT_EQ(panel.ui.errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Widgets, PanelAnimation, ::testing::ValuesIn(kAnimationEdits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PanelAnimation, OnlyAnAnimatedModelHasTheSection) {
  PanelUnderTest still("furdog");
  AnimatedPanel animated;
  // Any line containing "Animation" counts as the section being shown.
  const auto hasSection = [](const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      if (line.find("Animation") != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_FALSE(hasSection(still.text()));
  EXPECT_TRUE(hasSection(animated.text()));
  EXPECT_FALSE(animated.asked().has_value()) << "drawing alone asks for nothing";
}

// ---- the view ------------------------------------------------------------------

TEST(PanelView, FrameModelIsARequestAndNoSettingsChange) {
  PanelUnderTest panel("furdog");
  // Framing the model is reported once as a request, with no file request and no settings change.
  panel.activate("###view.frame");
  int frames = 0, saves = 0, loads = 0;
  for (const PanelResult& r : panel.results) frames += r.frameRequested, saves += r.saveRequested, loads += r.loadRequested;
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(saves + loads, 0);
  EXPECT_FALSE(panel.reported().any());
}

TEST(PanelView, SaysWhereItsWindowStandsOpenAndCollapsed) {
  // Not tall, so the window keeps the position and size it opens with.
  PanelUnderTest panel("furdog", false);
  panel.frame();
  const PanelPlacement open = panel.results.back().placement;
  EXPECT_TRUE(open.shown);
  EXPECT_FALSE(open.collapsed);
  // Where the window opens, and the size it opens with.
  EXPECT_FLOAT_EQ(open.rect.x, 10.0f);
  EXPECT_FLOAT_EQ(open.rect.y, 10.0f);
  EXPECT_FLOAT_EQ(open.rect.width, 360.0f);
  EXPECT_FLOAT_EQ(open.rect.height, 640.0f);

  // Collapsed in one frame, then drawn again, so the reported placement reflects the collapse.
  panel.frame([] { ImGui::SetWindowCollapsed(kSettingsPanelTitle, true); });
  panel.frame();
  const PanelPlacement folded = panel.results.back().placement;
  EXPECT_TRUE(folded.shown);
  EXPECT_TRUE(folded.collapsed);
  EXPECT_FLOAT_EQ(folded.rect.x, 10.0f);
  EXPECT_LT(folded.rect.height, 60.0) << "only the title bar stands";

  // Expanded and resized in one frame; the next frame reports the new 500 by 300 size.
  panel.frame([] {
    ImGui::SetWindowCollapsed(kSettingsPanelTitle, false);
    ImGui::SetWindowSize(kSettingsPanelTitle, ImVec2(500.0f, 300.0f));
  });
  panel.frame();
  const PanelPlacement resized = panel.results.back().placement;
  EXPECT_FALSE(resized.collapsed);
  EXPECT_FLOAT_EQ(resized.rect.width, 500.0f);
  EXPECT_FLOAT_EQ(resized.rect.height, 300.0f);
}

TEST(PanelFile, TheOutcomeShowsUnderTheButtonsInTheOpeningWindow) {
  // Not tall: the buttons and their message must show even at the size the window opens with.
  PanelUnderTest panel("furdog", false);
  panel.context.fileMessage = "Saved to furview.toml";
  const std::vector<std::string> lines = panel.text();
  const auto buttons = std::find(lines.begin(), lines.end(), "[ Save ] [ Load ]");
  ASSERT_NE(buttons, lines.end());
  ASSERT_NE(buttons + 1, lines.end());
  EXPECT_EQ(*(buttons + 1), "Saved to furview.toml") << "right under the buttons";
  // The buttons sit at the top of the panel, above every setting.
  const auto shells = std::find(lines.begin(), lines.end(), "### Shells ###");
  ASSERT_NE(shells, lines.end());
  EXPECT_LT(buttons, shells) << "the file section comes before the settings";
}

// ---- the preset box -----------------------------------------------------------

struct PresetBoxCase {
  const char* name;
  const char* preset;
  // May be empty; a nullptr in the table converts to an empty std::function, checked before the
  // call.
  std::function<void(FurPreset&)> change;
  const char* shown;
};

class PresetBox : public ::testing::TestWithParam<PresetBoxCase> {};

TEST_P(PresetBox, ShowsThePresetTheValuesAre) {
  PanelUnderTest panel(GetParam().preset);
  // The change is made before text(), so the captured frame draws with it.
  if (GetParam().change) GetParam().change(panel.settings);
  const std::vector<std::string> lines = panel.text();
  EXPECT_TRUE(hasLine(lines, "{ " + std::string(GetParam().shown) + " } Preset")) << panel.ui.log();
}

// The box names a preset while the values match it, and shows "custom" once a value differs.
// Changes to how much is drawn (detail and shells by screen size) do not count, but a view switch
// such as wireframe does.
const PresetBoxCase kPresetBoxes[] = {
    {"Furdog", "furdog", nullptr, "furdog"},
    {"Furdog2", "furdog2", nullptr, "furdog2"},
    {"Furgrass", "furgrass", nullptr, "furgrass"},
    {"Fursp", "fursp", nullptr, "fursp"},
    {"ShellsChanged", "furdog", [](FurPreset& s) { s.growth.shellCount += 1; }, "custom"},
    {"ViewChanged", "furgrass", [](FurPreset& s) { s.display.showWireframe = !s.display.showWireframe; }, "custom"},
    // How much is drawn is furview's choice, not the fur's.
    {"AutomaticDetail", "furdog", [](FurPreset& s) { s.surface.shellDetail = kShellDetailAutomatic; }, "furdog"},
    {"DetailBudget", "fursp", [](FurPreset& s) { s.surface.shellDetail = 20000; }, "fursp"},
    {"ShellsByScreenSize", "furdog2", [](FurPreset& s) { s.surface.shellsByScreenSize = true; }, "furdog2"},
};

INSTANTIATE_TEST_SUITE_P(Values, PresetBox, ::testing::ValuesIn(kPresetBoxes),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- long notes wrap ------------------------------------------------------------

struct NoteCase {
  const char* name;
  std::function<void(PanelUnderTest&, const std::string&)> show;
};

class LongNote : public ::testing::TestWithParam<NoteCase> {};

TEST_P(LongNote, WrapsInsideTheWindow) {
  PanelUnderTest panel("furdog", false);
  std::string note;
  // Thirty words from "word0" to "word29", one long line with spaces to wrap at.
  for (int i = 0; i < 30; ++i) note += "word" + std::to_string(i) + " ";
  GetParam().show(panel, note);
  // Two frames: ImGui reports a window's content size from the layout it last drew, so the second
  // frame measures the note drawn in the first.
  panel.frame();
  panel.frame();
  const ImGuiWindow* window = ImGui::FindWindowByName(kSettingsPanelTitle);
  ASSERT_NE(window, nullptr);
  // Content wider than the window would mean the note ran past it unwrapped.
  EXPECT_LE(window->ContentSize.x, window->Size.x) << "the note runs past the window's right edge";
  EXPECT_EQ(panel.ui.errors(), std::vector<std::string>{});
}

// Each place the panel shows a free text note, filled from context or from the panel's own state.
const NoteCase kNotes[] = {
    {"FileMessage", [](PanelUnderTest& p, const std::string& n) { p.context.fileMessage = n; }},
    {"SkinMessage", [](PanelUnderTest& p, const std::string& n) { p.context.skinMessage = n; }},
    {"ShaderMessage", [](PanelUnderTest& p, const std::string& n) { p.context.shaderMessage = n; }},
    {"SolverReason", [](PanelUnderTest& p, const std::string& n) { p.context.solverUnavailable = n; }},
    {"RefusedEdit", [](PanelUnderTest& p, const std::string& n) { p.state.refused = n; }},
};

INSTANTIATE_TEST_SUITE_P(Notes, LongNote, ::testing::ValuesIn(kNotes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
