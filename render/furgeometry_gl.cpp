// Streaming the fur vertex records into a GL buffer and drawing ranges of it
// through the client vertex arrays (position, texture coordinates, normal,
// colour), which both the fixed-function skin and the shell programs read.
#include <epoxy/gl.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/furgeometry.h"
#include "render/shellvisibility.h"

namespace {

// Byte size of a record array; because the shell records follow the skin's in the buffer, the
// skin's size is also the byte offset where the shell records begin.
size_t bytesOf(const std::vector<FurVertexRecord>& records) { return records.size() * sizeof(FurVertexRecord); }

}  // namespace

// Creates the buffer on first use and enlarges its store only when this frame's records need more
// room. It then writes the skin at offset 0 and the shell right after, and sets uploaded so the
// draw calls know the buffer matches the arrays.
void uploadFurGeometry(FurGeometry& geometry) {
  if (!geometry.buffer) {
    GLuint name = 0;
    glGenBuffers(1, &name);
    geometry.buffer.reset(name);
  }
  // When glGenBuffers gave no name, uploaded stays false and both draw calls draw nothing.
  if (!geometry.buffer) return;
  const size_t total = bytesOf(geometry.skin) + bytesOf(geometry.shell);
  glBindBuffer(GL_ARRAY_BUFFER, geometry.buffer.get());
  // The store never shrinks: 1000 records and then 800 keep the 1000-record store, and later
  // frames overwrite only part of it.
  if (total > geometry.bufferCapacity) {
    geometry.bufferCapacity = total;
    // A null pointer reserves the store without copying anything; the two sub-data writes below
    // fill it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total), nullptr, GL_STREAM_DRAW);
  }
  if (!geometry.skin.empty()) {
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytesOf(geometry.skin)), geometry.skin.data());
  }
  if (!geometry.shell.empty()) {
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(bytesOf(geometry.skin)),
                    static_cast<GLsizeiptr>(bytesOf(geometry.shell)), geometry.shell.data());
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  geometry.uploaded = true;
}

namespace {

// Points the four client arrays at the records from base on and enables them.
void bindRecordArrays(const FurGeometry& geometry, size_t base) {
  // With a buffer bound, the pointer arguments are byte offsets into it. A record is 15 floats, or
  // 60 bytes, and normal sits at offset 32, so base 3 points the normal array at 3 * 60 + 32 =
  // 212.
  const GLsizei stride = sizeof(FurVertexRecord);
  const auto at = [&](size_t offset) {
    return reinterpret_cast<const void*>(base * sizeof(FurVertexRecord) + offset);
  };
  glBindBuffer(GL_ARRAY_BUFFER, geometry.buffer.get());
  // The texture-coordinate array state applies to the client-active unit, so unit 0 is chosen
  // before the array is enabled.
  glClientActiveTexture(GL_TEXTURE0);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(4, GL_FLOAT, stride, at(offsetof(FurVertexRecord, position)));
  glTexCoordPointer(4, GL_FLOAT, stride, at(offsetof(FurVertexRecord, texCoord)));
  glNormalPointer(GL_FLOAT, stride, at(offsetof(FurVertexRecord, normal)));
  glColorPointer(4, GL_FLOAT, stride, at(offsetof(FurVertexRecord, colour)));
}

void unbindRecordArrays() {
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  // Drawing from colour and normal arrays leaves the current colour and
  // normal undefined; whoever relies on them afterwards sets them (the fin
  // pass restores the last shell corner's, the overlay sets white, which the
  // next frame's ground quad is modulated by).
}

}  // namespace

void drawFurRecords(const FurGeometry& geometry, bool shells, size_t first, size_t count) {
  if (!geometry.buffer || !geometry.uploaded || count == 0) return;
  // A shell index is counted from the first shell record, which comes after every skin record.
  bindRecordArrays(geometry, (shells ? geometry.skin.size() : 0) + first);
  // The array pointers already start at the first record, so drawing starts at 0.
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
  unbindRecordArrays();
}

// Without wait, this returns false while the build runs. With wait, get blocks until the build is
// done.
bool finishShellFaceIndex(ShellFaceIndex& index, bool wait) {
  if (index.uploaded) return true;
  if (!index.pending.valid()) return false;
  if (!wait && index.pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
  index.data = index.pending.get();
  GLuint name = 0;
  glGenBuffers(1, &name);
  index.elements.reset(name);
  // get has consumed pending, so later calls return false too and the index never covers a shell.
  if (!index.elements) return false;
  const auto start = std::chrono::steady_clock::now();
  const std::vector<uint32_t>& elements = index.data.elements;
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index.elements.get());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(elements.size() * sizeof(uint32_t)),
               elements.empty() ? nullptr : elements.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  // Assigning an empty vector also releases the capacity, which clear would keep.
  index.data.elements = std::vector<uint32_t>{};  // the GL side holds them now
  index.uploaded = true;
  index.uploadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return true;
}

void drawShellFaceRange(const FurGeometry& geometry, const ShellFaceIndex& index, int shell) {
  // count is read before any check, so shell must lie within data.count, as shellIndexCovers
  // ensures.
  const uint32_t count = index.data.count[shell];
  if (!geometry.buffer || !geometry.uploaded || count == 0) return;
  bindRecordArrays(geometry, geometry.skin.size());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index.elements.get());
  // Element values are record indices counted from the shell base. The offset is first entries
  // times 3 indices times 4 bytes: first 10 gives 120 bytes, and count 5 draws 15 indices.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count) * 3, GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(static_cast<size_t>(index.data.first[shell]) * 3 * sizeof(uint32_t)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  unbindRecordArrays();
}

// Draws all of the visibility's runs in one multi-draw. runCounts and runOffsets are scratch
// arrays kept in visibility and refilled here, and a run's first and count are measured in faces
// entries.
void drawShellFaceRuns(const FurGeometry& geometry, const ShellFaceIndex& index, ShellVisibility& visibility) {
  if (!geometry.buffer || !geometry.uploaded || visibility.runs.empty()) return;
  visibility.runCounts.clear();
  visibility.runOffsets.clear();
  for (const ShellRun& run : visibility.runs) {
    visibility.runCounts.push_back(static_cast<int32_t>(run.count) * 3);
    visibility.runOffsets.push_back(reinterpret_cast<const void*>(static_cast<size_t>(run.first) * 3 * sizeof(uint32_t)));
  }
  bindRecordArrays(geometry, geometry.skin.size());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index.elements.get());
  glMultiDrawElements(GL_TRIANGLES, visibility.runCounts.data(), GL_UNSIGNED_INT, visibility.runOffsets.data(),
                      static_cast<GLsizei>(visibility.runs.size()));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  unbindRecordArrays();
}
