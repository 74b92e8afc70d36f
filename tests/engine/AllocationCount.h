#pragma once

#include <cstddef>

// The number of allocations through operator new and anonymous maps (the pixel buffers) in this
// test program so far, so that a test can show that a path makes none, and the largest of them,
// to show that one makes no large one.
long allocationCount();
// The largest single allocation since the last reset.
size_t largestAllocation();
void resetLargestAllocation();
