/*
 * Checks that a buffer starts zeroed, 64 bytes into a memory page, and that copies own separate
 * bytes while moves hand over the same ones.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/foundation/PixelBuffer.h"

namespace {

TEST(PixelBuffer, ZeroedBytes64IntoAPageCopiedAndMovedWhole) {
    const size_t page = size_t(::sysconf(_SC_PAGESIZE));
    // A size of page - 64 ends exactly at the first page's end, and page runs 64 bytes into the
    // next.
    for (size_t size : {size_t(1), page - 64, page, 3 * page + 5}) {
        PixelBuffer buffer(size);
        ASSERT_EQ(buffer.size(), size);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.data()) % page, 64u) << size;
        EXPECT_TRUE(std::all_of(buffer.data(), buffer.data() + size, [](uint8_t b) { return b == 0; })) << size;
        // Steps of 7 repeat only after 256 bytes, so misplaced bytes show up in the comparisons.
        for (size_t i = 0; i < size; ++i) buffer.data()[i] = uint8_t(i * 7);

        const PixelBuffer copy(buffer);
        ASSERT_EQ(copy.size(), size);
        EXPECT_NE(copy.data(), buffer.data());
        EXPECT_TRUE(std::equal(copy.data(), copy.data() + size, buffer.data())) << size;

        const uint8_t* bytes = buffer.data();
        PixelBuffer moved(std::move(buffer));
        // The address is unchanged, so the move copied no bytes.
        EXPECT_EQ(moved.data(), bytes);
        EXPECT_TRUE(buffer.empty());
        EXPECT_EQ(buffer.data(), nullptr);
        moved = copy;  // a copy of its own again
        EXPECT_NE(moved.data(), copy.data());
        EXPECT_TRUE(std::equal(copy.data(), copy.data() + size, moved.data())) << size;
    }
    const PixelBuffer none(0);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.data(), nullptr);
}

}  // namespace
