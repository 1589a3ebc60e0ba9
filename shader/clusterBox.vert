// Skin test, vertex stage: a cluster box corner, placed as the skin was.
#version 430 compatibility

void main() { gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex; }
