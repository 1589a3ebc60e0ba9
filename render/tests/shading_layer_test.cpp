// The shading layer on the real GL: compiling the project's programs,
// looking up and setting every kind of parameter, failures with their
// messages, null handles, and how profiles and programs reach the pipeline.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "render/shading.h"
#include "render/shading_matrix.h"
#include "render/tests/shading_test_helpers.h"
#include "testsupport/gl_context.h"

namespace {

// Fixture for the layer tests: each test gets a new shade context and the latest vertex and
// fragment profiles, and SetUp asserts these are the GLSL ones so that tests can pass them
// straight on.
class ShadingLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    // If SetUp stops here, context stays null and TearDown has nothing to release.
    FUR_REQUIRE_GL();
    resetFixedState();
    context = createShadeContext();
    vertexProfile = latestShadeProfile(ShadeStage::vertex);
    fragmentProfile = latestShadeProfile(ShadeStage::fragment);
    ASSERT_EQ(vertexProfile, ShadeProfile::glslVertex);
    ASSERT_EQ(fragmentProfile, ShadeProfile::glslFragment);
  }
  void TearDown() override {
    if (context == nullptr) return;
    // Programs are stopped before the context is destroyed, so the context is not destroyed with
    // its pipeline still bound.
    stopPrograms(context);
    destroyShadeContext(context);
  }

  // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
  // void. A failed compile is recorded, the null program still goes to loadShadeProgram (which
  // returns false for null), and callers that need the program check it themselves.
  ShadeProgram* compileLoaded(const char* file, ShadeProfile profile) {
    ShadeProgram* program = compileShadeProgramFile(context, profile, shaderSource(file).c_str());
    EXPECT_NE(program, nullptr) << lastShadeErrorText(context);
    EXPECT_TRUE(loadShadeProgram(program));
    return program;
  }

  ShadeContext* context = nullptr;
  // Stays unknown until SetUp has asked for the latest profiles.
  ShadeProfile vertexProfile = ShadeProfile::unknown;
  ShadeProfile fragmentProfile = ShadeProfile::unknown;
};

// Recognisable, invertible GL matrices, set through fixed function.
void loadTestMatrices() {
  // A non-square frustum, then a translation, a rotation about a diagonal axis and an uneven
  // scale. Few entries end up 0 or 1, so a layer that sent identity or the wrong product would
  // fail, and the modelview stays invertible for the inverse check.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-0.1, 0.1, -0.05, 0.05, 0.1, 50.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0.2f, -0.1f, -3.0f);
  glRotatef(30.0f, 1.0f, 1.0f, 0.0f);
  glScalef(1.5f, 0.75f, 1.25f);
}

Mat4 glMatrix(GLenum which) {
  Mat4 m;
  // GL returns the 16 entries in column-major order, in the same layout that multiplyMat4 and the
  // uniform readback use.
  glGetFloatv(which, m.m.data());
  return m;
}

Mat4 uniformMatrix(GLuint program, const char* name) {
  Mat4 m;
  // Reads back what the layer actually stored in the program object, not what it was asked to
  // store.
  glGetUniformfv(program, glGetUniformLocation(program, name), m.m.data());
  return m;
}

GLint integer(GLenum what) {
  // Starts at -1 so a query that wrote nothing stands out from a real 0.
  GLint v = -1;
  glGetIntegerv(what, &v);
  return v;
}

GLint activeUnit() { return integer(GL_ACTIVE_TEXTURE); }

// The 2D texture bound on a unit; the active unit stays as it was.
GLuint boundOn(int unit) {
  // The previous active unit is saved and restored, so this check never changes what activeUnit()
  // reports later in the test.
  const GLint active = activeUnit();
  glActiveTexture(GL_TEXTURE0 + unit);
  const GLint bound = integer(GL_TEXTURE_BINDING_2D);
  glActiveTexture(static_cast<GLenum>(active));
  return static_cast<GLuint>(bound);
}

// Test names from shader file names: "furVertex.cg" gives "furVertex".
template <typename Case>
std::string fileStem(const ::testing::TestParamInfo<Case>& info) {
  const std::string name = info.param.file;
  // A name without a dot stays whole, because find returns npos and substr then takes everything.
  return name.substr(0, name.find('.'));
}

// ---- every program file, every parameter kind ---------------------------

enum class Kind { modelViewProj, modelViewInverse, vec4, float1, sampler };

// A program file, the stage that picks its profile, and each uniform it must expose along with the
// kind of setter that test uses for it.
struct ProgramCase {
  const char* file;
  ShadeStage stage;
  std::vector<std::pair<const char*, Kind>> params;
};

// All three vertex programs take the same parameter list, and both fragment programs take the same
// sampler and shadow list.
const std::vector<std::pair<const char*, Kind>> kVertexParams = {
    {"furModelViewProj", Kind::modelViewProj}, {"furModelViewInverse", Kind::modelViewInverse},
    {"light", Kind::vec4}, {"shellNum", Kind::float1}, {"offset", Kind::float1}};
const std::vector<std::pair<const char*, Kind>> kFragmentParams = {
    {"skinTexture", Kind::sampler}, {"shellTexture", Kind::sampler}, {"shadow", Kind::float1}};

class ShadingProgramFile : public ShadingLayer, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P(ShadingProgramFile, CompilesAndSetsEveryParameter) {
  const ProgramCase& c = GetParam();
  const ShadeProfile profile = latestShadeProfile(c.stage);
  // A new context does not yet use optimal options; asking for them must succeed and then read
  // back as optimal before the program is compiled.
  EXPECT_FALSE(shadeOptionsOptimal(context, profile));
  EXPECT_TRUE(useOptimalShadeOptions(context, profile));
  EXPECT_TRUE(shadeOptionsOptimal(context, profile));
  ShadeProgram* program = compileLoaded(c.file, profile);
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(shadeProgramProfile(program), profile);
  // The GL program object is needed to read uniforms back independently of the layer.
  const GLuint object = shadeProgramObject(program);
  ASSERT_NE(object, 0u);

  // The matrices are set after compiling, so the matrix setters must read GL's state when they are
  // called.
  loadTestMatrices();
  const Mat4 modelView = glMatrix(GL_MODELVIEW_MATRIX);
  // The expected product, formed by GL itself on its own matrix stack.
  glPushMatrix();
  // Loading P and then multiplying by MV leaves P x MV on the stack, which is the product the
  // layer's modelViewProjection must match.
  glLoadMatrixf(glMatrix(GL_PROJECTION_MATRIX).m.data());
  glMultMatrixf(modelView.m.data());
  const Mat4 expectedMvp = glMatrix(GL_MODELVIEW_MATRIX);
  glPopMatrix();

  // Goes up by 1.5 per parameter, so each float gets its own value: in the vertex list light gets
  // 3.25, shellNum 4.75 and offset 6.25.
  float value = 0.25f;
  std::vector<GLuint> textures;
  for (const auto& [name, kind] : c.params) {
    SCOPED_TRACE(name);
    ShadeParam* param = findShadeParam(program, name);
    ASSERT_NE(param, nullptr);
    // The layer finding a parameter is not enough; the linked program must also have an active
    // uniform of that name.
    const GLint location = glGetUniformLocation(object, name);
    ASSERT_GE(location, 0);
    switch (kind) {
      case Kind::modelViewProj: {
        setShadeParamMatrix(param, ShadeMatrix::modelViewProjection);
        const Mat4 got = uniformMatrix(object, name);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(got.m[i], expectedMvp.m[i], 1e-5f) << i;
        break;
      }
      case Kind::modelViewInverse: {
        setShadeParamMatrix(param, ShadeMatrix::modelViewInverse);
        // The stored inverse is checked by multiplying it back with the modelview: the diagonal
        // entries 0, 5, 10 and 15 (i % 5 == 0) must be 1 and all others 0.
        const Mat4 identity = multiplyMat4(uniformMatrix(object, name), modelView);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(identity.m[i], (i % 5 == 0) ? 1.0f : 0.0f, 1e-5f) << i;
        break;
      }
      case Kind::vec4: {
        // Exact equality holds because the floats are stored and read back without arithmetic.
        setShadeParam4f(param, -1.0f, -1.0f, 2.0f, value);
        float got[4] = {};
        glGetUniformfv(object, location, got);
        EXPECT_EQ(got[0], -1.0f);
        EXPECT_EQ(got[1], -1.0f);
        EXPECT_EQ(got[2], 2.0f);
        EXPECT_EQ(got[3], value);
        break;
      }
      case Kind::float1: {
        setShadeParam1f(param, value);
        float got = 0.0f;
        glGetUniformfv(object, location, &got);
        EXPECT_EQ(got, value);
        break;
      }
      case Kind::sampler: {
        // The sampler already holds its unit after loading, before any texture is set, and that
        // unit is never 0.
        GLint unit = -1;
        glGetUniformiv(object, location, &unit);
        EXPECT_GE(unit, 1);
        EXPECT_EQ(unit, shadeParamTextureUnit(param));
        const GLuint texture = makeSolidTexture(255, 255, 255, 255);
        textures.push_back(texture);
        setShadeParamTexture(param, texture);
        enableShadeParamTexture(param);
        // Once set and enabled, the texture is bound on the sampler's own unit.
        EXPECT_EQ(boundOn(unit), texture);
        break;
      }
    }
    value += 1.5f;
  }
  EXPECT_EQ(lastShadeError(context), ShadeError::none) << lastShadeErrorText(context);
  // The layer itself must leave no GL error behind.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  if (!textures.empty()) glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
}

INSTANTIATE_TEST_SUITE_P(
    ProjectShaders, ShadingProgramFile,
    ::testing::Values(ProgramCase{"furVertex.cg", ShadeStage::vertex, kVertexParams},
                      ProgramCase{"notLinearVertex.cg", ShadeStage::vertex, kVertexParams},
                      ProgramCase{"furv.cg", ShadeStage::vertex, kVertexParams},
                      ProgramCase{"furFragment.cg", ShadeStage::fragment, kFragmentParams},
                      ProgramCase{"grassFragment.cg", ShadeStage::fragment, kFragmentParams}),
    fileStem<ProgramCase>);

// ---- samplers and texture units -----------------------------------------

TEST_F(ShadingLayer, SamplersGetOwnUnitsAndLeaveUnitZeroAlone) {
  // Both samplers of one program get units of their own, away from unit 0.
  ShadeProgram* fragment = compileLoaded("furFragment.cg", fragmentProfile);
  ShadeParam* skin = findShadeParam(fragment, "skinTexture");
  ShadeParam* shell = findShadeParam(fragment, "shellTexture");
  ASSERT_NE(skin, nullptr);
  ASSERT_NE(shell, nullptr);
  const int skinUnit = shadeParamTextureUnit(skin);
  const int shellUnit = shadeParamTextureUnit(shell);
  EXPECT_GE(skinUnit, 1);
  EXPECT_GE(shellUnit, 1);
  EXPECT_NE(skinUnit, shellUnit);

  const GLuint onUnitZero = makeSolidTexture(1, 2, 3, 4);
  const GLuint first = makeSolidTexture(10, 20, 30, 40);
  const GLuint second = makeSolidTexture(50, 60, 70, 80);
  // A texture on unit 0, with unit 0 active, shows whether the layer touches unit 0 or leaves
  // another unit active.
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, onUnitZero);

  // Setting alone does not bind; enabling does; setting while enabled rebinds.
  setShadeParamTexture(shell, first);
  // Only the texture name is recorded at this point; the unit stays empty.
  EXPECT_EQ(boundOn(shellUnit), 0u);
  enableShadeParamTexture(shell);
  EXPECT_EQ(boundOn(shellUnit), first);
  // While enabled, a new texture is bound at once.
  setShadeParamTexture(shell, second);
  EXPECT_EQ(boundOn(shellUnit), second);
  // The other sampler's unit is untouched.
  EXPECT_EQ(boundOn(skinUnit), 0u);
  disableShadeParamTexture(shell);
  // Disabling leaves the unit empty again.
  EXPECT_EQ(boundOn(shellUnit), 0u);

  // After all these calls the active unit is still unit 0, and unit 0 still holds its texture.
  EXPECT_EQ(activeUnit(), GL_TEXTURE0);
  EXPECT_EQ(boundOn(0), onUnitZero);
  EXPECT_EQ(lastShadeError(context), ShadeError::none) << lastShadeErrorText(context);

  // A second program's samplers take further units.
  ShadeProgram* grass = compileLoaded("grassFragment.cg", fragmentProfile);
  // Units are not reused across programs, so a sampler of a second loaded program cannot collide
  // with the first one's.
  const int grassUnit = shadeParamTextureUnit(findShadeParam(grass, "shellTexture"));
  EXPECT_NE(grassUnit, skinUnit);
  EXPECT_NE(grassUnit, shellUnit);
  EXPECT_GE(grassUnit, 1);
  const GLuint textures[] = {onUnitZero, first, second};
  glDeleteTextures(3, textures);
}

// ---- failures -------------------------------------------------------------

TEST_F(ShadingLayer, MissingFileGivesNullAndNamesTheFile) {
  // The full path from shaderSource, so the message must quote exactly the string that was passed
  // in.
  const std::string path = shaderSource("doesNotExist.cg");
  EXPECT_EQ(compileShadeProgramFile(context, vertexProfile, path.c_str()), nullptr);
  EXPECT_EQ(lastShadeError(context), ShadeError::cannotOpenFile);
  EXPECT_EQ(std::string(lastShadeErrorText(context)), "cannot open shader file \"" + path + "\"");
  EXPECT_STREQ(shadeErrorName(ShadeError::cannotOpenFile), "cannot open shader file");
}

// A source written to a temporary file, the stage to compile it for, and the error the layer must
// report.
struct BrokenSource {
  const char* file;
  ShadeStage stage;
  const char* source;
  ShadeError expected;
};

class ShadingBrokenSource : public ShadingLayer, public ::testing::WithParamInterface<BrokenSource> {};

// The GL's own log for the source, to compare with the layer's message.
std::string glLogFor(const BrokenSource& c) {
  // Repeats the compile outside the layer. If the compile fails, the shader log is used; if it
  // succeeds, a separable program is linked and its log is used instead, which is the case for a
  // source that only fails at link.
  const GLuint shader = glCreateShader(c.stage == ShadeStage::vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
  glShaderSource(shader, 1, &c.source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  char log[4096] = {};
  if (!ok) {
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  } else {
    const GLuint program = glCreateProgram();
    glProgramParameteri(program, GL_PROGRAM_SEPARABLE, GL_TRUE);
    glAttachShader(program, shader);
    glLinkProgram(program);
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    glDeleteProgram(program);
  }
  glDeleteShader(shader);
  std::string text(log);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// The log as the layer passes it on: each line's place ("0:2(40): " as Mesa
// writes it) given as the file and its line.
std::string placedAt(const std::string& path, const std::string& log) {
  // Matches a line prefix such as "0:2(40): ", capturing the line number. "0:2(40): syntax error"
  // becomes "path:2: syntax error"; lines without the prefix are copied unchanged.
  static const std::regex place(R"(^\d+:(\d+)\(\d+\): )");
  std::istringstream lines(log);
  std::string placed;
  for (std::string line; std::getline(lines, line);) {
    // Newlines go only between lines, so the result has no trailing newline, like the trimmed log.
    if (!placed.empty()) placed += '\n';
    std::smatch match;
    if (std::regex_search(line, match, place)) {
      placed += path + ":" + match[1].str() + ": " + match.suffix().str();
    } else {
      placed += line;
    }
  }
  return placed;
}

TEST_P(ShadingBrokenSource, GivesNullAndTheCompilerLog) {
  const BrokenSource& c = GetParam();
  // Written to a real file so that the message can be checked for the path.
  const std::string path = writeTempShader(c.file, c.source);
  ShadeProgram* program = compileShadeProgramFile(context, latestShadeProfile(c.stage), path.c_str());
  EXPECT_EQ(program, nullptr);
  EXPECT_EQ(lastShadeError(context), c.expected);
  const std::string text = lastShadeErrorText(context);
  EXPECT_NE(text.find("\"" + path + "\""), std::string::npos) << text;
  // The expected text is GL's own log for the same source, rewritten the way the layer places it,
  // so the check does not rely on any compiler's wording.
  const std::string log = placedAt(path, glLogFor(c));
  ASSERT_FALSE(log.empty());
  EXPECT_NE(text.find(log), std::string::npos) << text << "\n--- expected log ---\n" << log;
}

// Three kinds of failure: a missing semicolon fails the compile, gl_FragColor in a vertex shader
// fails the compile, and a source without main compiles but fails the link.
INSTANTIATE_TEST_SUITE_P(
    Sources, ShadingBrokenSource,
    ::testing::Values(
        BrokenSource{"syntax.cg", ShadeStage::fragment,
                     "#version 410 compatibility\nvoid main() { gl_FragColor = vec4(1.0) }\n",
                     ShadeError::compileFailed},
        BrokenSource{"wrongStage.cg", ShadeStage::vertex,
                     "#version 410 compatibility\nvoid main() { gl_FragColor = vec4(1.0); }\n",
                     ShadeError::compileFailed},
        BrokenSource{"noMain.cg", ShadeStage::vertex,
                     "#version 410 compatibility\nuniform float shellNum;\nfloat f() { return shellNum; }\n",
                     ShadeError::linkFailed}),
    fileStem<BrokenSource>);

TEST_F(ShadingLayer, AbsentParameterIsNull) {
  ShadeProgram* vertex = compileLoaded("furVertex.cg", vertexProfile);
  ShadeProgram* fragment = compileLoaded("furFragment.cg", fragmentProfile);
  EXPECT_NE(findShadeParam(vertex, "shellNum"), nullptr);
  // Names are matched exactly.
  EXPECT_EQ(findShadeParam(vertex, "shellnum"), nullptr);      // names are case-sensitive
  EXPECT_EQ(findShadeParam(vertex, "shellTexture"), nullptr);  // belongs to the other stage
  EXPECT_EQ(findShadeParam(fragment, "offset"), nullptr);
  EXPECT_EQ(findShadeParam(fragment, "noSuchThing"), nullptr);
  // A null name gives null rather than a failure elsewhere.
  EXPECT_EQ(findShadeParam(fragment, nullptr), nullptr);
  // Built-in inputs are not parameters, even though the program reads them.
  EXPECT_EQ(findShadeParam(vertex, "gl_Vertex"), nullptr);
}

TEST_F(ShadingLayer, SetterOfTheWrongKindChangesNothing) {
  ShadeProgram* vertex = compileLoaded("furVertex.cg", vertexProfile);
  ShadeProgram* fragment = compileLoaded("furFragment.cg", fragmentProfile);
  ShadeParam* shellNum = findShadeParam(vertex, "shellNum");
  ShadeParam* mvp = findShadeParam(vertex, "furModelViewProj");
  ShadeParam* shadow = findShadeParam(fragment, "shadow");
  // A known value is stored first so the check afterwards can show that no wrong-kind call
  // overwrote it.
  setShadeParam1f(shellNum, 3.0f);
  const GLint location = glGetUniformLocation(shadeProgramObject(vertex), "shellNum");

  // Each call pairs a setter with a parameter of another kind: vec4 and matrix setters on a float,
  // a float setter on a matrix, and texture setters on non-samplers.
  const std::vector<std::function<bool()>> wrong = {
      [&] { return setShadeParam4f(shellNum, 9, 9, 9, 9); },
      [&] { return setShadeParamMatrix(shellNum, ShadeMatrix::modelViewProjection); },
      [&] { return setShadeParam1f(mvp, 9.0f); },
      [&] { return setShadeParamTexture(shadow, 1); },
      [&] { return enableShadeParamTexture(shellNum); },
  };
  for (size_t i = 0; i < wrong.size(); ++i) {
    // The error is cleared before each case so that the mismatch reported can only come from that
    // case.
    clearShadeError(context);
    EXPECT_FALSE(wrong[i]()) << "case " << i;
    EXPECT_EQ(lastShadeError(context), ShadeError::paramKindMismatch) << "case " << i;
  }
  float got = 0.0f;
  // After all five rejected calls, shellNum still holds 3.
  glGetUniformfv(shadeProgramObject(vertex), location, &got);
  EXPECT_EQ(got, 3.0f);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShadingLayer, SingularModelviewLeavesInverseUnchanged) {
  ShadeProgram* vertex = compileLoaded("furVertex.cg", vertexProfile);
  ShadeParam* inverse = findShadeParam(vertex, "furModelViewInverse");
  // With an identity modelview, the inverse is identity, so the uniform now holds identity.
  EXPECT_TRUE(setShadeParamMatrix(inverse, ShadeMatrix::modelViewInverse));  // identity modelview
  glMatrixMode(GL_MODELVIEW);
  // A zero y scale makes the modelview singular.
  glScalef(1.0f, 0.0f, 1.0f);
  EXPECT_FALSE(setShadeParamMatrix(inverse, ShadeMatrix::modelViewInverse));
  EXPECT_EQ(lastShadeError(context), ShadeError::singularMatrix);
  const Mat4 got = uniformMatrix(shadeProgramObject(vertex), "furModelViewInverse");
  // The earlier identity is left exactly as it was, so a failed inversion writes nothing.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(got.m[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
  // Puts the modelview back so the singular matrix does not reach later state.
  glLoadIdentity();
}

// ---- null handles -----------------------------------------------------------

// A failure the call reports through its result; with a context given it is
// also that context's last error. A null handle has no context, so its
// result is its whole report and the fixture's context stays clean.
struct NullCase {
  // A label printed with any failing expectation.
  const char* what;
  std::function<bool()> failed;  // true when the result is the failure value
  ShadeError expected;           // the fixture context's error afterwards
};

TEST_F(ShadingLayer, EveryOperationAcceptsNullHandles) {
  const std::string vertexFile = shaderSource("furVertex.cg");
  // Calls with a null handle must only report failure. Calls that are given the fixture's context
  // and a bad profile or path record their error there; calls with a null context leave it at
  // none.
  const std::vector<NullCase> cases = {
      {"compile without context",
       [&] { return compileShadeProgramFile(nullptr, vertexProfile, vertexFile.c_str()) == nullptr; }, ShadeError::none},
      {"compile with unknown profile",
       [&] { return compileShadeProgramFile(context, ShadeProfile::unknown, vertexFile.c_str()) == nullptr; },
       ShadeError::unknownProfile},
      {"compile null path", [&] { return compileShadeProgramFile(context, vertexProfile, nullptr) == nullptr; },
       ShadeError::cannotOpenFile},
      {"optimal options unknown", [&] { return !useOptimalShadeOptions(context, ShadeProfile::unknown); },
       ShadeError::unknownProfile},
      {"optimal options without context", [&] { return !useOptimalShadeOptions(nullptr, vertexProfile); },
       ShadeError::none},
      {"load", [] { return !loadShadeProgram(nullptr); }, ShadeError::none},
      {"find", [] { return findShadeParam(nullptr, "light") == nullptr; }, ShadeError::none},
      {"matrix", [] { return !setShadeParamMatrix(nullptr, ShadeMatrix::modelViewInverse); }, ShadeError::none},
      {"1f", [] { return !setShadeParam1f(nullptr, 1.0f); }, ShadeError::none},
      {"4f", [] { return !setShadeParam4f(nullptr, 1, 2, 3, 4); }, ShadeError::none},
      {"texture", [] { return !setShadeParamTexture(nullptr, 7); }, ShadeError::none},
      {"enable texture", [] { return !enableShadeParamTexture(nullptr); }, ShadeError::none},
      {"disable texture", [] { return !disableShadeParamTexture(nullptr); }, ShadeError::none},
      {"bind", [] { return !bindShadeProgram(nullptr); }, ShadeError::none},
      {"enable unknown profile", [&] { return !enableShadeProfile(context, ShadeProfile::unknown); },
       ShadeError::unknownProfile},
      {"disable unknown profile", [&] { return !disableShadeProfile(context, ShadeProfile::unknown); },
       ShadeError::unknownProfile},
      {"enable without context", [&] { return !enableShadeProfile(nullptr, vertexProfile); }, ShadeError::none},
      {"disable without context", [&] { return !disableShadeProfile(nullptr, vertexProfile); }, ShadeError::none},
  };
  for (const NullCase& c : cases) {
    // Cleared before each case so the error seen belongs to that case alone.
    clearShadeError(context);
    EXPECT_TRUE(c.failed()) << c.what;
    EXPECT_EQ(lastShadeError(context), c.expected) << c.what;
    // The error text is empty exactly when there is no error.
    EXPECT_EQ(std::string(lastShadeErrorText(context)).empty(), c.expected == ShadeError::none) << c.what;
    // No failing call may bind a pipeline or raise a GL error.
    EXPECT_EQ(integer(GL_PROGRAM_PIPELINE_BINDING), 0) << c.what;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.what;
  }
  // Destroying or clearing a null context does nothing. Asking a null context for its error gives
  // noContext with a non-empty text, and the getters give their failure values: unknown, 0 and -1.
  destroyShadeContext(nullptr);
  clearShadeError(nullptr);
  EXPECT_EQ(lastShadeError(nullptr), ShadeError::noContext);
  EXPECT_STRNE(lastShadeErrorText(nullptr), "");
  EXPECT_EQ(shadeProgramProfile(nullptr), ShadeProfile::unknown);
  EXPECT_EQ(shadeProgramObject(nullptr), 0u);
  EXPECT_EQ(shadeParamTextureUnit(nullptr), -1);
  EXPECT_FALSE(shadeOptionsOptimal(context, ShadeProfile::unknown));
  EXPECT_FALSE(shadeOptionsOptimal(nullptr, vertexProfile));
}

// Draws with both profiles enabled and nothing bound.
TEST_F(ShadingLayer, DrawingGoesOnWithNothingBound) {
  // Both profiles enabled but no program bound (a failed set-up): the
  // pipeline is empty and the quad is drawn fixed-function.
  EXPECT_TRUE(enableShadeProfile(context, vertexProfile));
  EXPECT_TRUE(enableShadeProfile(context, fragmentProfile));
  // The failed bind leaves the stage empty, so the rectangle is drawn fixed-function.
  EXPECT_FALSE(bindShadeProgram(nullptr));
  glColor3f(1.0f, 1.0f, 1.0f);
  glRectf(-0.5f, -0.5f, 0.5f, 0.5f);
  const Coverage c = measureCoverage();
  // A rectangle one unit wide at 128 pixels per unit covers 128 x 128 pixels; the tolerance covers
  // the pixels along its edges.
  EXPECT_NEAR(c.count, 128 * 128, 300);
  EXPECT_NEAR(c.meanR, 255, 2);
}

// ---- profiles, programs and the pipeline ------------------------------------

// The program of a stage in the bound pipeline; 0 when no pipeline is bound.
GLuint pipelineStage(GLenum stage) {
  // Returns 0 for every stage when no pipeline is bound, so callers can compare against 0 without
  // checking the binding first.
  const GLint pipeline = integer(GL_PROGRAM_PIPELINE_BINDING);
  if (pipeline == 0) return 0;
  GLint v = -1;
  // Given a stage enum, this query returns the program attached to that stage.
  glGetProgramPipelineiv(static_cast<GLuint>(pipeline), stage, &v);
  return static_cast<GLuint>(v);
}

TEST_F(ShadingLayer, ProfilesPutProgramsIntoOnePipeline) {
  ShadeProgram* vertex = compileLoaded("furVertex.cg", vertexProfile);
  ShadeProgram* fragment = compileLoaded("furFragment.cg", fragmentProfile);
  enableShadeProfile(context, vertexProfile);
  bindShadeProgram(vertex);
  enableShadeProfile(context, fragmentProfile);
  bindShadeProgram(fragment);
  ASSERT_NE(integer(GL_PROGRAM_PIPELINE_BINDING), 0);
  // Programs reach the GL through a separable pipeline, never through glUseProgram.
  EXPECT_EQ(integer(GL_CURRENT_PROGRAM), 0);
  EXPECT_EQ(pipelineStage(GL_VERTEX_SHADER), shadeProgramObject(vertex));
  EXPECT_EQ(pipelineStage(GL_FRAGMENT_SHADER), shadeProgramObject(fragment));
  const GLuint pipeline = static_cast<GLuint>(integer(GL_PROGRAM_PIPELINE_BINDING));
  // The GL itself confirms that the vertex and fragment programs fit together.
  glValidateProgramPipeline(pipeline);
  GLint valid = 0;
  glGetProgramPipelineiv(pipeline, GL_VALIDATE_STATUS, &valid);
  EXPECT_EQ(valid, GL_TRUE);

  // Disabling one profile empties only that stage. The context remembers the bound program and
  // puts it back when the profile is enabled again.
  disableShadeProfile(context, vertexProfile);
  EXPECT_EQ(pipelineStage(GL_VERTEX_SHADER), 0u);
  EXPECT_EQ(pipelineStage(GL_FRAGMENT_SHADER), shadeProgramObject(fragment));
  enableShadeProfile(context, vertexProfile);  // the bound program comes back
  EXPECT_EQ(pipelineStage(GL_VERTEX_SHADER), shadeProgramObject(vertex));

  // Stopping unbinds the pipeline, and no plain program is left current.
  stopPrograms(context);
  EXPECT_EQ(integer(GL_PROGRAM_PIPELINE_BINDING), 0);
  EXPECT_EQ(integer(GL_CURRENT_PROGRAM), 0);
  EXPECT_EQ(lastShadeError(context), ShadeError::none) << lastShadeErrorText(context);
}

TEST_F(ShadingLayer, UnloadedProgramIsNotBound) {
  // Compiled but not loaded, on purpose.
  ShadeProgram* vertex = compileShadeProgramFile(context, vertexProfile, shaderSource("furVertex.cg").c_str());
  ASSERT_NE(vertex, nullptr);
  enableShadeProfile(context, vertexProfile);
  // Binding before loading is refused with programNotLoaded, the stage stays empty and no GL error
  // is raised.
  EXPECT_FALSE(bindShadeProgram(vertex));
  EXPECT_EQ(lastShadeError(context), ShadeError::programNotLoaded);
  EXPECT_EQ(pipelineStage(GL_VERTEX_SHADER), 0u);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  // Once loaded, the same program binds.
  ASSERT_TRUE(loadShadeProgram(vertex));
  bindShadeProgram(vertex);
  EXPECT_EQ(pipelineStage(GL_VERTEX_SHADER), shadeProgramObject(vertex));
}

// Each context has its own stages, pipeline, options and last error: what
// one binds, enables or fails leaves the other as it was.
TEST_F(ShadingLayer, TwoContextsKeepTheirStateApart) {
  // Owns the second context; reset() destroys it before the fixture's TearDown runs.
  OwnedShadeContext other(createShadeContext());
  ShadeProgram* vertex = compileLoaded("furVertex.cg", vertexProfile);
  ShadeProgram* otherVertex =
      compileShadeProgramFile(other.get(), vertexProfile, shaderSource("notLinearVertex.cg").c_str());
  ASSERT_NE(otherVertex, nullptr) << lastShadeErrorText(other.get());
  ASSERT_TRUE(loadShadeProgram(otherVertex));

  ASSERT_TRUE(enableShadeProfile(context, vertexProfile));
  ASSERT_TRUE(bindShadeProgram(vertex));
  // The pipeline belonging to the first context, kept for comparison after the other context has
  // run.
  const GLint ownPipeline = integer(GL_PROGRAM_PIPELINE_BINDING);
  ASSERT_NE(ownPipeline, 0);
  EXPECT_EQ(pipelineStage(GL_VERTEX_SHADER), shadeProgramObject(vertex));

  // The other context has nothing bound: enabling its stages runs fixed
  // function, not the first context's program.
  EXPECT_TRUE(enableShadeProfile(other.get(), fragmentProfile));
  // Enabling a stage on a context with no bound program leaves no pipeline bound at all.
  EXPECT_EQ(integer(GL_PROGRAM_PIPELINE_BINDING), 0);
  EXPECT_TRUE(enableShadeProfile(other.get(), vertexProfile));
  EXPECT_EQ(integer(GL_PROGRAM_PIPELINE_BINDING), 0);
  // Its own program runs in its own pipeline.
  EXPECT_TRUE(bindShadeProgram(otherVertex));
  const GLint otherPipeline = integer(GL_PROGRAM_PIPELINE_BINDING);
  EXPECT_NE(otherPipeline, 0);
  // Each context binds its own pipeline object.
  EXPECT_NE(otherPipeline, ownPipeline);
  EXPECT_EQ(pipelineStage(GL_VERTEX_SHADER), shadeProgramObject(otherVertex));
  EXPECT_EQ(pipelineStage(GL_FRAGMENT_SHADER), 0u);
  stopPrograms(other.get());
  EXPECT_EQ(integer(GL_PROGRAM_PIPELINE_BINDING), 0);

  // The first context's stages are as it left them: vertex enabled with its
  // program bound, fragment enabled now with nothing bound.
  EXPECT_TRUE(enableShadeProfile(context, fragmentProfile));
  // Enabling a stage on the first context brings back its own pipeline, still holding its vertex
  // program.
  EXPECT_EQ(integer(GL_PROGRAM_PIPELINE_BINDING), ownPipeline);
  EXPECT_EQ(pipelineStage(GL_VERTEX_SHADER), shadeProgramObject(vertex));
  EXPECT_EQ(pipelineStage(GL_FRAGMENT_SHADER), 0u);

  // Errors and options stay with their context.
  EXPECT_FALSE(enableShadeProfile(other.get(), ShadeProfile::unknown));
  // The failure is recorded on the context that failed and nowhere else; clearing one context
  // leaves the other's error as it was.
  EXPECT_EQ(lastShadeError(other.get()), ShadeError::unknownProfile);
  EXPECT_EQ(lastShadeError(context), ShadeError::none) << lastShadeErrorText(context);
  EXPECT_EQ(compileShadeProgramFile(context, vertexProfile, shaderSource("doesNotExist.cg").c_str()), nullptr);
  EXPECT_EQ(lastShadeError(context), ShadeError::cannotOpenFile);
  EXPECT_EQ(lastShadeError(other.get()), ShadeError::unknownProfile);
  clearShadeError(other.get());
  EXPECT_EQ(lastShadeError(other.get()), ShadeError::none);
  EXPECT_EQ(lastShadeError(context), ShadeError::cannotOpenFile);
  // Optimal options chosen on one context do not carry over to the other.
  EXPECT_TRUE(useOptimalShadeOptions(context, vertexProfile));
  EXPECT_FALSE(shadeOptionsOptimal(other.get(), vertexProfile));

  // Releasing the other context takes its pipeline and programs with it and
  // leaves the first one drawing.
  const GLuint otherObject = shadeProgramObject(otherVertex);
  other.reset();
  // Destroying a context deletes its pipeline and program objects and leaves the other context's
  // pipeline bound.
  EXPECT_EQ(glIsProgramPipeline(static_cast<GLuint>(otherPipeline)), GL_FALSE);
  EXPECT_EQ(glIsProgram(otherObject), GL_FALSE);
  EXPECT_EQ(integer(GL_PROGRAM_PIPELINE_BINDING), ownPipeline);
  EXPECT_EQ(pipelineStage(GL_VERTEX_SHADER), shadeProgramObject(vertex));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShadingLayer, FragmentStageAloneKeepsFixedFunctionVertices) {
  const std::string path = writeTempShader(
      "greenOnly.cg", "#version 410 compatibility\nvoid main() { gl_FragColor = vec4(0.0, gl_Color.g, 0.0, 1.0); }\n");
  ShadeProgram* fragment = compileShadeProgramFile(context, fragmentProfile, path.c_str());
  ASSERT_NE(fragment, nullptr) << lastShadeErrorText(context);
  loadShadeProgram(fragment);
  enableShadeProfile(context, fragmentProfile);
  bindShadeProgram(fragment);
  // Fixed-function transform: the modelview moves the quad right by 32 pixels.
  glMatrixMode(GL_MODELVIEW);
  // 0.25 units x 128 pixels per unit gives the 32-pixel shift.
  glTranslatef(0.25f, 0.0f, 0.0f);
  glColor3f(1.0f, 0.8f, 1.0f);
  // Half a unit square, so 64 x 64 pixels.
  glRectf(-0.25f, -0.25f, 0.25f, 0.25f);
  glLoadIdentity();
  const Coverage c = measureCoverage();
  EXPECT_NEAR(c.count, 64 * 64, 200);
  EXPECT_NEAR(c.centreX, 128 + 32, 1.0);
  EXPECT_NEAR(c.centreY, 128, 1.0);
  EXPECT_NEAR(c.meanR, 0, 2);
  // Green 0.8 x 255 gives 204; red and blue are 0 even though the input colour has them at full.
  EXPECT_NEAR(c.meanG, 204, 2);
  EXPECT_NEAR(c.meanB, 0, 2);
}

TEST_F(ShadingLayer, VertexStageAloneKeepsFixedFunctionFragments) {
  ShadeProgram* vertex = compileLoaded("furVertex.cg", vertexProfile);
  // Shell 5 with offset 0.05 moves the quad by 0.25 units.
  setShellVertexParams(vertex, 5.0f, 0.05f);
  enableShadeProfile(context, vertexProfile);
  bindShadeProgram(vertex);
  QuadSpec quad;
  quad.hair[0] = 1.0f;  // shell 5 x 0.05 = 0.25 to the right: 32 pixels
  quad.colour[0] = 0.2f;
  quad.colour[1] = 0.4f;
  quad.colour[2] = 0.8f;
  drawPackedQuad(quad);
  const Coverage c = measureCoverage();
  EXPECT_NEAR(c.count, 64 * 64, 200);
  EXPECT_NEAR(c.centreX, 128 + 32, 1.0);
  // Fixed-function fragments, untextured: the colour the program passed on.
  EXPECT_NEAR(c.meanR, 51, 2);
  EXPECT_NEAR(c.meanG, 102, 2);
  EXPECT_NEAR(c.meanB, 204, 2);
}

}  // namespace

namespace {

// The groom's define: every shipped program compiles with it, and a broken
// source behind a comment header still names its own line.
class ShadingGroomPreamble : public ShadingLayer, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P(ShadingGroomPreamble, ShippedProgramCompilesWithTheGroomDefine) {
  const ProgramCase& c = GetParam();
  // The preamble is set before compiling, so it applies to this compile.
  setShadeSourcePreamble(context, "#define FUR_GROOM 1\n");
  ShadeProgram* program = compileShadeProgramFile(context, latestShadeProfile(c.stage), shaderSource(c.file).c_str());
  ASSERT_NE(program, nullptr) << lastShadeErrorText(context);
  // With the define every listed parameter must still be found, not only the compile succeed.
  for (const auto& [name, kind] : c.params) EXPECT_NE(findShadeParam(program, name), nullptr) << name;
}

INSTANTIATE_TEST_SUITE_P(Files, ShadingGroomPreamble,
                         ::testing::Values(ProgramCase{"furVertex.cg", ShadeStage::vertex, kVertexParams},
                                           ProgramCase{"notLinearVertex.cg", ShadeStage::vertex, kVertexParams},
                                           ProgramCase{"furFragment.cg", ShadeStage::fragment, kFragmentParams},
                                           ProgramCase{"grassFragment.cg", ShadeStage::fragment, kFragmentParams}),
                         fileStem<ProgramCase>);

TEST_F(ShadingLayer, PreambleKeepsTheFilesLineNumbers) {
  const std::string path = writeTempShader(
      "groomBroken.cg",
      "// a header\n// of comments\n#version 410 compatibility\n#ifdef FUR_GROOM\nvoid main() { gl_FragColor = vec4(1.0) }\n"
      "#else\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n");
  const ShadeProfile profile = latestShadeProfile(ShadeStage::fragment);
  // Without the define the broken line is left out.
  EXPECT_NE(compileShadeProgramFile(context, profile, path.c_str()), nullptr) << lastShadeErrorText(context);
  setShadeSourcePreamble(context, "#define FUR_GROOM 1\n");
  // With the define, the broken branch is compiled and fails.
  EXPECT_EQ(compileShadeProgramFile(context, profile, path.c_str()), nullptr);
  const std::string text = lastShadeErrorText(context);
  EXPECT_NE(text.find(path + ":5: "), std::string::npos) << text;
}

}  // namespace
