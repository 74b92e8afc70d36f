#include "export/JPEGOutput.h"

#include "export/BitmapSampleReader.h"
#include "export/QVBitmapRows.h"
#include "export/QVNullEncodeFilter.h"
#include "export/QVStreamOutputFilter.h"
#include "platform/foundation/Log.h"
#include "platform/image/BitmapImageRep.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace {

constexpr int maximumJFIFDimension = 65535;

// The library's errors come back here instead of ending the process.
struct ErrorManager {
    jpeg_error_mgr library;
    std::jmp_buf escape;
};

void logMessage(j_common_ptr cinfo) {
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    log("JPEG: %s", message);
}

[[noreturn]] void returnToWriter(j_common_ptr cinfo) {
    logMessage(cinfo);
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->escape, 1);
}

// Hands every filled buffer, and the last partial one, to the filter chain.
struct FilterDestination {
    jpeg_destination_mgr library;
    QVNullEncodeFilter* filter;
    JOCTET buffer[4096];
};

void startDestination(j_compress_ptr cinfo) {
    auto* destination = reinterpret_cast<FilterDestination*>(cinfo->dest);
    destination->library.next_output_byte = destination->buffer;
    destination->library.free_in_buffer = sizeof destination->buffer;
}

// A filter that cannot take the bytes (the buffer could not grow) becomes a library error,
// so that no C++ exception crosses the library's frames.
void sendToFilter(j_compress_ptr cinfo, int count) {
    auto* destination = reinterpret_cast<FilterDestination*>(cinfo->dest);
    bool sent = true;
    try {
        destination->filter->processBytes(destination->buffer, count);
    } catch (...) {
        sent = false;
    }
    if (!sent) ERREXIT(cinfo, JERR_FILE_WRITE);
}

boolean emptyDestination(j_compress_ptr cinfo) {
    sendToFilter(cinfo, sizeof(FilterDestination::buffer));
    startDestination(cinfo);
    return TRUE;
}

void terminateDestination(j_compress_ptr cinfo) {
    auto* destination = reinterpret_cast<FilterDestination*>(cinfo->dest);
    int count = static_cast<int>(sizeof destination->buffer - destination->library.free_in_buffer);
    if (count > 0) sendToFilter(cinfo, count);
}

int jpegColourClass(int colorSpaceCode) {
    switch (colorSpaceCode) {
    case QVWhiteColorSpace:
    case QVBlackColorSpace: return JCS_GRAYSCALE;
    case QVCMYKColorSpace: return JCS_CMYK;
    default: return JCS_RGB;  // an unknown space is taken as RGB
    }
}

void setParameters(jpeg_compress_struct& cinfo, const BitmapImageRep& bitmap, int qFactor) {
    int code = QVColorSpaceFromNamedSpace(bitmap.colorSpaceName());
    cinfo.image_width = static_cast<JDIMENSION>(bitmap.pixelsWide());
    cinfo.image_height = static_cast<JDIMENSION>(bitmap.pixelsHigh());
    cinfo.in_color_space = static_cast<J_COLOR_SPACE>(jpegColourClass(code));
    cinfo.input_components = cinfo.in_color_space == JCS_GRAYSCALE ? 1
                             : cinfo.in_color_space == JCS_CMYK    ? 4
                                                                   : 3;
    cinfo.data_precision = 8;
    jpeg_set_defaults(&cinfo);  // grey gets the monochrome defaults, RGB goes to YCbCr 2×2
    jpeg_set_quality(&cinfo, qFactor, FALSE);
    if (cinfo.in_color_space == JCS_CMYK) {
        // Stored without conversion, four full-resolution components, in a JFIF file like the
        // others: no Adobe marker. The first three keep the identifiers and tables of the
        // colour defaults; black, the detail plate, takes the luminance tables.
        cinfo.write_JFIF_header = TRUE;
        cinfo.write_Adobe_marker = FALSE;
        const int tables[4] = {0, 1, 1, 0};
        for (int c = 0; c < 4; ++c) {
            jpeg_component_info& component = cinfo.comp_info[c];
            component.component_id = c + 1;
            component.h_samp_factor = component.v_samp_factor = 1;
            component.quant_tbl_no = component.dc_tbl_no = component.ac_tbl_no = tables[c];
        }
    }
}

struct Job {
    jpeg_compress_struct cinfo;
    ErrorManager errors;
    FilterDestination destination;
};

// Creates the compressor and compresses. Rows the bitmap holds as they are written go to the
// library straight from its memory, a band at a time; the others are read into row first.
// The library's errors jump back to the caller's setjmp, so nothing here may own memory across
// a library call.
void compress(Job* job, const BitmapImageRep& bitmap, int qFactor, const BitmapSampleReader& reader,
              JSAMPLE* row) {
    jpeg_compress_struct& cinfo = job->cinfo;
    jpeg_create_compress(&cinfo);
    cinfo.dest = &job->destination.library;
    setParameters(cinfo, bitmap, qFactor);
    jpeg_start_compress(&cinfo, TRUE);
    const int w = bitmap.pixelsWide(), h = bitmap.pixelsHigh();
    constexpr int band = 16;  // the tallest MCU row
    JSAMPROW rows[band];
    for (int y = 0; y < h;) {
        int count = 0;
        if (reader.directRow(y)) {
            // libjpeg only reads the rows it is given.
            for (; count < band && y + count < h; ++count)
                rows[count] = const_cast<JSAMPLE*>(reader.directRow(y + count));
        } else {
            for (int x = 0; x < w; x += BitmapSampleReader::maximumPiece)
                reader.read(x, y, std::min(BitmapSampleReader::maximumPiece, w - x), row + x * reader.components());
            rows[0] = row;
            count = 1;
        }
        y += int(jpeg_write_scanlines(&cinfo, rows, JDIMENSION(count)));
    }
    jpeg_finish_compress(&cinfo);
}

}  // namespace

bool writeJPGimageData(const BitmapImageRep& bitmap, QVNullEncodeFilter& filter, int qFactor) {
    int w = bitmap.pixelsWide(), h = bitmap.pixelsHigh();
    if (w > maximumJFIFDimension || h > maximumJFIFDimension) {
        log("Maximum image dimension for JFIF is 65535 pixels");
        return false;
    }
    if (!BitmapSampleReader::hasConsistentLayout(bitmap)) return false;

    int code = QVColorSpaceFromNamedSpace(bitmap.colorSpaceName());
    BitmapSampleReader reader(bitmap, jpegColourClass(code) == JCS_RGB ? QVDeviceRGBColorSpace : code);
    // A row to read into, for bitmaps whose rows are not the ones written.
    std::vector<JSAMPLE> row(reader.directRow(0) ? 0 : static_cast<size_t>(w) * static_cast<size_t>(reader.components()));

    // Everything this frame owns is set up before setjmp and left alone after it; the library
    // changes the job only through pointers.
    Job job{};
    job.cinfo.err = jpeg_std_error(&job.errors.library);
    job.errors.library.error_exit = returnToWriter;
    job.errors.library.output_message = logMessage;
    job.destination.library.init_destination = startDestination;
    job.destination.library.empty_output_buffer = emptyDestination;
    job.destination.library.term_destination = terminateDestination;
    job.destination.filter = &filter;
    if (setjmp(job.errors.escape)) {
        jpeg_destroy_compress(&job.cinfo);
        return false;
    }
    compress(&job, bitmap, qFactor, reader, row.data());
    jpeg_destroy_compress(&job.cinfo);
    return true;
}

Data writeJFIFJpgQFactor(const BitmapImageRep& bitmap, int qFactor) {
    Data file;
    auto sink = QVStreamOutputFilter::init();
    sink->setStream(&file);
    if (!writeJPGimageData(bitmap, *sink, qFactor)) return {};
    sink->endOfStream();
    return file;
}
