// furdog2: the dog with three vertices per triangle, 40 shells further apart.
#include "presets/presets.h"

const Deliverable furdog2Deliverable = {
    "furdog2",
    "./objects/dog.obj",
    FurPreset{
        .shellSpacing = 0.0015f,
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
        .useSkinTexture = false,
        .skinTexturePath = "./textures/fur/gras.tga",
        .useFins = false,
        .fragmentProgramPath = "./shader/furFragment.cg",
        .vertexProgramPath = "./shader/furVertex.cg",
    },
    1.5f,
    MeshBuild::verticesPerTriangle,
};
