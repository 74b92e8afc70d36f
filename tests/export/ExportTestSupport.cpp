/*
 * Supports the export tests with bitmaps of known content, an independent calculation of the
 * samples a writer should give, and outside programs that decode or render the result. A decoder
 * writes its input into a temporary folder, runs gs or djpeg in a child process and reads the
 * output back before the folder is removed. Failures come back as empty data or an empty raster,
 * which largestDifference counts as different.
 */
#include "tests/export/ExportTestSupport.h"

#include "export/QVBitmapRows.h"
#include "platform/image/BitmapImageRep.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

TemporaryFolder::TemporaryFolder() {
    // mkdtemp writes the unique name over the six X characters in place, so the pattern has to be
    // a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "clarivo-export-XXXXXX").string();
    path = mkdtemp(pattern.data());
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path, ignored);
}

// Runs a program found through PATH and waits for it. The result is its exit status, 127 if a file
// cannot be opened or the program cannot be started, and −1 if fork or waiting fails or a signal
// ends the child. Standard error stays that of the test.
int runProgram(const std::vector<std::string>& arguments, const std::string& stdinPath,
               const std::string& stdoutPath) {
    // The pointers refer to the caller's strings, which outlive the call. The list is built before
    // the fork, so the child allocates nothing, and execvp needs the null at its end.
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        // With no input file the program sees the end of input at once instead of waiting at a
        // terminal.
        int in = open(stdinPath.empty() ? "/dev/null" : stdinPath.c_str(), O_RDONLY);
        int out = open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // _exit leaves without flushing the stdio buffers copied from the parent, which would
        // print its pending output twice.
        if (in < 0 || out < 0) _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails, as it does not return on success.
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

bool writeFile(const std::string& path, const Data& data) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // fclose comes first so that the file is closed even after a short write. Its result counts
    // too, since buffered data may fail to be written only then.
    return std::fclose(f) == 0 && ok;
}

// Reads a whole file in blocks. A file that cannot be opened gives the same empty result as an
// empty one.
Data readFile(const std::string& path) {
    Data data;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return data;
    uint8_t block[65536];
    for (size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;) data.insert(data.end(), block, block + n);
    std::fclose(f);
    return data;
}

}  // namespace

Data ghostscriptDecode(const Data& program) {
    TemporaryFolder folder;
    std::string in = folder.file("in.ps"), out = folder.file("out");
    if (!writeFile(in, program)) return {};
    // The "-" makes Ghostscript read the program from standard input, where the encoded data
    // follows it. -q keeps the banner out of standard output, which carries the decoded bytes.
    if (runProgram({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dNODISPLAY", "-"}, in, out) != 0)
        return {};
    return readFile(out);
}

// Returns one line of PostScript that passes the data behind it through the filters to standard
// output. The loop writes each block before it tests for the end, so a last block shorter than
// 4096 bytes is not lost.
std::string decodeProgram(const std::string& filters) {
    // The data starts right after the last token read by the scanner, so the work is a
    // procedure called at the very end of the line.
    return "/decode { /in currentfile " + filters +
           " def /out (%stdout) (w) file def /s 4096 string def"
           " { in s readstring exch out exch writestring not { exit } if } loop"
           " out flushfile } def decode\n";
}

// Reads binary PGM, PPM and PAM files with 8-bit samples. Other formats, a maximum other than 255
// and files with too few samples give an empty raster. The header has to lie within the first 200
// bytes.
Raster readNetpbm(const Data& file) {
    Raster raster;
    std::string text(file.begin(), file.begin() + static_cast<ptrdiff_t>(std::min<size_t>(file.size(), 200)));
    int maxval = 0;
    size_t headerEnd = 0;
    if (text.compare(0, 2, "P7") == 0) {
        size_t end = text.find("ENDHDR\n");
        if (end == std::string::npos) return {};
        auto field = [&](const char* name) {
            size_t at = text.find(std::string("\n") + name + " ");
            // The 2 skips the line break before the name and the space after it. A name that is
            // not found gives npos, which is not below end, so the field counts as 0.
            return at < end ? std::atoi(text.c_str() + at + std::strlen(name) + 2) : 0;
        };
        raster.width = field("WIDTH");
        raster.height = field("HEIGHT");
        raster.channels = field("DEPTH");
        maxval = field("MAXVAL");
        // 7 is the length of "ENDHDR" with its line break.
        headerEnd = end + 7;
    } else if (text.compare(0, 2, "P5") == 0 || text.compare(0, 2, "P6") == 0) {
        raster.channels = text[1] == '5' ? 1 : 3;
        int values[3];
        size_t at = 2;
        for (int& v : values) {
            while (at < text.size() && (std::isspace(static_cast<unsigned char>(text[at])) || text[at] == '#')) {
                // A comment runs to the end of its line; the step below passes the line break.
                if (text[at] == '#') at = text.find('\n', at);
                ++at;
            }
            v = std::atoi(text.c_str() + at);
            while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
        }
        raster.width = values[0];
        raster.height = values[1];
        maxval = values[2];
        // Exactly one white-space character ends the header. Skipping more could swallow samples
        // whose values look like spaces.
        headerEnd = at + 1;
    } else {
        return {};
    }
    size_t size = static_cast<size_t>(raster.width) * raster.height * raster.channels;
    if (maxval != 255 || file.size() < headerEnd + size) return {};
    raster.samples.assign(file.begin() + static_cast<ptrdiff_t>(headerEnd),
                          file.begin() + static_cast<ptrdiff_t>(headerEnd + size));
    return raster;
}

// Renders at 72 dpi, one pixel per point, on a page cropped to the bounding box. A bitmap whose
// size in points equals its size in pixels thus comes back pixel for pixel.
Raster renderEPS(const Data& eps, const std::string& device) {
    TemporaryFolder folder;
    std::string in = folder.file("in.eps"), out = folder.file("out.pnm");
    if (!writeFile(in, eps)) return {};
    int status = runProgram({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-r72",
                             "-sDEVICE=" + device, "-sOutputFile=" + out, in},
                            "", folder.file("log"));
    if (status != 0) return {};
    return readNetpbm(readFile(out));
}

// Repeats a grey sample three times, so 80 becomes 80, 80, 80. Rasters with other channel counts,
// CMYK among them, are returned unchanged.
Raster asRGB(const Raster& raster) {
    if (raster.channels != 1) return raster;
    Raster rgb = raster;
    rgb.channels = 3;
    rgb.samples.clear();
    for (uint8_t g : raster.samples) rgb.samples.insert(rgb.samples.end(), {g, g, g});
    return rgb;
}

Raster decodeWithDjpeg(const Data& jpeg) {
    TemporaryFolder folder;
    std::string in = folder.file("in.jpg"), out = folder.file("out.pnm");
    if (!writeFile(in, jpeg)) return {};
    if (runProgram({"djpeg", "-pnm", "-outfile", out, in}, "", folder.file("log")) != 0) return {};
    return readNetpbm(readFile(out));
}

// 256 is more than two 8-bit samples can differ by, so it marks rasters that cannot be compared.
// Two empty ones get it as well, or two failed renderings would pass as equal.
int largestDifference(const Raster& a, const Raster& b) {
    if (a.width != b.width || a.height != b.height || a.channels != b.channels ||
        a.samples.size() != b.samples.size() || a.samples.empty())
        return 256;
    int largest = 0;
    for (size_t i = 0; i < a.samples.size(); ++i)
        largest = std::max(largest, std::abs(int(a.samples[i]) - int(b.samples[i])));
    return largest;
}

namespace {

// The bit position of sample j of pixel x in its row and the plane that holds it.
struct SampleAddress {
    int plane;
    int64_t bit;
};

// A planar bitmap has a plane per sample. Otherwise samples lie side by side: with 3 samples of 2
// bits, sample 1 of pixel 3 starts at bit (3 · 3 + 1) · 2 = 20, which is bit 4 of byte 2.
SampleAddress address(const BitmapImageRep& b, int x, int j) {
    if (b.isPlanar()) return {j, int64_t(x) * b.bitsPerSample()};
    return {0, (int64_t(x) * b.samplesPerPixel() + j) * b.bitsPerSample()};
}

// Samples are packed from the high bit down. The result is right for 1, 2, 4 and 8 bits, where a
// sample does not cross a byte boundary.
int getSample(const BitmapImageRep& b, int x, int y, int j) {
    uint8_t* planes[5];
    b.getBitmapDataPlanes(planes);
    SampleAddress a = address(b, x, j);
    const uint8_t* byte = planes[a.plane] + int64_t(y) * b.bytesPerRow() + a.bit / 8;
    int bps = b.bitsPerSample();
    return (*byte >> (8 - bps - a.bit % 8)) & ((1 << bps) - 1);
}

void setSample(const BitmapImageRep& b, int x, int y, int j, int value) {
    uint8_t* planes[5];
    b.getBitmapDataPlanes(planes);
    SampleAddress a = address(b, x, j);
    uint8_t* byte = planes[a.plane] + int64_t(y) * b.bytesPerRow() + a.bit / 8;
    int bps = b.bitsPerSample();
    int shift = 8 - bps - static_cast<int>(a.bit % 8);
    // The mask limits the change to this sample and keeps its neighbours in the same byte.
    int mask = ((1 << bps) - 1) << shift;
    *byte = static_cast<uint8_t>((*byte & ~mask) | ((value << shift) & mask));
}

}  // namespace

// Fills a bitmap with a busy but repeatable pattern, so that swapped rows, pixels or channels show
// up. Gives null if the bitmap cannot be made.
std::shared_ptr<BitmapImageRep> patternBitmap(int width, int height, int bitsPerSample,
                                              int samplesPerPixel, bool hasAlpha, bool isPlanar,
                                              const std::string& colorSpaceName) {
    auto bitmap = BitmapImageRep::initWithBitmapDataPlanes(nullptr, width, height, bitsPerSample,
                                                           samplesPerPixel, hasAlpha, isPlanar,
                                                           colorSpaceName, 0, 0);
    if (!bitmap) return nullptr;
    int top = (1 << bitsPerSample) - 1;
    int colours = samplesPerPixel - (hasAlpha ? 1 : 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Alpha runs through transparent, opaque and in-between values.
            static const int alphas[] = {255, 0, 100, 255, 200, 1, 255, 128};
            int alpha = hasAlpha ? alphas[(x + 3 * y) % 8] >> (8 - bitsPerSample) : top;
            for (int j = 0; j < colours; ++j) {
                int v = ((x * 37 + y * 101 + j * 59 + (x * y) % 7 * 13) & 255) >> (8 - bitsPerSample);
                // Colours are stored multiplied by alpha, so none may exceed it. The remainder
                // keeps v within 0 … alpha, and gives 0 for a transparent pixel.
                setSample(*bitmap, x, y, j, hasAlpha ? v % (alpha + 1) : v);
            }
            if (hasAlpha) setSample(*bitmap, x, y, colours, alpha);
        }
    return bitmap;
}

// Works out the 8-bit samples the writers should produce: scaled to 0 … 255, alpha divided out and
// dropped, and black turned into white levels.
Raster expectedSamples(const BitmapImageRep& bitmap) {
    int code = QVColorSpaceFromNamedSpace(bitmap.colorSpaceName());
    int colours = bitmap.samplesPerPixel() - (bitmap.hasAlpha() ? 1 : 0);
    int top = (1 << bitmap.bitsPerSample()) - 1;
    // Interleaved 8-bit RGB with alpha is divided by another formula, with slightly different
    // rounding. For c = 50 and a = 100 it gives 50 · 256 / 100 = 128, the general one 127. With c
    // = 100 it would reach 256, hence the limit of 255.
    bool rgbaFastPath = (code == QVCalibratedRGBColorSpace || code == QVDeviceRGBColorSpace) &&
                        bitmap.bitsPerSample() == 8 && !bitmap.isPlanar() && bitmap.hasAlpha();
    Raster raster;
    raster.width = bitmap.pixelsWide();
    raster.height = bitmap.pixelsHigh();
    raster.channels = colours;
    for (int y = 0; y < raster.height; ++y)
        for (int x = 0; x < raster.width; ++x) {
            int a = bitmap.hasAlpha() ? getSample(bitmap, x, y, colours) * 255 / top : 255;
            for (int j = 0; j < colours; ++j) {
                int c = getSample(bitmap, x, y, j) * 255 / top;
                // A transparent pixel has no colour to recover, and dividing by its alpha would be
                // a division by zero.
                if (a == 0)
                    c = 0;
                else if (a != 255)
                    c = rgbaFastPath ? std::min(255, c * 256 / (a + (a >> 7))) : std::min(255, c * 255 / a);
                // The inversion comes last, as alpha applies to the stored values.
                if (code == QVBlackColorSpace) c = 255 - c;
                raster.samples.push_back(static_cast<uint8_t>(c));
            }
        }
    return raster;
}

Data textBytes(const std::string& text) { return Data(text.begin(), text.end()); }

std::string bytesText(const Data& data) { return std::string(data.begin(), data.end()); }

std::shared_ptr<BitmapImageRep> smoothBitmap(int width, int height, int samplesPerPixel,
                                             bool hasAlpha, const std::string& colorSpaceName) {
    auto bitmap = BitmapImageRep::initWithBitmapDataPlanes(nullptr, width, height, 8, samplesPerPixel,
                                                           hasAlpha, false, colorSpaceName, 0, 0);
    if (!bitmap) return nullptr;
    int colours = samplesPerPixel - (hasAlpha ? 1 : 0);
    for (int y = 0; y < height; ++y) {
        // Rows are found through bytesPerRow because they may be padded.
        uint8_t* p = bitmap->bitmapData() + static_cast<size_t>(y) * bitmap->bytesPerRow();
        for (int x = 0; x < width; ++x, p += samplesPerPixel) {
            // Alpha runs from 128 to at most 254, so dividing it out later keeps most of the
            // precision.
            int alpha = hasAlpha ? 128 + (x + y) * 127 / (width + height) : 255;
            for (int j = 0; j < colours; ++j) {
                // With up to four colours the factors of x and y are at most 4, so v stays within
                // 20 … 219, clear of both ends of the range.
                int v = 20 + (x * (j + 1) + y * (3 - j % 3)) * 200 / (4 * (width + height));
                p[j] = static_cast<uint8_t>(v * alpha / 255);
            }
            if (hasAlpha) p[colours] = static_cast<uint8_t>(alpha);
        }
    }
    return bitmap;
}
