#include "engine/SharpnessModule.h"

#include <algorithm>

#include "engine/ActionDescription.h"

namespace {
enum { Strength, NoiseLevel, MaxChange };
constexpr BlurTableModule::Parameter parameters[] = {
    {"Strength", 0.0}, {"NoiseLevel", 2.0}, {"MaxChange", 20.0}};
}  // namespace

SharpnessModule::SharpnessModule() : BlurTableModule(parameters) { resetInspector(); }

std::string SharpnessModule::nibName() const { return "Sharpness"; }

// transfer(o, b) ≈ o + (k − 1)(o − b) with k = (1 + strength)², outside the noise band and
// within the maximum change; the identity at strength 0.
void SharpnessModule::parametersChanged(const void* sender) {
    const double s = std::max(fieldValue(Strength) / 100, -1.0);
    const double n = fieldValue(NoiseLevel) / 100;
    const double m = fieldValue(MaxChange) / 100;
    // Beyond 2^24 every pair with o ≠ b saturates, so a larger factor (up to infinity for a huge
    // typed strength) gives the same table; the products below stay exact integers.
    const double k = std::min((1 + s) * (1 + s), 16777216.0);
    const int64_t N = floorToInteger(n * 255.0 + 0.5);
    const int64_t M = floorToInteger(m * 255.0 + 0.5);

    int64_t A[256], B[256];
    for (int i = 0; i < 256; ++i) {
        A[i] = floorToInteger(256.0 * i * k + 0.5);
        B[i] = floorToInteger(256.0 * i * (1 - k) + 0.5);
    }
    std::array<uint8_t, 65536>& transfer = transferTable();
    for (int o = 0; o < 256; ++o) {
        for (int b = 0; b < 256; ++b) {
            const int d = o - b;
            int64_t v = o;
            if (d < -N || d > N) {
                v = (A[o] + B[b]) >> 8;  // rounds toward minus infinity
                const int64_t e = v - o;
                if (e < -M) v = o - M;
                if (e > M) v = o + M;
                v = std::clamp<int64_t>(v, 0, 255);
            }
            transfer[o << 8 | b] = static_cast<uint8_t>(v);
        }
    }
    BlurTableModule::parametersChanged(sender);
}

std::string SharpnessModule::lumoraActionRepresentation() const {
    ActionDescription text;
    text.actionTitle("Sharp");
    text.compositing();
    text.intensity();
    text.number("MaxChange", "%.4f", fieldValue(MaxChange) / 100);
    text.moduleName("Sharp");
    text.number("NoiseLevel", "%.4f", fieldValue(NoiseLevel) / 100);
    text.number("Strength", "%.4f", fieldValue(Strength) / 100);
    text.updateTime();
    return text.text();
}
