// The skin test on the GL side: the cluster boxes drawn without colour or
// depth writes after the skin, each passing fragment marking its cluster in
// a storage buffer. A fence follows the boxes; the marks are read through a
// lasting mapping once it has signalled, never waited for.
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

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
// buffers and early fragment tests, GL 4.3, and buffers mapped while the GL
// writes them, 4.4); then every cluster shows.
GLuint makeBoxProgram() {
  if (epoxy_gl_version() < 44) return 0;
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

bool ensureElements(ShellVisibility& v, size_t boxes) {
  if (boxes <= v.elementBoxes && v.boxElements) return true;
  GLuint name = 0;
  glGenBuffers(1, &name);
  v.boxElements.reset(name);
  v.elementBoxes = 0;
  if (!v.boxElements) return false;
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
  v.elementBoxes = boxes;
  return true;
}

// The slot's buffers, for boxes boxes; call only on a slot no test is in
// flight in.
bool ensureSlotBuffers(ShellTestSlot& slot, size_t boxes) {
  if (boxes <= slot.capacity && slot.seenWords != nullptr && slot.corners) return true;
  GLuint names[2] = {0, 0};
  glGenBuffers(2, names);
  slot.seen.reset(names[0]);
  slot.corners.reset(names[1]);
  slot.seenWords = nullptr;
  slot.capacity = 0;
  if (!slot.seen || !slot.corners) return false;
  glBindBuffer(GL_ARRAY_BUFFER, slot.corners.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(boxes * sizeof(ClusterBox)), nullptr, GL_STREAM_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  // Mapped for good: the marks are read without a GL call that could wait.
  const GLbitfield access = GL_MAP_READ_BIT | GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;
  const auto bytes = static_cast<GLsizeiptr>(boxes * sizeof(uint32_t));
  glBindBuffer(GL_SHADER_STORAGE_BUFFER, slot.seen.get());
  glBufferStorage(GL_SHADER_STORAGE_BUFFER, bytes, nullptr, access);
  slot.seenWords = static_cast<uint32_t*>(glMapBufferRange(GL_SHADER_STORAGE_BUFFER, 0, bytes, access));
  glBindBuffer(GL_SHADER_STORAGE_BUFFER, 0);
  if (slot.seenWords == nullptr) return false;
  slot.capacity = boxes;
  return true;
}

ShellTestView currentView(const ShellFaceIndexData& data, GLint depthFunc) {
  ShellTestView view;
  Mat4 modelView;
  Mat4 projection;
  glGetFloatv(GL_MODELVIEW_MATRIX, modelView.m.data());
  glGetFloatv(GL_PROJECTION_MATRIX, projection.m.data());
  const Mat4 mvp = multiplyMat4(projection, modelView);
  std::copy(mvp.m.begin(), mvp.m.end(), view.modelViewProj);
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  std::copy(viewport, viewport + 4, view.viewport);
  glGetFloatv(GL_DEPTH_RANGE, view.depthRange);
  view.depthFunc = depthFunc;
  GLint framebuffer = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
  view.framebuffer = framebuffer;
  view.clusterFaces = data.clusterFaces;
  view.clusterCount = data.clusterCount;
  return view;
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

void drawBoxes(const ShellVisibility& v, ShellTestSlot& slot) {
  const size_t boxes = slot.boxes.size();
  glBindBuffer(GL_ARRAY_BUFFER, slot.corners.get());
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(boxes * sizeof(ClusterBox)), slot.boxes.data());
  // No test is in flight in the slot: its marks can be cleared from here.
  std::fill(slot.seenWords, slot.seenWords + boxes, 0u);
  glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 0, slot.seen.get());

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

  // The marks reach the mapping by the time the fence signals; the flush
  // lets it signal without anyone waiting for it. llvmpipe carries out any
  // barrier as a glFinish (the wait this test must not make); there the
  // marks are stores of its raster threads, all made before the fence that
  // follows them signals, into the very memory the mapping shows.
  if (!v.barrierFinishes) glMemoryBarrier(GL_CLIENT_MAPPED_BUFFER_BARRIER_BIT);
  slot.drawn.reset(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
  glFlush();
}

bool signalled(const GlFence& fence) {
  if (!fence) return false;
  const GLenum status = glClientWaitSync(fence.get(), 0, 0);
  return status == GL_ALREADY_SIGNALED || status == GL_CONDITION_SATISFIED;
}

// Takes a finished test's marks (a box reaching in front of the near plane
// loses the part of its surface there, so its cluster is not judged by it)
// and decides whether the test is worth running on the next frames.
void readSlot(ShellVisibility& v, ShellTestSlot& slot, const ShellFaceIndexData& data) {
  const size_t boxes = slot.boxes.size();
  slot.visible.resize(boxes);
  for (size_t b = 0; b < boxes; ++b) {
    slot.visible[b] = slot.seenWords[b] != 0 || !boxBeyondNearPlane(slot.view.modelViewProj, slot.boxes[b]) ? 1 : 0;
  }
  slot.read = true;
  if (slot.view.clusterCount != data.clusterCount) return;
  v.hiddenPairs = hiddenShellPairs(data, slot.visible);
  if (static_cast<double>(v.hiddenPairs) < kWorthwhileHiddenShare * static_cast<double>(data.faces.size())) {
    v.restFrames = kRestFrames;
  }
}

// The finished tests not read yet, read; none is waited for.
void readFinishedSlots(ShellVisibility& v, const ShellFaceIndexData& data) {
  for (ShellTestSlot& slot : v.slots) {
    if (slot.issued && !slot.read && signalled(slot.drawn)) readSlot(v, slot, data);
  }
}

// The newest finished test made on this view and this skin, or null.
const ShellTestSlot* keptSlot(const ShellVisibility& v, const ShellTestView& view,
                              std::span<const FurVertexRecord> skin) {
  const ShellTestSlot* best = nullptr;
  for (const ShellTestSlot& slot : v.slots) {
    if (!slot.read || (best != nullptr && slot.order < best->order)) continue;
    if (sameTestView(slot.view, view) && sameSkinPositions(skin, slot.skinPositions)) best = &slot;
  }
  return best;
}

// The slot the next test goes into: the oldest with no test in flight,
// other than kept.
ShellTestSlot* freeSlot(ShellVisibility& v, const ShellTestSlot* kept) {
  ShellTestSlot* best = nullptr;
  for (ShellTestSlot& slot : v.slots) {
    if ((slot.issued && !slot.read) || &slot == kept) continue;
    if (best == nullptr || slot.order < best->order) best = &slot;
  }
  return best;
}

}  // namespace

void forgetShellVisibilityAnswer(ShellVisibility& v) {
  v.valid = false;
  v.thisFrame = false;
  v.pendingSlot = -1;
}

void testShellVisibility(ShellVisibility& v, const FurGeometry& geometry, const ShellFaceIndex& index, float reach) {
  forgetShellVisibilityAnswer(v);
  if (v.restFrames > 0) {
    --v.restFrames;
    return;
  }
  const ShellFaceIndexData& data = index.data;
  if (v.unavailable || !shellIndexCovers(index, geometry, 0) || data.clusterCount == 0 || !geometry.uploaded ||
      data.clusterEntries.size() < data.count.size() * (data.clusterCount + 1)) {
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
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    v.barrierFinishes = renderer != nullptr && std::strstr(renderer, "llvmpipe") != nullptr;
  }
  // The skin is rasterised while the boxes are worked out.
  glFlush();
  readFinishedSlots(v, data);
  const ShellTestView view = currentView(data, depthFunc);
  shellClusterBoxes(geometry.shell, data.clusterFaces, reach, v.boxes);
  const size_t boxes = v.boxes.size();
  if (boxes != data.clusterCount) return;

  // An older test on the same view and skin holds for the clusters whose
  // shells stayed inside the boxes it tested: the depth under its boxes then
  // is the depth now, and it only comes nearer. It is applied while the GL
  // draws this frame's boxes, unless this frame's test needs its slot.
  const ShellTestSlot* kept = keptSlot(v, view, geometry.skin);
  ShellTestSlot* slot = freeSlot(v, kept);
  if (slot == nullptr && kept != nullptr) {
    keptShellAnswer(kept->visible, kept->boxes, v.boxes, v.visible);
    v.valid = true;
    kept = nullptr;
    slot = freeSlot(v, nullptr);
  }
  if (slot != nullptr && ensureElements(v, boxes) && ensureSlotBuffers(*slot, boxes)) {
    growClusterBoxes(v.boxes, kKeptAnswerGrowth * reach, slot->boxes);
    slot->view = view;
    slot->read = false;
    slot->order = ++v.issuedTests;
    drawBoxes(v, *slot);
    slot->issued = static_cast<bool>(slot->drawn);
    if (slot->issued) v.pendingSlot = static_cast<int>(slot - v.slots.data());
  }
  if (kept != nullptr) {
    keptShellAnswer(kept->visible, kept->boxes, v.boxes, v.visible);
    v.valid = true;
  }
  // Work for the time the GL draws the boxes; the shells take the answer.
  if (slot != nullptr && slot->issued) keepSkinPositions(geometry.skin, slot->skinPositions);
}

void takeReadyShellVisibility(ShellVisibility& v, const ShellFaceIndex& index) {
  if (v.pendingSlot < 0) return;
  ShellTestSlot& slot = v.slots[static_cast<size_t>(v.pendingSlot)];
  if (!signalled(slot.drawn)) return;
  v.pendingSlot = -1;
  readSlot(v, slot, index.data);
  if (slot.visible.size() != v.boxes.size()) return;
  // This frame's own answer stands on nothing but this frame's depth: it
  // replaces an older one.
  v.visible = slot.visible;
  v.valid = true;
  v.thisFrame = true;
}
