// fursp: the fur ball, 35 shells with a short undercoat.
#include "presets/presets.h"

const Deliverable furspDeliverable = {
    "fursp",
    "./objects/sp.obj",
    FurPreset{
        .shellSpacing = 0.003f,
        .textureSize = 128,
        .shellCount = 35,
        .strandBend = 15,
        .strandLengthVariation = 15,
        .strandDensity = 30,
        .withUndercoat = true,
        .undercoatBend = 2,
        .undercoatLengthVariation = 2,
        .undercoatDensity = 5,
        .undercoatHeight = 15,
        .useSkinTexture = false,
        .skinTexturePath = "./textures/fur/gras.tga",
        .useFins = false,
        .fragmentProgramPath = "./shader/furFragment.cg",
        .vertexProgramPath = "./shader/furVertex.cg",
    },
    1.5f,
    MeshBuild::sharedVertices,
};
