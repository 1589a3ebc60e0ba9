// The skin test on the GL side: the cluster boxes drawn without colour or
// depth writes after the skin, each passing fragment marking its cluster in
// a storage buffer that is read back before the shells are sent.
#include <epoxy/gl.h>

#include <array>

#include "render/shading_matrix.h"
#include "render/shellvisibility.h"
#include "render/shellvisibility_programs.h"

namespace {

GLuint compileStage(GLenum stage, const char* source) {
  const GLuint shader = glCreateShader(stage);
  if (shader == 0) return 0;
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// The box program, or 0 where the context cannot run it (it needs storage
// buffers and early fragment tests, GL 4.3); then every cluster shows.
GLuint makeBoxProgram() {
  if (epoxy_gl_version() < 43) return 0;
  const GLuint vertex = compileStage(GL_VERTEX_SHADER, kClusterBoxVertexSource);
  const GLuint fragment = compileStage(GL_FRAGMENT_SHADER, kClusterBoxFragmentSource);
  GLuint program = 0;
  if (vertex != 0 && fragment != 0) {
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
      glDeleteProgram(program);
      program = 0;
    }
  }
  if (vertex != 0) glDeleteShader(vertex);
  if (fragment != 0) glDeleteShader(fragment);
  return program;
}

// Corner numbers: bit 0 high x, bit 1 high y, bit 2 high z; two triangles
// per side, sharing corners so the box's surface has no gap.
constexpr std::array<uint32_t, 36> kBoxTriangles = {0, 2, 6, 0, 6, 4, 1, 3, 7, 1, 7, 5, 0, 1, 5, 0, 5, 4,
                                                    2, 3, 7, 2, 7, 6, 0, 1, 3, 0, 3, 2, 4, 5, 7, 4, 7, 6};

bool ensureBuffers(ShellVisibility& v, size_t boxes) {
  if (boxes <= v.boxCapacity && v.seen && v.corners && v.boxElements) return true;
  GLuint names[3] = {0, 0, 0};
  glGenBuffers(3, names);
  v.seen.reset(names[0]);
  v.corners.reset(names[1]);
  v.boxElements.reset(names[2]);
  v.boxCapacity = 0;
  if (!v.seen || !v.corners || !v.boxElements) return false;
  std::vector<uint32_t> elements(boxes * kBoxTriangles.size());
  for (size_t b = 0; b < boxes; ++b) {
    for (size_t i = 0; i < kBoxTriangles.size(); ++i) {
      elements[b * kBoxTriangles.size() + i] = static_cast<uint32_t>(b * 8) + kBoxTriangles[i];
    }
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, v.boxElements.get());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(elements.size() * sizeof(uint32_t)), elements.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ARRAY_BUFFER, v.corners.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(boxes * 8 * 3 * sizeof(float)), nullptr, GL_STREAM_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_SHADER_STORAGE_BUFFER, v.seen.get());
  glBufferData(GL_SHADER_STORAGE_BUFFER, static_cast<GLsizeiptr>(boxes * sizeof(uint32_t)), nullptr, GL_DYNAMIC_READ);
  glBindBuffer(GL_SHADER_STORAGE_BUFFER, 0);
  v.boxCapacity = boxes;
  return true;
}

Mat4 modelViewProjection() {
  Mat4 modelView{};
  Mat4 projection{};
  glGetFloatv(GL_MODELVIEW_MATRIX, modelView.data());
  glGetFloatv(GL_PROJECTION_MATRIX, projection.data());
  return multiplyMat4(projection, modelView);
}

// The state the box drawing changes, taken before and put back after.
struct SavedState {
  GLboolean colourMask[4];
  GLboolean depthMask;
  GLboolean offsetFill, cull, stencil, alphaTest;
  GLfloat offsetFactor, offsetUnits;
  GLint polygonMode[2];
};

SavedState saveState() {
  SavedState s{};
  glGetBooleanv(GL_COLOR_WRITEMASK, s.colourMask);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depthMask);
  s.offsetFill = glIsEnabled(GL_POLYGON_OFFSET_FILL);
  s.cull = glIsEnabled(GL_CULL_FACE);
  s.stencil = glIsEnabled(GL_STENCIL_TEST);
  s.alphaTest = glIsEnabled(GL_ALPHA_TEST);
  glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &s.offsetFactor);
  glGetFloatv(GL_POLYGON_OFFSET_UNITS, &s.offsetUnits);
  glGetIntegerv(GL_POLYGON_MODE, s.polygonMode);
  return s;
}

void setEnabled(GLenum cap, GLboolean on) {
  if (on) {
    glEnable(cap);
  } else {
    glDisable(cap);
  }
}

void restoreState(const SavedState& s) {
  glColorMask(s.colourMask[0], s.colourMask[1], s.colourMask[2], s.colourMask[3]);
  glDepthMask(s.depthMask);
  setEnabled(GL_POLYGON_OFFSET_FILL, s.offsetFill);
  setEnabled(GL_CULL_FACE, s.cull);
  setEnabled(GL_STENCIL_TEST, s.stencil);
  setEnabled(GL_ALPHA_TEST, s.alphaTest);
  glPolygonOffset(s.offsetFactor, s.offsetUnits);
  glPolygonMode(GL_FRONT, static_cast<GLenum>(s.polygonMode[0]));
  glPolygonMode(GL_BACK, static_cast<GLenum>(s.polygonMode[1]));
}

void drawBoxes(ShellVisibility& v, size_t boxes) {
  glBindBuffer(GL_ARRAY_BUFFER, v.corners.get());
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(boxes * sizeof(ClusterBox)), v.boxes.data());
  glBindBuffer(GL_SHADER_STORAGE_BUFFER, v.seen.get());
  glClearBufferData(GL_SHADER_STORAGE_BUFFER, GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT, nullptr);
  glBindBuffer(GL_SHADER_STORAGE_BUFFER, 0);
  glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 0, v.seen.get());

  const SavedState saved = saveState();
  // Nothing is written but the marks; every fragment of a box counts, on
  // either side, and the box is pulled a little towards the eye so that
  // rounding never lets a box fragment lose where a shell fragment wins.
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_ALPHA_TEST);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(0.0f, -8.0f);
  glUseProgram(v.program.get());
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, nullptr);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, v.boxElements.get());
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(boxes * kBoxTriangles.size()), GL_UNSIGNED_INT, nullptr);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glDisableClientState(GL_VERTEX_ARRAY);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glUseProgram(0);
  restoreState(saved);
  glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 0, 0);

  // Reading the marks waits for the skin and the boxes to be drawn.
  glMemoryBarrier(GL_BUFFER_UPDATE_BARRIER_BIT);
  glBindBuffer(GL_SHADER_STORAGE_BUFFER, v.seen.get());
  glGetBufferSubData(GL_SHADER_STORAGE_BUFFER, 0, static_cast<GLsizeiptr>(boxes * sizeof(uint32_t)), v.visible.data());
  glBindBuffer(GL_SHADER_STORAGE_BUFFER, 0);
}

}  // namespace

void testShellVisibility(ShellVisibility& v, const FurGeometry& geometry, const ShellFaceIndex& index, float reach) {
  v.valid = false;
  if (v.restFrames > 0) {
    --v.restFrames;
    return;
  }
  if (v.unavailable || !shellIndexCovers(index, geometry, 0) || index.data.clusterCount == 0 || !geometry.uploaded ||
      index.data.clusterEntries.size() < index.data.count.size() * (index.data.clusterCount + 1)) {
    return;
  }
  // The boxes stand for the shells only under the frame's depth rule: a
  // shell fragment passes where it is no farther than what was drawn.
  GLint depthFunc = GL_LESS;
  glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
  if (!glIsEnabled(GL_DEPTH_TEST) || (depthFunc != GL_LEQUAL && depthFunc != GL_LESS)) return;
  if (!v.program) {
    v.program.reset(makeBoxProgram());
    if (!v.program) {
      v.unavailable = true;
      return;
    }
  }
  shellClusterBoxes(geometry.shell, index.data.clusterFaces, reach, v.boxes);
  const size_t boxes = v.boxes.size();
  if (boxes != index.data.clusterCount || !ensureBuffers(v, boxes)) return;

  v.visible.assign(boxes, 0);
  drawBoxes(v, boxes);
  // A box reaching in front of the near plane loses the part of its
  // surface there, so its cluster is not judged by it.
  const Mat4 mvp = modelViewProjection();
  for (size_t b = 0; b < boxes; ++b) {
    if (!boxBeyondNearPlane(mvp.data(), v.boxes[b])) v.visible[b] = 1;
  }
  v.valid = true;
  v.hiddenPairs = hiddenShellPairs(index.data, v.visible);
  if (static_cast<double>(v.hiddenPairs) < kWorthwhileHiddenShare * static_cast<double>(index.data.faces.size())) {
    v.restFrames = kRestFrames;
  }
}
