// The texture painters: one function per picture the viewer loads. Each one
// is a pure function of its size, so every run paints the same pixels.
#pragma once

#include "tools/assetgen/picture.h"

// Ground and plants.
Picture paintLawn(int width, int height);    // mown lawn with stripes, under the model
Picture paintGrass(int width, int height);   // dense grass blades (skin of the grass patch)
Picture paintMeadow(int width, int height);  // meadow with scattered flowers
Picture paintField(int width, int height);   // ripe field with furrows

// Pelts.
Picture paintZebra(int width, int height);
Picture paintMulticolourPelt(int width, int height);  // calico patches with streaks, varying alpha
Picture paintBrownPelt(int width, int height);
Picture paintAgoutiPelt(int width, int height);       // grey-brown banded fur
Picture paintSheepskin(int width, int height);        // cream wool curls

// Carpets.
Picture paintPersianCarpet(int width, int height);
Picture paintRagRug(int width, int height);  // striped rug with transparent gaps between fringe threads

// Banner with the "SHAKE IT!" lettering on a transparent background.
Picture paintShakeBanner(int width, int height);
