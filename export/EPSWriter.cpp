/*
 * Assembles EPS files in memory. Each writer checks the bitmap's layout, points a sink filter at a
 * local buffer and writes the header and PostScript program straight into that sink; then it links
 * the encoders in front and sends the samples through them. Text and samples meet in the one sink,
 * so the text must be complete before the first sample goes in. Ending the stream flushes what the
 * encoders still hold, and must come before the closing line feed.
 */
#include "export/EPSWriter.h"

#include "export/BitmapSampleReader.h"
#include "export/EPSText.h"
#include "export/JPEGOutput.h"
#include "export/QVASCII85EncodeFilter.h"
#include "export/QVASCIIHexEncodeFilter.h"
#include "export/QVBitmapRows.h"
#include "export/QVRunLengthEncodeFilter.h"
#include "export/QVStreamOutputFilter.h"
#include "platform/image/BitmapImageRep.h"

#include <algorithm>
#include <utility>

namespace {

// Appends the closing line feed and hands the buffer over.
Data finish(Data& file) {
    file.push_back('\n');
    // file is a reference here, so a plain return would copy the whole buffer.
    return std::move(file);
}

}  // namespace

void buildHeader(const BitmapImageRep& bitmap, QVNullEncodeFilter& sink, bool /*level2*/) {
    Size size = bitmap.size();
    writeText(sink, "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: ZAVEviru V1.0\n");
    writeText(sink, "%%BoundingBox: 0 0 " + fixed6(size.width) + " " + fixed6(size.height) + "\n");
}

void writeImageData(const BitmapImageRep& bitmap, QVNullEncodeFilter& head) {
    int code = QVColorSpaceFromNamedSpace(bitmap.colorSpaceName());
    if (code == QVUnknownColorSpace) return;
    BitmapSampleReader reader(bitmap, code);
    // CMYK is the widest form at four bytes per pixel, so 1024 bytes hold a full piece.
    uint8_t piece[BitmapSampleReader::maximumPiece * 4];
    int w = bitmap.pixelsWide(), h = bitmap.pixelsHigh();
    for (int y = 0; y < h; ++y) {
        if (const uint8_t* row = reader.directRow(y)) {
            // A direct row is 8-bit RGB, three bytes per pixel; counting from w leaves out padding
            // at the end of the row.
            head.processBytes(row, 3 * w);
            continue;
        }
        for (int x = 0; x < w; x += BitmapSampleReader::maximumPiece) {
            // A row of 600 pixels goes out as pieces of 256, 256 and 88.
            int count = std::min(BitmapSampleReader::maximumPiece, w - x);
            head.processBytes(piece, reader.read(x, y, count, piece));
        }
    }
}

Data writeLevel1EPS(const BitmapImageRep& bitmap) {
    if (!BitmapSampleReader::hasConsistentLayout(bitmap)) return {};
    Data file;
    file.reserve(encodedSize(bitmap, 73, 36));
    auto hex = QVASCIIHexEncodeFilter::init();
    auto sink = QVStreamOutputFilter::init();
    sink->setStream(&file);
    hex->sendTrailer(false);  // readhexstring reads exactly the samples; no end mark

    buildHeader(bitmap, *sink, false);
    // The string holds one row of samples, 900 bytes for 300 RGB pixels, so each readhexstring
    // call delivers one row. The 64-bit product cannot overflow.
    writeText(*sink, "\n/linebuffer " +
                         std::to_string(int64_t(bitmap.pixelsWide()) * colourComponents(bitmap)) +
                         " string def\n");
    writeText(*sink, imageMatrixLine(bitmap));
    writeText(*sink, "{ currentfile linebuffer readhexstring pop } bind\n");
    writeText(*sink, colorimageLine(bitmap));

    hex->setSuccessor(sink);
    writeImageData(bitmap, *hex);
    hex->endOfStream();
    return finish(file);
}

Data writeEPSRunlength(const BitmapImageRep& bitmap, bool runLength) {
    if (!BitmapSampleReader::hasConsistentLayout(bitmap)) return {};
    Data file;
    if (!runLength) file.reserve(encodedSize(bitmap, 76, 60));
    auto rle = QVRunLengthEncodeFilter::init();
    auto ascii85 = QVASCII85EncodeFilter::init();
    auto sink = QVStreamOutputFilter::init();
    sink->setStream(&file);

    buildHeader(bitmap, *sink, true);
    writeText(*sink, "\n" + imageMatrixLine(bitmap));
    writeText(*sink, "currentfile /ASCII85Decode filter\n");
    // PostScript stacks the decoders from the outside in: ASCII85 was applied last, so it is
    // undone first.
    if (runLength) writeText(*sink, "/RunLengthDecode filter\n");
    writeText(*sink, colorimageLine(bitmap));

    rle->setSuccessor(ascii85);
    ascii85->setSuccessor(sink);
    // Samples and end of stream must enter at the same filter. Without run lengths that is
    // ascii85, and rle gets no bytes.
    QVNullEncodeFilter& head = runLength ? static_cast<QVNullEncodeFilter&>(*rle) : *ascii85;
    writeImageData(bitmap, head);
    head.endOfStream();
    return finish(file);
}

Data writeEPSJpgQFactor(const BitmapImageRep& bitmap, int qFactor) {
    if (!BitmapSampleReader::hasConsistentLayout(bitmap)) return {};
    Data file;
    auto ascii85 = QVASCII85EncodeFilter::init();
    auto sink = QVStreamOutputFilter::init();
    sink->setStream(&file);

    int code = QVColorSpaceFromNamedSpace(bitmap.colorSpaceName());
    // The JPEG code converts RGB to YCbCr, so the decoder is told to convert back; grey and CMYK
    // are stored unconverted and get 0.
    bool ycc = code == QVCalibratedRGBColorSpace || code == QVDeviceRGBColorSpace;
    buildHeader(bitmap, *sink, true);
    writeText(*sink, "\n" + imageMatrixLine(bitmap));
    writeText(*sink, "currentfile /ASCII85Decode filter\n");
    writeText(*sink, std::string("1 dict begin\n\t/ColorTransform ") + (ycc ? "1" : "0") + " def\n");
    writeText(*sink, "\tcurrentdict\nend\n/DCTDecode filter\n");
    writeText(*sink, colorimageLine(bitmap));

    ascii85->setSuccessor(sink);
    // The buffer already holds the program text and perhaps part of the JPEG stream, so a failure
    // drops all of it.
    if (!writeJPGimageData(bitmap, *ascii85, qFactor)) return {};
    ascii85->endOfStream();
    return finish(file);
}
