#include "AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
std::atomic<size_t> largest{0};
}

long allocationCount() { return allocations; }
size_t largestAllocation() { return largest; }
void resetLargestAllocation() { largest = 0; }

void* operator new(std::size_t size) {
    ++allocations;
    for (size_t seen = largest; size > seen && !largest.compare_exchange_weak(seen, size);) {
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
