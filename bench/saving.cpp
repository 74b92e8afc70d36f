// Save of a 6000 × 4000 RGB picture as an uncompressed TIFF over the file of an earlier save,
// in real time: the written bytes, their flush before the rename, the rename (with the cached
// pages of the file replaced) and the folder's flush. The folder is the system's temporary one,
// which must be on a disk for the flushes to mean anything.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "export/ExportTypes.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/ColorSpaceNames.h"

namespace {

void BM_SaveOverTheLastSave(benchmark::State& state) {
    constexpr int wide = 6000, high = 4000;
    auto bitmap = BitmapImageRep::initWithBitmapDataPlanes(nullptr, wide, high, 8, 3, false, false,
                                                           NSCalibratedRGBColorSpace, 0, 0);
    for (size_t i = 0; i < size_t(wide) * high * 3; ++i) bitmap->bitmapData()[i] = uint8_t(i * 7 + i / 4099);
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "clarivo-bench-saving";
    fs::create_directories(folder);
    const std::string path = (folder / "picture.tiff").string();
    std::string error;
    if (!saveBitmap(*bitmap, path, 0, &error)) return state.SkipWithError(error.c_str());
    for (auto _ : state)
        if (!saveBitmap(*bitmap, path, 0, &error)) return state.SkipWithError(error.c_str());
    state.SetBytesProcessed(state.iterations() * int64_t(wide) * high * 3);
    fs::remove_all(folder);
}
BENCHMARK(BM_SaveOverTheLastSave)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
