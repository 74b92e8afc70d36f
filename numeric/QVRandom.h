#pragma once

#include <cstdint>

// A small, fast, repeatable generator over one 32-bit word of state.

// Advances the state and answers a number in 0 … 65535.
uint32_t QVRandom(uint32_t* seed);
// Advances the state and answers a number in [0, 1).
double QVFRandom(uint32_t* seed);
// Seeds the state from value (0 picks a fixed non-zero seed) and mixes it.
void QVSetSeed(uint32_t* seed, uint32_t value);
// Seeds the state from the process, a running counter and the clock: different on every call.
void QVInitSeed(uint32_t* seed);
// Seeds the state from a grid point; the same point always gives the same state.
void QVSetSeedPoint(uint32_t* seed, int x, int y);
