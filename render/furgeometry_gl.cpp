// Streaming the fur vertex records into a GL buffer and drawing ranges of it
// through the client vertex arrays (position, texture coordinates, normal,
// colour), which both the fixed-function skin and the shell programs read.
#include <epoxy/gl.h>

#include <cstddef>

#include "render/furgeometry.h"

namespace {

size_t bytesOf(const std::vector<FurVertexRecord>& records) { return records.size() * sizeof(FurVertexRecord); }

}  // namespace

void uploadFurGeometry(FurGeometry& geometry) {
  if (!geometry.buffer) {
    GLuint name = 0;
    glGenBuffers(1, &name);
    geometry.buffer.reset(name);
  }
  if (!geometry.buffer) return;
  const size_t total = bytesOf(geometry.skin) + bytesOf(geometry.shell);
  glBindBuffer(GL_ARRAY_BUFFER, geometry.buffer.get());
  if (total > geometry.bufferCapacity) {
    geometry.bufferCapacity = total;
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

void drawFurRecords(const FurGeometry& geometry, bool shells, size_t first, size_t count) {
  if (!geometry.buffer || !geometry.uploaded || count == 0) return;
  const size_t base = shells ? geometry.skin.size() : 0;
  const GLsizei stride = sizeof(FurVertexRecord);
  const auto at = [&](size_t offset) {
    return reinterpret_cast<const void*>((base + first) * sizeof(FurVertexRecord) + offset);
  };
  glBindBuffer(GL_ARRAY_BUFFER, geometry.buffer.get());
  glClientActiveTexture(GL_TEXTURE0);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(4, GL_FLOAT, stride, at(offsetof(FurVertexRecord, position)));
  glTexCoordPointer(4, GL_FLOAT, stride, at(offsetof(FurVertexRecord, texCoord)));
  glNormalPointer(GL_FLOAT, stride, at(offsetof(FurVertexRecord, normal)));
  glColorPointer(4, GL_FLOAT, stride, at(offsetof(FurVertexRecord, colour)));
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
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
