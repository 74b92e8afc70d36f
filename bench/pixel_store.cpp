// The pixel store's hot paths on camera-sized pictures: conversion from a decoded 6000 × 4000
// RGB TIFF, a 1920 × 1080 screen cut, and the two-pass blur.
#include <benchmark/benchmark.h>

#include "bench/BenchPictures.h"
#include "engine/CompactBitmap.h"
#include "platform/image/BitmapImageRep.h"

namespace {

void BM_InitWithBitmapRGBTIFF(benchmark::State& state) {
    auto bitmap = BitmapImageRep::initWithData(photo()->TIFFRepresentationUsingCompression(1, 0));
    if (!bitmap) return state.SkipWithError("the TIFF did not decode");
    for (auto _ : state) benchmark::DoNotOptimize(CompactBitmap::initWithBitmap(bitmap.get()));
}
BENCHMARK(BM_InitWithBitmapRGBTIFF)->Unit(benchmark::kMillisecond);

// Arguments: the cut rectangle's size in source pixels (1920 is a cut at zoom 1, 6000 the
// whole picture reduced).
void BM_CutFromRect1920x1080(benchmark::State& state) {
    auto source = photo();
    float w = float(state.range(0)), h = w * 1080 / 1920;
    Rect rect(100, 100, w, h);
    for (auto _ : state) benchmark::DoNotOptimize(source->cutFromRect(rect, 1920, 1080));
}
BENCHMARK(BM_CutFromRect1920x1080)->Arg(1920)->Arg(6000)->Unit(benchmark::kMillisecond);

void BM_PerformGaussianBlur2(benchmark::State& state) {
    auto store = photo()->copy();
    for (auto _ : state) store->performGaussianBlur(2);
}
BENCHMARK(BM_PerformGaussianBlur2)->Unit(benchmark::kMillisecond);

}  // namespace
