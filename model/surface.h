// Which way a model's faces are wound: whether its triangles close a surface,
// the volume they enclose (its sign says inward or outward), and turning the
// winding round. The fur grows along the normals of the faces as they are
// wound, so a model wound inward grows its fur inside itself.
#pragma once

#include "model/objmodel.h"

struct ObjSurface {
  // Every edge, with corners at equal positions taken as one corner, is met
  // by the triangles as often in one direction as in the other: the surface
  // is closed and its faces are wound alike. Without a triangle, false.
  bool closed = false;
  // Volume enclosed by the triangles as wound: positive when they turn
  // counter-clockwise seen from outside (facet normals pointing out). It has
  // a meaning only for a closed surface.
  double signedVolume = 0.0;
};

ObjSurface measureSurface(const ObjModel& model);

// Reverses every triangle's winding: corners 2 and 3 change places with
// their normal and texture coordinate indices, and facet normals already
// made turn round. The model's normals turn too when, on the whole, they
// point the way the faces were wound (an exporter that turned the model
// inside out turned both); normals that already point the other way stay.
void reverseWinding(ObjModel& model);
