/*
 * Gives the image tests temporary folders, single samples out of a bitmap, the output of other
 * programs and JPEG files made in memory. The helpers share no state. A folder lasts as long as
 * its ScratchFolder object, so files in it must be read before that goes out of scope.
 */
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

// Finds the sample's first bit in its row, then shifts it down and masks it. For 1-bit grey 0x40
// at x 1 the shift is 8 - 1 - 1 = 6, giving 1. A sample must lie within one byte.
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
    // Reading to the end comes first, so the program never blocks on a full pipe while pclose
    // waits.
    const int result = pclose(pipe);
    *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return output;
}

Data writeJPEG(int wide, int high, int components, J_COLOR_SPACE space,
               const std::vector<uint8_t>& pixels, const JPEGSettings& settings) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates its own; pointer and size are final only after
    // jpeg_finish_compress, and the caller frees it.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = wide;
    cinfo.image_height = high;
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    // Needs in_color_space set, and resets the settings changed below, so it must precede them.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, settings.quality, TRUE);
    if (settings.progressive) jpeg_simple_progression(&cinfo);
    cinfo.restart_in_rows = settings.restartRows;
    if (settings.dotsPerInch > 0) {
        cinfo.density_unit = 1;
        cinfo.X_density = cinfo.Y_density = static_cast<UINT16>(settings.dotsPerInch);
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(&pixels[size_t(cinfo.next_scanline) * wide * components]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Data data(buffer, buffer + size);
    free(buffer);
    return data;
}
