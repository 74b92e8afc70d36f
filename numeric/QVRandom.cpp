/*
 * Steps a 32-bit state in two 16-bit rounds and derives seeds for it. The seeding functions end in
 * QVSetSeed, which runs the generator to spread the bits of its value.
 */
#include "numeric/QVRandom.h"

#include <ctime>
#include <unistd.h>

namespace {

// Seconds from the Unix epoch to 1 January 2001, the platform's reference date.
constexpr int64_t kReferenceDate = 978307200;

// Goes up with each QVInitSeed, so that calls within the same second start from different values.
uint32_t magic = 42;

uint32_t stirred(uint32_t value) {
    QVRandom(&value);
    QVRandom(&value);
    return value;
}

// x × factor mod 49999 + 1 in 32-bit arithmetic that wraps instead of overflowing.
uint32_t pointSeed(int x, uint32_t factor) {
    // The remainder keeps the sign of the product: x = 1 gives 44445, while x = −1 gives −44443,
    // which wraps to a large unsigned seed.
    int32_t product = static_cast<int32_t>(static_cast<uint32_t>(x) * factor);
    return static_cast<uint32_t>(product % 49999 + 1);
}

}  // namespace

// State 1 gives c = 1, then d = 36864, and answers 36865.
uint32_t QVRandom(uint32_t* seed) {
    uint32_t s = *seed;
    uint32_t c = ((s >> 3) ^ s) & 0xFFFF;
    s = (s >> 16) | (c << 15);
    uint32_t d = ((s >> 3) ^ s) & 0xFFFF;
    s = (s >> 16) | (d << 15);
    *seed = s;
    return d ^ c;
}

double QVFRandom(uint32_t* seed) {
    // The second draw picks one of 49999 steps and the first a place within it, so the result
    // stays below 1.
    uint32_t a = QVRandom(seed) % 49999;
    uint32_t b = QVRandom(seed) % 49999;
    return (b + a / 49999.0) / 49999.0;
}

// A state of 0 maps to itself and would yield only zeros, hence the replacement.
void QVSetSeed(uint32_t* seed, uint32_t value) {
    *seed = value != 0 ? value : 0x42424242u;
    for (int i = 0; i < 4; ++i) QVRandom(seed);
}

void QVInitSeed(uint32_t* seed) {
    uint32_t p = static_cast<uint32_t>(getpid());
    uint32_t k = magic++;
    uint32_t q = static_cast<uint32_t>(static_cast<int64_t>(time(nullptr)) - kReferenceDate);
    QVSetSeed(seed, stirred(p) ^ stirred(k) ^ stirred(q));
}

void QVSetSeedPoint(uint32_t* seed, int x, int y) {
    uint32_t first, second;
    QVSetSeed(&first, pointSeed(x, 44444));
    QVSetSeed(&second, pointSeed(y, 33333));
    // Six base-31 digits reach at most 887503680, so h does not overflow.
    uint32_t h = 0;
    for (int i = 0; i < 3; ++i) {
        h = h * 31 + QVRandom(&first) % 31;
        h = h * 31 + QVRandom(&second) % 31;
    }
    QVSetSeed(seed, h);
}
