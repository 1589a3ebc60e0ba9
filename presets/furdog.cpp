// furdog: the dog, dense coat with undercoat, 30 close shells.
#include "presets/presets.h"

const Deliverable furdogDeliverable = {
    "furdog",
    "./objects/dog.obj",
    FurPreset{
        .growth =
            StrandGrowth{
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
            },
        .surface =
            FurSurface{
                .shellSpacing = 0.001f,
                .shellHeightExponent = 0.5f,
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
