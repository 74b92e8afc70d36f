/*
 * Times the colour count, histogram and signature on generated pictures, each built before its
 * timed loop. Count and histogram run on meshed RGB and on a second layout: separate planes for
 * the count, a fourth sample for the histogram.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "analysis/QVColorCounter.h"
#include "analysis/QVImageHistogram.h"
#include "analysis/QVImageSignature.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/ColorSpaceNames.h"

namespace {

// A 2000 × 1500 photograph-sized picture, meshed (fast paths) or planar with alpha.
std::shared_ptr<BitmapImageRep> picture(int samples, bool planar) {
    // Given no planes, the bitmap provides its own storage, which is filled below.
    auto bitmap = BitmapImageRep::initWithBitmapDataPlanes(
        nullptr, 2000, 1500, 8, samples, samples == 4, planar, NSDeviceRGBColorSpace, 0, 0);
    uint8_t* planes[5];
    bitmap->getBitmapDataPlanes(planes);
    uint32_t state = 1;
    // Bytes of one plane, row padding included: unpadded, 9,000,000 for meshed RGB but 3,000,000
    // for each of three planes.
    const size_t bytes = size_t(bitmap->bytesPerRow()) * 1500;
    for (int p = 0; p < bitmap->numberOfPlanes(); ++p)
        for (size_t i = 0; i < bytes; ++i) {
            // The fixed start makes every run use the same bytes. Unsigned overflow wraps; the top
            // byte is taken because the low bits of such a generator repeat quickly. The first
            // state, 1015568748, gives 60.
            state = state * 1664525u + 1013904223u;
            planes[p][i] = uint8_t(state >> 24);
        }
    return bitmap;
}

void BM_NumberOfColorsMeshed(benchmark::State& state) {
    auto bitmap = picture(3, false);
    for (auto _ : state) benchmark::DoNotOptimize(numberOfColors(*bitmap));
}
BENCHMARK(BM_NumberOfColorsMeshed)->Unit(benchmark::kMillisecond);

void BM_NumberOfColorsRowReader(benchmark::State& state) {
    auto bitmap = picture(3, true);
    for (auto _ : state) benchmark::DoNotOptimize(numberOfColors(*bitmap));
}
BENCHMARK(BM_NumberOfColorsRowReader)->Unit(benchmark::kMillisecond);

void BM_HistogramMeshed(benchmark::State& state) {
    auto bitmap = picture(3, false);
    std::vector<uint64_t> h(QVHistogramCounts);
    for (auto _ : state) imageHistogram(*bitmap, h.data());
}
BENCHMARK(BM_HistogramMeshed)->Unit(benchmark::kMillisecond);

void BM_HistogramRowReader(benchmark::State& state) {
    auto bitmap = picture(4, false);
    std::vector<uint64_t> h(QVHistogramCounts);
    for (auto _ : state) imageHistogram(*bitmap, h.data());
}
BENCHMARK(BM_HistogramRowReader)->Unit(benchmark::kMillisecond);

void BM_ImageSignature(benchmark::State& state) {
    auto bitmap = picture(3, false);
    for (auto _ : state) benchmark::DoNotOptimize(imageSignature(*bitmap));
}
BENCHMARK(BM_ImageSignature)->Unit(benchmark::kMillisecond);

}  // namespace
