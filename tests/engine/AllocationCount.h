#pragma once

// The number of allocations through operator new in this test program so far, so that a test
// can show that a path makes none.
long allocationCount();
