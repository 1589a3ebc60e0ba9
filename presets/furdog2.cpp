// furdog2: the dog with three vertices per triangle, 40 shells further apart.
#include "presets/presets.h"

const Deliverable furdog2Deliverable = {
    "furdog2",
    "./objects/dog.obj",
    FurPreset{
        .growth =
            StrandGrowth{
                .textureSize = 256,
                .shellCount = 40,
                .strandBend = 20,
                .strandLengthVariation = 10,
                .strandDensity = 10,
                .withUndercoat = true,
                .undercoatBend = 7,
                .undercoatLengthVariation = 4,
                .undercoatDensity = 5,
                .undercoatHeight = 15,
            },
        .surface =
            FurSurface{
                .shellSpacing = 0.0015f,
                .shellHeightExponent = 1.5f,
                .meshBuild = MeshBuild::verticesPerTriangle,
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
