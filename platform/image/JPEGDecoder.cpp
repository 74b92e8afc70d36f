// JPEG (JFIF, Exif, Adobe) through libjpeg, and the quality estimate of a JPEG stream.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <jpeglib.h>
#include <jerror.h>

#include "platform/image/BitmapImageRep.h"
#include "platform/image/ColorSpaceNames.h"
#include "platform/image/DecoderMessages.h"
#include "platform/image/Decoders.h"
#include "platform/image/OpeningBudget.h"
#include "platform/image/ImageMetadata.h"

namespace {

// libjpeg's error manager, made to return here by longjmp instead of ending the program and to
// hand its messages to ours.
struct ErrorManager {
    jpeg_error_mgr base;
    jmp_buf escape;
    DecoderMessages* messages;
    bool reachedEnd;    // the data ended, or broke off, before the picture did
    bool tooManyScans;  // stopped by limitScans
};

void collectMessage(j_common_ptr cinfo) {
    auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    if (manager->messages) manager->messages->add(text);
}

void exitToCaller(j_common_ptr cinfo) {
    collectMessage(cinfo);
    longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->escape, 1);
}

void emitMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;  // trace messages
    auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
    // libjpeg pads what is missing and goes on; a picture it had to pad is not the file's.
    const int code = cinfo->err->msg_code;
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_HUFF_BAD_CODE)
        manager->reachedEnd = true;
    if (cinfo->err->num_warnings++ == 0) collectMessage(cinfo);
}

// Every scan of a progressive file passes over the whole picture, so a small file of many
// empty scans would keep the decoder busy for hours; real files have a few dozen at most.
constexpr int maximumScans = 500;

void limitScans(j_common_ptr common) {
    if (!common->is_decompressor) return;
    const auto* cinfo = reinterpret_cast<j_decompress_ptr>(common);
    if (cinfo->input_scan_number <= maximumScans) return;
    auto* manager = reinterpret_cast<ErrorManager*>(common->err);
    manager->tooManyScans = true;
    longjmp(manager->escape, 1);
}

void installErrorManager(jpeg_decompress_struct* cinfo, ErrorManager* manager,
                         DecoderMessages* messages) {
    cinfo->err = jpeg_std_error(&manager->base);
    manager->base.error_exit = exitToCaller;
    manager->base.emit_message = emitMessage;
    manager->base.output_message = collectMessage;
    manager->messages = messages;
    manager->reachedEnd = false;
    manager->tooManyScans = false;
}

// The libjpeg scaling of the standard tables for one quality.
int scaledEntry(unsigned standard, int quality) {
    const long scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
    long value = (long(standard) * scale + 50) / 100;
    return int(value < 1 ? 1 : value > 255 ? 255 : value);
}

const unsigned standardLuminance[64] = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
const unsigned standardChrominance[64] = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
    24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// The quality 1…100 whose scaled standard tables lie closest to the stream's; 0 without tables.
int estimateQuality(const jpeg_decompress_struct& cinfo) {
    const JQUANT_TBL* luminance = cinfo.quant_tbl_ptrs[0];
    const JQUANT_TBL* chrominance = cinfo.quant_tbl_ptrs[1];
    if (!luminance) return 0;
    int best = 0;
    long bestDistance = -1;
    for (int quality = 1; quality <= 100; ++quality) {
        long distance = 0;
        for (int i = 0; i < 64; ++i) {
            distance += labs(long(luminance->quantval[i]) - scaledEntry(standardLuminance[i], quality));
            if (chrominance)
                distance += labs(long(chrominance->quantval[i]) -
                                 scaledEntry(standardChrominance[i], quality));
        }
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = quality;
        }
    }
    return best;
}

// The bytes of the coefficient buffer libjpeg keeps for the whole picture of a progressive
// file; 0 for a sequential one, decoded a few rows at a time.
uint64_t coefficientBytes(const jpeg_decompress_struct& cinfo) {
    if (!cinfo.progressive_mode) return 0;
    uint64_t bytes = 0;
    for (int c = 0; c < cinfo.num_components; ++c)
        bytes += uint64_t(cinfo.comp_info[c].width_in_blocks) *
                 cinfo.comp_info[c].height_in_blocks * sizeof(JBLOCK);
    return bytes;
}

float factorOfQuality(int quality) { return quality > 0 ? float(100 - quality) : 0.0f; }

// One decompression. The steps that call libjpeg are small functions of their own holding
// setjmp, with nothing in their frames that longjmp could leave half made.
struct Decompression {
    jpeg_decompress_struct cinfo;
    ErrorManager manager;
    jpeg_progress_mgr progress{};

    explicit Decompression(DecoderMessages* messages) {
        installErrorManager(&cinfo, &manager, messages);
        jpeg_create_decompress(&cinfo);
        cinfo.mem->max_memory_to_use = long(BitmapImageRep::maximumBufferBytes);
        progress.progress_monitor = limitScans;
        cinfo.progress = &progress;
        jpeg_save_markers(&cinfo, JPEG_APP0 + 2, 0xFFFF);  // where the ICC profile is
    }
    ~Decompression() { jpeg_destroy_decompress(&cinfo); }

    bool readHeader(const uint8_t* stream, size_t length, bool requireImage) {
        if (setjmp(manager.escape)) return false;
        jpeg_mem_src(&cinfo, stream, (unsigned long)length);
        jpeg_read_header(&cinfo, requireImage ? TRUE : FALSE);
        return true;
    }

    // The ICC profile of the APP2 markers read with the header; empty when there is none.
    Data iccProfile() {
        JOCTET* profile = nullptr;
        unsigned int length = 0;
        if (setjmp(manager.escape) || !jpeg_read_icc_profile(&cinfo, &profile, &length)) return {};
        Data bytes(profile, profile + length);
        free(profile);
        return bytes;
    }

    // libjpeg's own buffers (the coefficients of a progressive file) share the budget with the
    // bitmap and the store of pictureBytes.
    bool readPixels(uint8_t* base, int bytesPerRow, uint64_t pictureBytes) {
        if (setjmp(manager.escape)) return false;
        // At least 1: 0 would mean no limit.
        cinfo.mem->max_memory_to_use =
            long(std::max<uint64_t>(1, OpeningBudget::budgetBytes - pictureBytes));
        jpeg_start_decompress(&cinfo);
        while (cinfo.output_scanline < cinfo.output_height && !manager.reachedEnd) {
            JSAMPROW row = base + size_t(cinfo.output_scanline) * bytesPerRow;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        if (manager.reachedEnd) return false;
        jpeg_finish_decompress(&cinfo);
        return true;
    }
};

}  // namespace

namespace {

// The picture's size in points: by the JFIF density where there is one, else a point a pixel.
Size pointsOf(const jpeg_decompress_struct& cinfo) {
    if (cinfo.saw_JFIF_marker && cinfo.X_density > 0 && cinfo.Y_density > 0 &&
        (cinfo.density_unit == 1 || cinfo.density_unit == 2)) {
        const double perInch = cinfo.density_unit == 1 ? 1.0 : 2.54;
        return Size{float(cinfo.image_width * 72.0 / (cinfo.X_density * perInch)),
                    float(cinfo.image_height * 72.0 / (cinfo.Y_density * perInch))};
    }
    return Size{float(cinfo.image_width), float(cinfo.image_height)};
}

// The picture decoded at 1/denominator of its pixels each way (libjpeg's DCT scaling), or,
// without pixels, only described; the size in points is always the whole picture's.
std::shared_ptr<BitmapImageRep> decode(const Data& data, int denominator, bool pixels) {
    DecoderMessages messages("JPEG");
    Decompression jpeg(&messages);
    jpeg_decompress_struct& cinfo = jpeg.cinfo;
    if (!jpeg.readHeader(data.data(), data.size(), true)) return messages.fail("corrupt data");

    int samples = 3;
    const std::string* space = &NSCalibratedRGBColorSpace;
    switch (cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
        cinfo.out_color_space = JCS_GRAYSCALE;
        samples = 1;
        space = &NSCalibratedWhiteColorSpace;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        cinfo.out_color_space = JCS_CMYK;
        samples = 4;
        space = &NSDeviceCMYKColorSpace;
        break;
    default:
        cinfo.out_color_space = JCS_RGB;
        break;
    }
    cinfo.scale_num = 1;
    cinfo.scale_denom = unsigned(denominator);
    jpeg_calc_output_dimensions(&cinfo);
    std::shared_ptr<BitmapImageRep> rep;
    if (!pixels) {
        rep = BitmapImageRep::initWithLayout(int(cinfo.image_width), int(cinfo.image_height), 8, samples, false,
                                             false, *space);
        if (!rep) return messages.fail("corrupt data");
    } else {
        // RGB goes to the document's pixel store as it is decoded, without a copy.
        rep = makeDecodedBitmap(cinfo.output_width, cinfo.output_height, samples, false, *space, messages,
                                coefficientBytes(cinfo), samples == 3);
        if (!rep) return nullptr;
    }
    rep->setMetadata(ImageMetadata::initWithICCProfile(jpeg.iccProfile()));
    const int quality = estimateQuality(cinfo);
    if (pixels &&
        !jpeg.readPixels(rep->bitmapData(), rep->bytesPerRow(),
                         OpeningBudget::pictureBytes(cinfo.output_width, cinfo.output_height, 8, samples, false, false)))
        return messages.fail(
            jpeg.manager.reachedEnd     ? "the data ends early"
            : jpeg.manager.tooManyScans ? "more than " + std::to_string(maximumScans) + " scans"
                                        : "corrupt data");
    rep->setSize(pointsOf(cinfo));
    rep->setCompression(6, factorOfQuality(quality));
    messages.logWarnings();
    return rep;
}

}  // namespace

std::shared_ptr<BitmapImageRep> decodeJPEG(const Data& data) { return decode(data, 1, true); }

std::shared_ptr<BitmapImageRep> decodeJPEGAtScale(const Data& data, int denominator) {
    return decode(data, denominator, true);
}

std::shared_ptr<BitmapImageRep> describeJPEG(const Data& data) { return decode(data, 1, false); }

float estimateJPEGFactor(const uint8_t* stream, size_t length) {
    DecoderMessages messages("JPEG");
    Decompression jpeg(&messages);
    // A tables-only stream (the JPEGTables of a TIFF) ends after the tables; a full one is read
    // up to its first scan, by which point every table has been seen.
    if (!jpeg.readHeader(stream, length, false)) return 0;
    return factorOfQuality(estimateQuality(jpeg.cinfo));
}
