// Compiling a GLSL source file into a one-stage separable program, loading
// it, and listing its uniforms as the program's parameters.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "render/shading_internal.h"

namespace {

const char* stageWord(ShadeProfile profile) {
  return profile == ShadeProfile::glslVertex ? "vertex" : "fragment";
}

bool readWholeFile(const char* path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// The info log of a shader or a program (the two share the query shapes),
// without the trailing terminator and newlines.
std::string infoLog(GLuint object, PFNGLGETSHADERIVPROC getParameter,
                    PFNGLGETSHADERINFOLOGPROC getLog) {
  GLint length = 0;
  getParameter(object, GL_INFO_LOG_LENGTH, &length);
  std::string log(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) getLog(object, length, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

// One log line with its place ("0:12(5): " as Mesa writes it, "0(12) : "
// as other drivers do) given as file:line, so that it names where to look.
std::string placedLine(const std::string& file, const std::string& line) {
  int source = 0, number = 0, column = 0, used = 0;
  if (std::sscanf(line.c_str(), "%d:%d(%d): %n", &source, &number, &column, &used) == 3 && used > 0) {
    return file + ":" + std::to_string(number) + ": " + line.substr(static_cast<size_t>(used));
  }
  used = 0;
  if (std::sscanf(line.c_str(), "%d(%d) : %n", &source, &number, &used) == 2 && used > 0) {
    return file + ":" + std::to_string(number) + ": " + line.substr(static_cast<size_t>(used));
  }
  return line;
}

std::string placedLog(const std::string& file, const std::string& log) {
  std::istringstream lines(log);
  std::string placed;
  for (std::string line; std::getline(lines, line);) {
    if (!placed.empty()) placed += '\n';
    placed += placedLine(file, line);
  }
  return placed;
}

// Texture target of a sampler type; 0 for types that are not samplers.
GLenum samplerTarget(GLenum type) {
  switch (type) {
    case GL_SAMPLER_1D:
    case GL_SAMPLER_1D_SHADOW: return GL_TEXTURE_1D;
    case GL_SAMPLER_2D:
    case GL_SAMPLER_2D_SHADOW: return GL_TEXTURE_2D;
    case GL_SAMPLER_3D: return GL_TEXTURE_3D;
    case GL_SAMPLER_CUBE: return GL_TEXTURE_CUBE_MAP;
    case GL_SAMPLER_2D_RECT: return GL_TEXTURE_RECTANGLE;
    default: return 0;
  }
}

// Every active uniform outside blocks becomes a parameter; each sampler gets
// the next free texture unit of the context, set once here.
bool collectParams(ShadeProgram* program) {
  GLint count = 0, maxName = 0, maxUnits = 0;
  const GLuint object = program->object.get();
  glGetProgramiv(object, GL_ACTIVE_UNIFORMS, &count);
  glGetProgramiv(object, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxName);
  glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &maxUnits);
  std::string name(static_cast<size_t>(maxName > 0 ? maxName : 1), '\0');
  for (GLint i = 0; i < count; ++i) {
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(object, static_cast<GLuint>(i), maxName, &length, &size, &type, name.data());
    std::string uniformName(name.data(), static_cast<size_t>(length));
    const GLint location = glGetUniformLocation(object, uniformName.c_str());
    if (location < 0) continue;  // built-in or inside a uniform block
    // Arrays are reported as "name[0]"; they are looked up by their name.
    if (uniformName.size() > 3 && uniformName.compare(uniformName.size() - 3, 3, "[0]") == 0) {
      uniformName.resize(uniformName.size() - 3);
    }
    auto param = std::make_unique<ShadeParam>();
    param->program = program;
    param->name = uniformName;
    param->type = type;
    param->location = location;
    param->arraySize = size;
    param->textureTarget = samplerTarget(type);
    if (param->textureTarget != 0) {
      if (program->context->nextTextureUnit >= maxUnits) {
        setShadeError(program->context, ShadeError::noTextureUnit,
                      "no texture unit left for sampler \"" + uniformName + "\" of shader file \"" + program->path + "\"");
        return false;
      }
      param->textureUnit = program->context->nextTextureUnit++;
      glProgramUniform1i(object, location, param->textureUnit);
    }
    program->params.push_back(std::move(param));
  }
  return true;
}

// The source with the preamble after its #version line (which must come
// before anything else but comments), and a #line that gives the rest its
// own numbers.
std::string withPreamble(const std::string& source, const std::string& preamble) {
  if (preamble.empty()) return source;
  const size_t version = source.rfind("#version", 0) == 0 ? 0 : source.find("\n#version");
  if (version == std::string::npos) return source;
  const size_t lineEnd = source.find('\n', version + 1);
  if (lineEnd == std::string::npos) return source;
  const auto line = std::count(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(lineEnd), '\n') + 2;
  return source.substr(0, lineEnd + 1) + preamble + "#line " + std::to_string(line) + "\n" + source.substr(lineEnd + 1);
}

}  // namespace

void setShadeSourcePreamble(ShadeContext* context, std::string preamble) {
  if (context != nullptr) context->sourcePreamble = std::move(preamble);
}

ShadeProgram* compileShadeProgramFile(ShadeContext* context, ShadeProfile profile, const char* path) {
  const std::string file = path != nullptr ? path : "(null)";
  if (context == nullptr) return nullptr;  // nowhere to record it: null is the report
  if (!isProgrammableProfile(profile)) {
    setShadeError(context, ShadeError::unknownProfile, "invalid profile for shader file \"" + file + "\"");
    return nullptr;
  }
  std::string source;
  if (path == nullptr || !readWholeFile(path, &source)) {
    setShadeError(context, ShadeError::cannotOpenFile, "cannot open shader file \"" + file + "\"");
    return nullptr;
  }

  source = withPreamble(source, context->sourcePreamble);

  const GLenum stage = profile == ShadeProfile::glslVertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER;
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    setShadeError(context, ShadeError::compileFailed,
                  "cannot compile shader file \"" + file + "\" as a " + stageWord(profile) + " program:\n" +
                      placedLog(file, infoLog(shader, glGetShaderiv, glGetShaderInfoLog)));
    glDeleteShader(shader);
    return nullptr;
  }

  // Separable, so that the vertex and fragment programs stay independent
  // objects and either stage can run alone next to fixed function.
  GlProgram object(glCreateProgram());  // deleted on every way out but success
  glProgramParameteri(object.get(), GL_PROGRAM_SEPARABLE, GL_TRUE);
  glAttachShader(object.get(), shader);
  glLinkProgram(object.get());
  glDetachShader(object.get(), shader);
  glDeleteShader(shader);
  glGetProgramiv(object.get(), GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    setShadeError(context, ShadeError::linkFailed,
                  "cannot link shader file \"" + file + "\" as a " + stageWord(profile) + " program:\n" +
                      placedLog(file, infoLog(object.get(), glGetProgramiv, glGetProgramInfoLog)));
    return nullptr;
  }

  auto program = std::make_unique<ShadeProgram>();
  program->context = context;
  program->profile = profile;
  program->path = file;
  program->object = std::move(object);
  if (!collectParams(program.get())) return nullptr;
  context->programs.push_back(std::move(program));
  return context->programs.back().get();
}

bool loadShadeProgram(ShadeProgram* program) {
  if (program == nullptr) return false;
  // Compiling already linked the GL object (GLSL reports interface errors
  // only at link time, and they belong to the file's compile error); loading
  // is the step that lets the program be bound for drawing.
  program->loaded = true;
  return true;
}

ShadeProfile shadeProgramProfile(const ShadeProgram* program) {
  return program != nullptr ? program->profile : ShadeProfile::unknown;
}

GLuint shadeProgramObject(const ShadeProgram* program) { return program != nullptr ? program->object.get() : 0; }
