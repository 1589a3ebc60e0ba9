// furgrass: a meadow; 128 shells of long blades, main coat only, grass skin.
#include "presets/presets.h"

const Deliverable furgrassDeliverable = {
    "furgrass",
    "./objects/my1.obj",
    FurPreset{
        .shellSpacing = 0.005f,
        .textureSize = 128,
        .shellCount = 128,
        .strandBend = 45,
        .strandLengthVariation = 28,
        .strandDensity = 30,
        .withUndercoat = false,
        .undercoatBend = 2,
        .undercoatLengthVariation = 2,
        .undercoatDensity = 4,
        .undercoatHeight = 5,
        .useSkinTexture = true,
        .skinTexturePath = "./textures/fur/gras.tga",
        .useFins = false,
        .fragmentProgramPath = "./shader/grassFragment.cg",
        .vertexProgramPath = "./shader/notLinearVertex.cg",
    },
    0.5f,
    MeshBuild::sharedVertices,
};
