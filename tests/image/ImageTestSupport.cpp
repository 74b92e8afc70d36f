#include "ImageTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "clarivo-test-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

unsigned sampleAt(const BitmapImageRep& rep, int x, int y, int s) {
    uint8_t* planes[5];
    rep.getBitmapDataPlanes(planes);
    const int bits = rep.bitsPerSample();
    const size_t bit = rep.isPlanar() ? size_t(x) * bits
                                      : (size_t(x) * rep.samplesPerPixel() + s) * bits;
    const uint8_t byte = planes[rep.isPlanar() ? s : 0][size_t(y) * rep.bytesPerRow() + bit / 8];
    return (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
}

std::string runProgram(const std::string& command, int* status) {
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        *status = -1;
        return output;
    }
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    const int result = pclose(pipe);
    *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return output;
}
