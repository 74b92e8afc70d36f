/*
 * Replaces operator new and mmap for the whole test program, counting each request before malloc
 * or the raw system call serves it. The counters are atomic, as threads may allocate at once.
 */
#include "AllocationCount.h"

#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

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

namespace {
void count(size_t size) {
    ++allocations;
    // A failed exchange reloads seen, so the loop ends once a value at least as large is stored.
    for (size_t seen = largest; size > seen && !largest.compare_exchange_weak(seen, size);) {
    }
}
}  // namespace

// Pixel buffers are anonymous maps of their own: counted as allocations too.
extern "C" void* mmap(void* address, size_t length, int protection, int flags, int fd, off_t offset) {
    if (flags & MAP_ANONYMOUS) count(length);
    return reinterpret_cast<void*>(::syscall(SYS_mmap, address, length, protection, flags, fd, offset));
}

void* operator new(std::size_t size) {
    count(size);
    // malloc(0) may return null, which would look like exhausted memory.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
