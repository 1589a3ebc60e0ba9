// Models in every other format (glTF/GLB, FBX, COLLADA, PLY, STL, 3DS, ...)
// read through the Open Asset Import Library into the same ObjModel the OBJ
// reader fills: triangles only, every mesh placed by its node's transform,
// identical corners joined into one vertex (a file that repeats them, as
// STL does, reads as its distinct corners), normals made where the file has
// none or only its faces' (one normal on all three corners), the materials'
// base colour and texture. A model with bones, node keys or morph targets also brings its
// rig (animation/animation.h). Pure: no OpenGL, nothing printed.
#pragma once

#include <functional>
#include <string>

#include "model/objmodel.h"

// Whether furview reads the file through this reader: every name but .obj
// (any case), which keeps the OBJ reader's own rules.
bool readsThroughAssimp(const std::string& path);

// Reads the file. A file the library refuses fails with "PATH: <the
// library's message>" (status 1); a position that is not finite with
// "PATH: vertex N: position (X Y Z) is not finite"; a scene without
// triangles reads as a model without triangles (the caller decides).
// progress, when given, hears how far the library's read and its steps
// have come (as one pass), from the reading thread.
ObjReadResult readAssimpModel(const std::string& path,
                              const std::function<void(const ObjReadProgress&)>& progress = {});
