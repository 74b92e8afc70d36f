// The colour conversion of one 1920 × 1080 frame from a wide-gamut picture profile to sRGB, as
// a document window draws it: the transform made once, applied on every core (and on one, for
// comparison), in milliseconds per frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/foundation/Data.h"
#include "platform/view/DisplayTransform.h"
#include "support/TestProfiles.h"

namespace {

constexpr int frameWidth = 1920, frameHeight = 1080, rowBytes = 3 * frameWidth;

const Data& frame() {
    static const Data pixels = [] {
        Data p(size_t(rowBytes) * frameHeight);
        for (int y = 0; y < frameHeight; ++y)
            for (int i = 0; i < rowBytes; ++i) p[size_t(y) * rowBytes + i] = uint8_t(i / 7 + y / 3 + (i * y) % 13);
        return p;
    }();
    return pixels;
}

void convertFrame(benchmark::State& state) {
    setenv("CLARIVO_THREADS", std::to_string(state.range(0)).c_str(), 1);
    const auto transform = DisplayTransform::initWithProfiles(adobeLikeProfile(), Data());
    Data out(frame().size());
    for (auto _ : state) {
        transform->apply(frame().data(), rowBytes, out.data(), rowBytes, frameWidth, frameHeight);
        benchmark::DoNotOptimize(out.data());
    }
    unsetenv("CLARIVO_THREADS");
    state.SetItemsProcessed(state.iterations() * int64_t(frameWidth) * frameHeight);
}
// 0 stands for the hardware's concurrency.
BENCHMARK(convertFrame)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void makeTransform(benchmark::State& state) {
    const Data picture = adobeLikeProfile();
    for (auto _ : state) benchmark::DoNotOptimize(DisplayTransform::initWithProfiles(picture, Data()));
}
BENCHMARK(makeTransform)->Unit(benchmark::kMillisecond);

}  // namespace
