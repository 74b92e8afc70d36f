#pragma once

#include <cstddef>
#include <cstdint>

// Memory for a picture: zeroed pages fresh from the kernel (an anonymous map of its own), so
// nothing fills them on one thread before the decoders and tools write them on every thread.
// The bytes start 64 bytes into the map: page-aligned pixels make copies from file offsets
// such as TIFF's 8 run misaligned. Transparent huge pages stay off for the map: they cut the
// page faults but slow the tools' passes over the picture.
class PixelBuffer {
public:
    PixelBuffer() = default;
    // size zeroed bytes; throws std::bad_alloc when the kernel gives no memory.
    explicit PixelBuffer(size_t size);
    PixelBuffer(const PixelBuffer& other);
    PixelBuffer(PixelBuffer&& other) noexcept;
    PixelBuffer& operator=(const PixelBuffer& other);
    PixelBuffer& operator=(PixelBuffer&& other) noexcept;
    ~PixelBuffer();

    uint8_t* data() { return bytes_; }
    const uint8_t* data() const { return bytes_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // Where the bytes start in the map.
    static constexpr size_t offset = 64;

private:
    void release() noexcept;

    uint8_t* bytes_ = nullptr;
    size_t size_ = 0;
};
