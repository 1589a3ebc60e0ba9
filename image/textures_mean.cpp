// Mean colour of an image file, for callers that only need the colour.
#include "image/imagefile.h"
#include "image/textures.h"

MeanColourResult averageTgaColourOfFile(const char* path) {
  MeanColourResult result;
  if (path == nullptr) {
    result.failure = tgaFailure("(no file name)", "no image file given");
    return result;
  }
  TgaReadResult read = readImageFile(path);
  if (read.failure) {
    result.failure = read.failure;
    return result;
  }
  result.colour = averageTgaColour(*read.image);
  return result;
}
