// The fur record (fur/preset.h) under the names the rest of the tree uses.
#pragma once

#include "fur/preset.h"

using fur::FurDisplay;
using fur::FurDynamics;
using fur::FurPreset;
using fur::FurSurface;
using fur::HairDriver;
using fur::MeshBuild;
using fur::ShaderPair;
using fur::ShaderPaths;
using fur::StrandGrowth;
using fur::shaderFilesOf;
using fur::shaderPathsOf;
using fur::kGravityStrength;
using fur::kHairDamping;
using fur::kHairMass;
using fur::kHairSpring;
using fur::kHairTimeStep;
using fur::kMaxShellTriangles;
using fur::kMaxShells;
using fur::kMaxTextureSize;
using fur::kMinShellTriangles;
using fur::kShellDetailAutomatic;
using fur::kShellDetailFull;
