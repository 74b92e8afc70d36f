#include "engine/NoiseReductionModule.h"

#include <cmath>
#include <cstdlib>

#include "engine/ActionDescription.h"

namespace {
enum { NoiseLevel, Reduction };
constexpr BlurTableModule::Parameter parameters[] = {{"NoiseLevel", 0.0}, {"Reduction", 75.0}};
}  // namespace

NoiseReductionModule::NoiseReductionModule() : BlurTableModule(parameters) { resetInspector(); }

std::string NoiseReductionModule::nibName() const { return "NoiseReduction"; }

// Full reduction up to the difference L, none from H + 1 on, a linear ramp between.
void NoiseReductionModule::parametersChanged(const void* sender) {
    const double n = fieldValue(NoiseLevel) / 100;
    double r = fieldValue(Reduction) / 100;
    if (r > 1.0) r = 1.0;
    if (r < 0.0) r = 0.0;
    // H and L are whole numbers held in doubles: exact for any level a field sensibly holds, and
    // for larger ones, up to ±infinity, the ramp keeps the direction it has there instead of
    // being cut to an integer range.
    const double T = n * 255.0;
    const double H = std::floor(T + 0.5);
    const double L = std::floor(0.75 * T + 0.5);

    // A negative noise level can make the ramp's length zero or negative; the ratio then
    // follows IEEE arithmetic (x / 0 is ±infinity, 0 / 0 is NaN and counts as 0).
    int W[256];
    for (int i = 0; i < 256; ++i) {
        double q = (i - L) / (H - L + 1);
        if (!(q > 0)) q = 0;
        if (q > 1) q = 1;
        W[i] = static_cast<int>(floorToInteger(256 * r * (1 - q) + 0.5));
    }
    std::array<uint8_t, 65536>& transfer = transferTable();
    for (int o = 0; o < 256; ++o) {
        for (int b = 0; b < 256; ++b) {
            const int w = W[std::abs(o - b)];
            transfer[o << 8 | b] = static_cast<uint8_t>(w <= 0 ? o : (w * b + (256 - w) * o) >> 8);
        }
    }
    BlurTableModule::parametersChanged(sender);
}

std::string NoiseReductionModule::lumoraActionRepresentation() const {
    ActionDescription text;
    text.actionTitle("Noise Reduction");
    text.compositing();
    text.intensity();
    text.moduleName("NoiseReduction");
    text.number("NoiseLevel", "%.4f", fieldValue(NoiseLevel) / 100);
    text.number("Reduction", "%.4f", fieldValue(Reduction) / 100);
    text.updateTime();
    return text.text();
}
