// Deterministic procedural noise for the texture painters: integer hashing,
// tileable value noise and its fractal sum. No global state, no seeding.
#pragma once

#include <cstdint>

// Well-mixed 32-bit hash of a lattice point and a seed.
uint32_t hash2(int x, int y, uint32_t seed);

// Hash mapped to [0, 1).
float hashUnit(int x, int y, uint32_t seed);

// Smooth value noise in [0, 1]; the lattice repeats every `period` cells so a
// picture sampled over a whole number of periods tiles without seams.
float valueNoise(float x, float y, int periodX, int periodY, uint32_t seed);

// Sum of `octaves` noise layers, each twice the frequency and half the weight
// of the previous one, normalised back to [0, 1].
float fractalNoise(float x, float y, int periodX, int periodY, int octaves, uint32_t seed);
