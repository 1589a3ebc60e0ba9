// Skin test, fragment stage: a fragment of a cluster's box that passed the
// depth test marks the cluster as possibly showing. The test runs before
// this program, so fragments behind the skin mark nothing. Each box is 12
// triangles, drawn in cluster order.
#version 430 compatibility

layout(early_fragment_tests) in;

layout(std430, binding = 0) buffer ClusterSeen {
  uint seen[];
};

void main() { seen[gl_PrimitiveID / 12] = 1u; }
