// Pictures of the current framebuffer, and their PNG files.
#include <epoxy/gl.h>

#include "fur/scene.h"
#include "image/pngfile.h"

namespace fur {

Picture readPicture(const Viewport& viewport) {
  Picture picture;
  // A viewport of zero or negative size gives an empty picture.
  if (viewport.width <= 0 || viewport.height <= 0) return picture;
  std::vector<uint8_t> bottomUp(static_cast<size_t>(viewport.width) * viewport.height * 4);
  // An alignment of 1 packs the rows tightly, width * 4 bytes each, matching the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(viewport.x, viewport.y, viewport.width, viewport.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  // glReadPixels returns the bottom row first, and pictureFromGlRows makes the picture from those
  // rows.
  const RgbaPicture rows = pictureFromGlRows(bottomUp, viewport.width, viewport.height);
  picture.width = rows.width;
  picture.height = rows.height;
  picture.rgba = rows.pixels;
  return picture;
}

std::optional<Failure> writePicture(const std::string& path, const Picture& picture) {
  const RgbaPicture rows{picture.width, picture.height, picture.rgba};
  // The PNG writer's problem is prefixed with the path.
  if (const auto problem = writePngFile(path, rows))
    return Failure{{Message{Stream::err, path + ": " + *problem + "\n"}}};
  return std::nullopt;
}

}  // namespace fur
