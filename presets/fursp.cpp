// fursp: the fur ball, 35 shells with a short undercoat.
#include "presets/presets.h"

const Deliverable furspDeliverable = {
    "fursp",
    "./objects/sp.obj",
    FurPreset{
        .growth =
            StrandGrowth{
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
            },
        .surface =
            FurSurface{
                .shellSpacing = 0.003f,
                .shellHeightExponent = 1.5f,
                .meshBuild = MeshBuild::sharedVertices,
                .useFins = false,
                .shaders = ShaderPair::fur,
                .useSkinTexture = false,
                .skinTexturePath = "./textures/fur/gras.tga",
            },
        // The programs start with the hair step, gravity off and everything drawn.
        .dynamics = FurDynamics{},
        .display = FurDisplay{},
    },
};
