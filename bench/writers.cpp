// The export writers on a 6000 × 4000 RGB photograph (the bundled sample, resampled), in
// megabytes of picture per second, and the platform TIFF writer beside libtiff's tiffcp
// writing the same picture from an uncompressed TIFF file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "export/DCSWriter.h"
#include "export/EPSWriter.h"
#include "export/JPEGOutput.h"
#include "platform/foundation/Data.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/ColorSpaceNames.h"

// POSIX leaves this declaration to the program. It must stay outside the unnamed namespace, where
// it would name a different variable from the C library's.
extern char** environ;

namespace {

constexpr int photoWidth = 6000, photoHeight = 4000;
// 72,000,000 bytes fit an int, but their product with the iteration count passes the 32-bit limit
// from 30 iterations on, hence the 64-bit type.
constexpr int64_t photoBytes = int64_t(photoWidth) * photoHeight * 3;

// The sample photograph scaled bilinearly to 6000 × 4000, so that the encoders meet real
// picture statistics rather than noise or flat colour.
std::shared_ptr<BitmapImageRep> photo() {
    // The scaling runs once, before any timed loop, and the result is shared. A failed load is
    // kept as null too, so each later benchmark reports the error without trying again.
    static std::shared_ptr<BitmapImageRep> bitmap = []() -> std::shared_ptr<BitmapImageRep> {
        Data file;
        if (!readFileContents(CLARIVO_SOURCE_DIR "/resources/sample.jpg", &file)) return nullptr;
        auto sample = BitmapImageRep::initWithData(file);
        // The loops below read three single bytes per pixel, so a sample picture with any other
        // layout is refused.
        if (!sample || sample->samplesPerPixel() != 3 || sample->bitsPerSample() != 8) return nullptr;
        auto out = BitmapImageRep::initWithBitmapDataPlanes(nullptr, photoWidth, photoHeight, 8, 3,
                                                            false, false, NSDeviceRGBColorSpace, 0, 0);
        int sw = sample->pixelsWide(), sh = sample->pixelsHigh();
        for (int y = 0; y < photoHeight; ++y) {
            // Pixel centres are mapped, not corners. With a sample 1000 rows high, y = 5 gives 5.5
            // / 4 - 0.5 = 0.875: row 0 and row 1, with weight 0.875 on row 1.
            double fy = (y + 0.5) * sh / photoHeight - 0.5;
            // At the edges both rows become the same or the weight becomes 0: for 1000 rows, y = 0
            // gives -0.375, which is cut to row 0 with weight 0, and y = 3999 gives row 999 twice.
            int y0 = std::max(0, int(fy)), y1 = std::min(sh - 1, y0 + 1);
            double wy = std::clamp(fy - y0, 0.0, 1.0);
            const uint8_t* r0 = sample->bitmapData() + size_t(y0) * sample->bytesPerRow();
            const uint8_t* r1 = sample->bitmapData() + size_t(y1) * sample->bytesPerRow();
            uint8_t* d = out->bitmapData() + size_t(y) * out->bytesPerRow();
            for (int x = 0; x < photoWidth; ++x) {
                double fx = (x + 0.5) * sw / photoWidth - 0.5;
                int x0 = std::max(0, int(fx)), x1 = std::min(sw - 1, x0 + 1);
                double wx = std::clamp(fx - x0, 0.0, 1.0);
                // Blends along x in both rows, then between the rows. The weights sum to 1, so the
                // value stays within 0 to 255 and adding 0.5 rounds it to nearest without
                // overflowing the byte.
                for (int c = 0; c < 3; ++c) {
                    double top = r0[x0 * 3 + c] * (1 - wx) + r0[x1 * 3 + c] * wx;
                    double bottom = r1[x0 * 3 + c] * (1 - wx) + r1[x1 * 3 + c] * wx;
                    d[x * 3 + c] = uint8_t(top * (1 - wy) + bottom * wy + 0.5);
                }
            }
        }
        return out;
    }();
    return bitmap;
}

// Times one writer on the shared photograph. The returned data is freed inside the pass, so its
// release is in the time as well.
void run(benchmark::State& state, const std::function<Data(const BitmapImageRep&)>& writer) {
    auto bitmap = photo();
    if (!bitmap) return state.SkipWithError("the sample picture did not load");
    size_t written = 0;
    for (auto _ : state) {
        Data file = writer(*bitmap);
        written = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    // The rate counts picture bytes, not file bytes, so writers with very different file sizes
    // stay comparable; fileMB gives the size of the last file.
    state.SetBytesProcessed(state.iterations() * photoBytes);
    state.counters["fileMB"] = double(written) / 1e6;
}

void BM_WriteLevel1EPS(benchmark::State& s) { run(s, [](auto& b) { return writeLevel1EPS(b); }); }
// This benchmark and the next call the same writer and differ only in the flag.
void BM_WriteEPSRunlength(benchmark::State& s) { run(s, [](auto& b) { return writeEPSRunlength(b, true); }); }
void BM_WriteEPSASCII85(benchmark::State& s) { run(s, [](auto& b) { return writeEPSRunlength(b, false); }); }
void BM_WriteEPSJpgQFactor75(benchmark::State& s) { run(s, [](auto& b) { return writeEPSJpgQFactor(b, 75); }); }
void BM_WriteMainDCSNamed(benchmark::State& s) { run(s, [](auto& b) { return writeMainDCSNamed(b, "photo"); }); }
void BM_WriteJFIFJpgQFactor75(benchmark::State& s) { run(s, [](auto& b) { return writeJFIFJpgQFactor(b, 75); }); }
BENCHMARK(BM_WriteLevel1EPS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteEPSRunlength)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteEPSASCII85)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteEPSJpgQFactor75)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteMainDCSNamed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteJFIFJpgQFactor75)->Unit(benchmark::kMillisecond);

// Argument: the platform compression code (1 none, 5 LZW, 6 JPEG at factor 10).
void BM_TIFFRepresentation(benchmark::State& state) {
    int compression = int(state.range(0));
    run(state, [compression](auto& b) {
        return b.TIFFRepresentationUsingCompression(compression, compression == 6 ? 10.0f : 0.0f);
    });
}
BENCHMARK(BM_TIFFRepresentation)->Arg(1)->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond);

// tiffcp from the uncompressed file of the same picture into a file, started as a process
// (its start and its reading of the 72 MB input are in the time). Same argument as above;
// JPEG quality 90 matches the platform's factor 10.
void BM_tiffcp(benchmark::State& state) {
    auto bitmap = photo();
    if (!bitmap) return state.SkipWithError("the sample picture did not load");
    namespace fs = std::filesystem;
    fs::path folder = fs::temp_directory_path() / "clarivo-bench-tiffcp";
    fs::create_directories(folder);
    std::string in = (folder / "in.tiff").string(), out = (folder / "out.tiff").string();
    // The input file is written once, before the timing, and each pass reads it again.
    if (!writeFileAtomically(in, bitmap->TIFFRepresentationUsingCompression(1, 0)))
        return state.SkipWithError("cannot write the input file");
    const char* mode = state.range(0) == 5 ? "lzw" : state.range(0) == 6 ? "jpeg:90" : "none";
    std::vector<std::string> args = {"tiffcp", "-c", mode, in, out};
    // argv points into the strings of args, so args must not change or go away while argv is in
    // use. The closing null marks the end of the list for the new process.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t child;
        // The call returns an error number rather than setting errno. A program that cannot be run
        // may also show up only later, as exit status 127, which the status test below catches.
        if (posix_spawnp(&child, "tiffcp", nullptr, nullptr, argv.data(), environ) != 0)
            return state.SkipWithError("tiffcp did not start");
        int status = 0;
        // Waiting puts the child's whole run into the pass and reaps it; without it the next child
        // would write the same output file at the same time.
        waitpid(child, &status, 0);
        // The exit code has a meaning only after a normal exit, so that is tested first; a child
        // ended by a signal counts as failed.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return state.SkipWithError("tiffcp failed");
    }
    state.SetBytesProcessed(state.iterations() * photoBytes);
    // The size must be read before the folder is removed.
    state.counters["fileMB"] = double(fs::file_size(out)) / 1e6;
    fs::remove_all(folder);
}
// The work happens in another process, whose processor time is not counted for this one, so the
// rate has to rest on real time.
BENCHMARK(BM_tiffcp)->Arg(1)->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
