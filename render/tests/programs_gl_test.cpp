// initCgPrograms on a real GL context: the success path with the project's
// shaders and every way it stops early (no programmable profile, a missing
// vertex file, a fragment file that does not compile, a static object's own
// vertex program), each checked for its result, its one notice and the
// handles it leaves (all or none). Runs in the runtime folder, which holds
// shader/.
#include <gtest/gtest.h>

#include <epoxy/gl.h>
#include <epoxy/glx.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "presets/presets.h"
#include "render/furobject.h"
#include "testsupport/gl_context.h"
#include "testsupport/temp_folder.h"

namespace {

// ErrorNotice is a plain function pointer, so the capture lives here.
struct NoticeLog {
  int calls = 0;
  std::string caption;
  std::string text;
};
NoticeLog notices;

void captureNotice(const char* caption, const char* text) {
  ++notices.calls;
  notices.caption = caption;
  notices.text = text;
}

// The compiler names the undeclared identifier in its log; the name occurs
// nowhere else in what the notice could say.
constexpr const char* kUndeclared = "furUndeclaredTerm";
const std::string kBrokenFragment = std::string("#version 410 compatibility\n"
                                                "uniform float shadow;\n"
                                                "void main() { gl_FragColor = vec4(") +
                                    kUndeclared + " * shadow); }\n";

constexpr float kSpacing = 0.0137f;  // recognisable in the "offset" read-back

enum class File { preset, absent, broken };

struct ProgramsCase {
  const char* name;
  File vertex;
  File fragment;
  bool dynamic;
  bool withoutContext;  // no GL context current during the call
  bool outsideRuntime;  // working folder without shader/
  bool succeeds;
  // Pieces of the notice text; "$vertex" and "$fragment" stand for the
  // paths the preset was given.
  std::vector<std::string> noticeHas;
};

void PrintTo(const ProgramsCase& c, std::ostream* out) { *out << c.name; }

// Releases the current GLX context for its lifetime and makes it current
// again afterwards, so the layer meets a thread without GL.
struct NoCurrentContext {
  Display* display = glXGetCurrentDisplay();
  GLXDrawable drawable = glXGetCurrentDrawable();
  GLXContext context = glXGetCurrentContext();
  NoCurrentContext() { glXMakeCurrent(display, None, nullptr); }
  ~NoCurrentContext() { glXMakeCurrent(display, drawable, context); }
};

// Changes the working folder for its lifetime.
struct WorkingFolder {
  std::filesystem::path previous = std::filesystem::current_path();
  explicit WorkingFolder(const std::filesystem::path& folder) { std::filesystem::current_path(folder); }
  ~WorkingFolder() { std::filesystem::current_path(previous); }
};

class InitPrograms : public ::testing::TestWithParam<ProgramsCase> {
 protected:
  void SetUp() override {
    FUR_REQUIRE_GL();
    // With its context current the driver offers both stages, so only the
    // case that releases the context meets a missing profile.
    ASSERT_EQ(latestShadeProfile(ShadeStage::vertex), ShadeProfile::glslVertex);
    ASSERT_EQ(latestShadeProfile(ShadeStage::fragment), ShadeProfile::glslFragment);
    notices = NoticeLog{};
    preset = furdogDeliverable.preset;
    preset.surface.shellSpacing = kSpacing;
    const ShaderPaths shaders = shaderPathsOf(preset.surface.shaders);
    vertexPath = pathFor(GetParam().vertex, shaders.vertex);
    fragmentPath = pathFor(GetParam().fragment, shaders.fragment);
    object.vertexProgramPath = vertexPath;
    object.fragmentProgramPath = fragmentPath;
    object.shellSet.reset(new ShellSet);
    object.shellSet->growth = preset.growth;
    object.dynamic = GetParam().dynamic;
  }

  std::string pathFor(File file, const char* presetPath) const {
    switch (file) {
      case File::preset: return presetPath;
      case File::absent: return (folder.path / "absent.cg").string();
      case File::broken: return folder.write("broken.cg", kBrokenFragment);
    }
    return {};
  }

  std::string expand(std::string piece) const {
    for (const auto& [name, value] : {std::pair{"$vertex", vertexPath}, std::pair{"$fragment", fragmentPath}}) {
      const std::string key = name;
      if (const size_t at = piece.find(key); at != std::string::npos) piece.replace(at, key.size(), value);
    }
    return piece;
  }

  bool call() {
    const ProgramsCase& c = GetParam();
    std::unique_ptr<WorkingFolder> moved;
    if (c.outsideRuntime) moved = std::make_unique<WorkingFolder>(folder.path);
    std::unique_ptr<NoCurrentContext> released;
    if (c.withoutContext) released = std::make_unique<NoCurrentContext>();
    return initCgPrograms(object, preset.surface.shellSpacing, captureNotice);
  }

  TempFolder folder{"programs"};
  FurPreset preset;
  std::string vertexPath;
  std::string fragmentPath;
  FurObject object;
};

TEST_P(InitPrograms, ResultNoticeAndHandles) {
  const ProgramsCase& c = GetParam();
  EXPECT_EQ(call(), c.succeeds);

  // Whole or nothing: a failure leaves no handle, not even of the stage
  // that compiled.
  const FurPrograms& programs = object.programs;
  EXPECT_EQ(programs.context != nullptr, c.succeeds);
  EXPECT_EQ(programs.vertexProgram != nullptr, c.succeeds);
  EXPECT_EQ(programs.fragmentProgram != nullptr, c.succeeds);
  EXPECT_EQ(programs.vertexProfile, c.succeeds ? ShadeProfile::glslVertex : ShadeProfile::unknown);
  EXPECT_EQ(programs.fragmentProfile, c.succeeds ? ShadeProfile::glslFragment : ShadeProfile::unknown);
  // The failure is kept with its text, which the notice showed.
  EXPECT_EQ(object.programsFailure.has_value(), !c.succeeds);
  if (!c.succeeds) {
    EXPECT_EQ(programsProblem(object), notices.text);
  }

  // A failure shows exactly one notice; success shows none.
  EXPECT_EQ(notices.calls, c.succeeds ? 0 : 1) << notices.text;
  if (!c.succeeds) {
    EXPECT_EQ(notices.caption, "Error");
  }
  for (const std::string& piece : c.noticeHas) {
    EXPECT_NE(notices.text.find(expand(piece)), std::string::npos)
        << "notice \"" << notices.text << "\" lacks \"" << expand(piece) << '"';
  }

  // The parameters are looked up only once both programs are loaded.
  const std::pair<const char*, ShadeParam*> params[] = {
      {"furModelViewProj", programs.modelViewProjParam}, {"furModelViewInverse", programs.modelViewInverseParam},
      {"skinTexture", programs.skinTextureParam},         {"shellTexture", programs.shellTextureParam},
      {"light", programs.lightParam},                     {"shadow", programs.shadowParam},
      {"shellNum", programs.shellNumParam},               {"offset", programs.offsetParam}};
  for (const auto& [name, param] : params) EXPECT_EQ(param != nullptr, c.succeeds) << name;

  if (c.succeeds) {
    const GLuint program = shadeProgramObject(programs.vertexProgram);
    const GLint location = glGetUniformLocation(program, "offset");
    ASSERT_GE(location, 0);
    float offset = 0.0f;
    glGetUniformfv(program, location, &offset);
    EXPECT_EQ(offset, kSpacing);
    EXPECT_EQ(lastShadeError(programs.context.get()), ShadeError::none) << lastShadeErrorText(programs.context.get());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InitPrograms,
    ::testing::Values(
        ProgramsCase{"ProjectShaders", File::preset, File::preset, true, false, false, true, {}},
        // The driver's own lack of a profile (GL below 2.0, GLSL below 4.10,
        // no separable programs) is out of reach on a GL 4.5 driver; a
        // thread without a current context meets the same check.
        ProgramsCase{"NoProgrammableProfile", File::preset, File::preset, true, true, false, false,
                     {"Invalid profile type"}},
        ProgramsCase{"MissingVertexFile", File::absent, File::preset, true, false, false, false,
                     {"cannot open shader file \"$vertex\""}},
        // The compiler's place of the problem becomes file:line (the
        // undeclared name is on line 3).
        ProgramsCase{"BrokenFragmentFile", File::preset, File::broken, true, false, false, false,
                     {"cannot compile shader file \"$fragment\" as a fragment program", "\n$fragment:3: ",
                      kUndeclared}},
        // A static object reads shader/furv.cg, whatever the preset names.
        ProgramsCase{"StaticObjectIgnoresThePresetVertexFile", File::absent, File::preset, false, false, false,
                     true, {}},
        ProgramsCase{"StaticObjectReadsFurvFromTheWorkingFolder", File::preset, File::preset, false, false, true,
                     false, {"cannot open shader file \"shader/furv.cg\""}}),
    [](const ::testing::TestParamInfo<ProgramsCase>& info) { return std::string(info.param.name); });

// The record made whole, moved and released: a move leaves the source with
// no handle, and releasing the record deletes both GL programs.
TEST(FurProgramsRecord, MovesWholeAndReleasesItsGlPrograms) {
  FUR_REQUIRE_GL();
  const ShaderPaths shaders = shaderPathsOf(furdogDeliverable.preset.surface.shaders);
  FurProgramsMade made = makeFurPrograms(shaders.vertex, shaders.fragment, kSpacing);
  ASSERT_FALSE(made.failure.has_value()) << made.failure->messages.front().text;
  ASSERT_TRUE(made.programs.ready());
  const GLuint vertex = shadeProgramObject(made.programs.vertexProgram);
  const GLuint fragment = shadeProgramObject(made.programs.fragmentProgram);
  ASSERT_TRUE(glIsProgram(vertex));
  ASSERT_TRUE(glIsProgram(fragment));

  FurPrograms moved = std::move(made.programs);
  EXPECT_FALSE(made.programs.ready());
  EXPECT_EQ(made.programs.context, nullptr);
  EXPECT_EQ(made.programs.offsetParam, nullptr);
  EXPECT_EQ(made.programs.vertexProfile, ShadeProfile::unknown);
  EXPECT_EQ(shadeProgramObject(moved.vertexProgram), vertex);
  EXPECT_TRUE(glIsProgram(vertex)) << "a move deletes nothing";

  moved = FurPrograms{};
  EXPECT_FALSE(moved.ready());
  EXPECT_FALSE(glIsProgram(vertex));
  EXPECT_FALSE(glIsProgram(fragment));
}

// A pair that does not compile, tried on an object that has programs: the
// object keeps them, unchanged and still drawing.
TEST(FurProgramsRecord, AFailedPairLeavesTheProgramsTheObjectHad) {
  FUR_REQUIRE_GL();
  TempFolder folder("programs-kept");
  const FurPreset& preset = furdogDeliverable.preset;
  FurObject object;
  object.shellSet.reset(new ShellSet);
  object.shellSet->growth = preset.growth;
  object.vertexProgramPath = shaderPathsOf(preset.surface.shaders).vertex;
  object.fragmentProgramPath = shaderPathsOf(preset.surface.shaders).fragment;
  notices = NoticeLog{};
  ASSERT_TRUE(initCgPrograms(object, preset.surface.shellSpacing, captureNotice)) << notices.text;
  const ShadeProgram* vertex = object.programs.vertexProgram;
  const ShadeParam* offset = object.programs.offsetParam;
  const GLuint fragmentObject = shadeProgramObject(object.programs.fragmentProgram);

  const std::string broken = folder.write("broken.cg", kBrokenFragment);
  object.fragmentProgramPath = broken;
  EXPECT_FALSE(initCgPrograms(object, preset.surface.shellSpacing, captureNotice));
  EXPECT_EQ(notices.calls, 1);
  EXPECT_NE(notices.text.find(broken + ":3: "), std::string::npos) << notices.text;
  EXPECT_EQ(object.programs.vertexProgram, vertex);
  EXPECT_EQ(object.programs.offsetParam, offset);
  EXPECT_EQ(shadeProgramObject(object.programs.fragmentProgram), fragmentObject);
  EXPECT_TRUE(glIsProgram(fragmentObject));
  EXPECT_TRUE(object.programsFailure.has_value());
  // Its parameters still take values: their context is the one they came from.
  EXPECT_TRUE(setShadeParam1f(object.programs.offsetParam, kSpacing));
}

}  // namespace
