// The tests' pictures are the PNG files of image/ (pictures in and out).
#pragma once

#include "image/pngfile.h"
