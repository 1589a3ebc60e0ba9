// furdog: the dog, dense coat with undercoat, 30 close shells.
#include "presets/presets.h"

const Deliverable furdogDeliverable = {
    "furdog",
    "./objects/dog.obj",
    FurPreset{
        .shellSpacing = 0.001f,
        .textureSize = 256,
        .shellCount = 30,
        .strandBend = 15,
        .strandLengthVariation = 10,
        .strandDensity = 15,
        .withUndercoat = true,
        .undercoatBend = 7,
        .undercoatLengthVariation = 4,
        .undercoatDensity = 5,
        .undercoatHeight = 10,
        .useSkinTexture = false,
        .skinTexturePath = "./textures/fur/gras.tga",
        .useFins = false,
        .fragmentProgramPath = "./shader/furFragment.cg",
        .vertexProgramPath = "./shader/furVertex.cg",
    },
    0.5f,
    MeshBuild::sharedVertices,
};
