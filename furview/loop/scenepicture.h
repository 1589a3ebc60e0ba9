// The scene's last picture, kept in a texture: copied from the back buffer
// once the scene is drawn (before the panel goes over it) and drawn back as
// a quad over the whole window while the scene is at rest, so that only the
// panel is drawn anew. Needs the window's GL context.
#pragma once

#include "render/glname.h"

inline void deleteGlTexture(GLuint name) { glDeleteTextures(1, &name); }
using GlTexture2D = GlName<deleteGlTexture>;

struct ScenePicture {
  GlTexture2D texture;
  int width = 0, height = 0;  // of the picture kept; 0: none
};

// Whether a picture of a window of this size is kept.
inline bool holdsPicture(const ScenePicture& picture, int width, int height) {
  return picture.texture && picture.width == width && picture.height == height && width > 0 && height > 0;
}

// Copies the back buffer (width x height from the corner) into the picture.
void keepScenePicture(ScenePicture& picture, int width, int height);

// Draws the kept picture over the whole back buffer, pixel for pixel; the GL
// state is left as it was found.
void drawScenePicture(const ScenePicture& picture);

// Forgets the picture (the texture stays for the next copy).
inline void dropScenePicture(ScenePicture& picture) { picture.width = picture.height = 0; }
