/*
 * Gives each non-empty buffer its own anonymous mmap, with the bytes starting at a fixed offset
 * inside it. Only bytes_ and size_ are kept: release works out the map's start and length from
 * them, so both must change together. An empty buffer has a null pointer and no map. Copies
 * allocate a map and duplicate the bytes, while moves hand the map over.
 */
#include "platform/foundation/PixelBuffer.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define CLARIVO_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define CLARIVO_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define CLARIVO_POISON(address, size) ((void)(address), (void)(size))
#define CLARIVO_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace {

// Rounds offset plus size up to whole pages: with 4096-byte pages, 4032 bytes need 4096 and 4033
// need 8192.
size_t mapLength(size_t size) {
    const size_t page = size_t(::sysconf(_SC_PAGESIZE));
    return (PixelBuffer::offset + size + page - 1) / page * page;
}

}  // namespace

PixelBuffer::PixelBuffer(size_t size) {
    if (size == 0) return;
    // Keeps the additions in mapLength from wrapping round to a small length.
    if (size > SIZE_MAX / 2) throw std::bad_alloc();
    const size_t length = mapLength(size);
    void* map = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) throw std::bad_alloc();
#ifdef MADV_NOHUGEPAGE
    ::madvise(map, length, MADV_NOHUGEPAGE);
#endif
    bytes_ = static_cast<uint8_t*>(map) + offset;
    size_ = size;
    // The slack around the bytes is out of bounds for the address sanitizer too.
    CLARIVO_POISON(map, offset);
    CLARIVO_POISON(bytes_ + size_, length - offset - size_);
}

PixelBuffer::PixelBuffer(const PixelBuffer& other) : PixelBuffer(other.size_) {
    if (size_) std::memcpy(bytes_, other.bytes_, size_);
}

PixelBuffer::PixelBuffer(PixelBuffer&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)), size_(std::exchange(other.size_, 0)) {}

PixelBuffer& PixelBuffer::operator=(const PixelBuffer& other) {
    // The copy is made first, so if its allocation throws, this buffer still has its old bytes.
    if (this != &other) *this = PixelBuffer(other);
    return *this;
}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept {
    if (this != &other) {
        release();
        bytes_ = std::exchange(other.bytes_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

PixelBuffer::~PixelBuffer() { release(); }

void PixelBuffer::release() noexcept {
    if (!bytes_) return;
    uint8_t* map = bytes_ - offset;
    const size_t length = mapLength(size_);
    // A later map may get the same addresses and must not inherit the poison.
    CLARIVO_UNPOISON(map, length);
    ::munmap(map, length);
    bytes_ = nullptr;
    size_ = 0;
}
