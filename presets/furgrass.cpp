// furgrass: a meadow; 128 shells of long blades, main coat only, grass skin.
#include "presets/presets.h"

const Deliverable furgrassDeliverable = {
    "furgrass",
    "./objects/my1.obj",
    FurPreset{
        .growth =
            StrandGrowth{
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
            },
        .surface =
            FurSurface{
                .shellSpacing = 0.005f,
                .shellHeightExponent = 0.5f,
                .meshBuild = MeshBuild::sharedVertices,
                .useFins = false,
                .shaders = ShaderPair::grass,
                .useSkinTexture = true,
                .skinTexturePath = "./textures/fur/gras.tga",
            },
        // The programs start with the hair step, gravity off and everything drawn.
        .dynamics = FurDynamics{},
        .display = FurDisplay{},
    },
};
