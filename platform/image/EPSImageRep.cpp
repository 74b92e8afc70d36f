/*
 * Recognises PostScript and PDF data, takes the picture's size from its box and has Ghostscript
 * turn it into a bitmap. initWithData fixes the program bytes, their kind and the box, and the
 * rendering methods only read them. render() starts a job, waits for it and hands it to
 * renderedPage; a caller with an event loop can use the two halves itself, as long as the job has
 * finished before the second.
 */
#include "platform/image/EPSImageRep.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/foundation/Log.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/Decoders.h"
#include "platform/image/GhostscriptJob.h"

namespace {

// The length is compared first, so data shorter than the prefix is refused without reading past
// its end.
bool startsWith(const Data& data, std::string_view prefix) {
    return data.size() >= prefix.size() && memcmp(data.data(), prefix.data(), prefix.size()) == 0;
}

uint32_t littleEndian32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Four numbers at the start of text, as after "%%BoundingBox:" or "/MediaBox [".
bool parseBox(std::string_view text, Rect* box) {
    // strtod needs a terminated string, which a view into the file is not, so a short copy is
    // parsed. All four numbers must lie within these 160 characters.
    std::string numbers(text.substr(0, 160));
    const char* p = numbers.c_str();
    while (*p == ' ' || *p == '\t' || *p == '[') ++p;
    double v[4];
    for (double& value : v) {
        char* end;
        value = strtod(p, &end);
        // No progress means there is no number here, as with "(atend)"; strtod also accepts "inf"
        // and "nan", which are refused.
        if (end == p || !std::isfinite(value)) return false;
        p = end;
    }
    // The box gives two corners: "10 20 110 70" becomes origin 10, 20 and size 100 x 50.
    const double width = v[2] - v[0], height = v[3] - v[1];
    // The upper bound also keeps the later conversion to int pixels in range.
    if (!(width > 0 && height > 0 && width < 1e6 && height < 1e6)) return false;
    *box = Rect(float(v[0]), float(v[1]), float(width), float(height));
    return true;
}

// The box after the first key, or after the last one when the first says "(atend)".
bool readBox(std::string_view text, std::string_view key, Rect* box) {
    const size_t first = text.find(key);
    if (first == std::string_view::npos) return false;
    if (parseBox(text.substr(first + key.size()), box)) return true;
    const size_t last = text.rfind(key);
    // When both searches find the same place, that text has already failed to parse.
    return last != first && parseBox(text.substr(last + key.size()), box);
}

}  // namespace

bool EPSImageRep::isPostScriptOrPDF(const Data& data) {
    return startsWith(data, "%!") || startsWith(data, "%PDF-") ||
           startsWith(data, "\xC5\xD0\xD3\xC6");
}

std::shared_ptr<EPSImageRep> EPSImageRep::initWithData(const Data& data) {
    auto rep = std::shared_ptr<EPSImageRep>(new EPSImageRep);
    if (startsWith(data, "\xC5\xD0\xD3\xC6")) {
        // A DOS EPS file: a binary header pointing at the PostScript section.
        if (data.size() < 30) {
            logLine("EPS picture not read: the data ends early");
            return nullptr;
        }
        const uint32_t offset = littleEndian32(&data[4]), length = littleEndian32(&data[8]);
        // The offset is tested first so that the subtraction cannot wrap. With 100 bytes and
        // offset 40, a length of 61 is refused because only 60 remain.
        if (offset > data.size() || length > data.size() - offset) {
            logLine("EPS picture not read: the data ends early");
            return nullptr;
        }
        rep->data_.assign(data.begin() + offset, data.begin() + offset + length);
    } else if (startsWith(data, "%!") || startsWith(data, "%PDF-")) {
        rep->data_ = data;
        rep->isPDF_ = startsWith(data, "%PDF-");
    } else {
        logLine("EPS picture not read: not PostScript or PDF");
        return nullptr;
    }
    // The view covers the extracted program, so the binary header of a DOS file is not searched.
    const std::string_view text(reinterpret_cast<const char*>(rep->data_.data()),
                                rep->data_.size());
    if (!readBox(text, rep->isPDF_ ? "/MediaBox" : "%%BoundingBox:", &rep->boundingBox_)) {
        logLine(rep->isPDF_ ? "PDF picture not read: no media box"
                            : "EPS picture not read: no bounding box");
        return nullptr;
    }
    rep->size_ = rep->boundingBox_.size;
    // One point is one pixel, rounded up: a width of 100.5 needs 101 pixels, while size_ keeps
    // 100.5.
    rep->pixelsWide_ = int(std::ceil(rep->boundingBox_.width()));
    rep->pixelsHigh_ = int(std::ceil(rep->boundingBox_.height()));
    return rep;
}

std::unique_ptr<GhostscriptJob> EPSImageRep::startRendering() const {
    // Three bytes per pixel, multiplied in 64 bits because sides near a million would overflow an
    // int.
    if (uint64_t(pixelsWide_) * uint64_t(pixelsHigh_) * 3 > BitmapImageRep::maximumBufferBytes) {
        log("EPS picture not rendered: picture of %d x %d pixels is too large", pixelsWide_,
            pixelsHigh_);
        return nullptr;
    }
    // The job may come back already failed, so a non-null result does not mean gs is running.
    return GhostscriptJob::start(data_, isPDF_, pixelsWide_, pixelsHigh_);
}

std::shared_ptr<BitmapImageRep> EPSImageRep::renderedPage(const GhostscriptJob& job) const {
    if (!job.succeeded()) {
        logLine(job.failure());
        return nullptr;
    }
    auto bitmap = decodePNM(job.page());
    if (!bitmap) return nullptr;
    bitmap->setSize(size_);
    bitmap->setCompression(5, 0);  // a rendered picture is saved as TIFF with LZW
    return bitmap;
}

std::shared_ptr<BitmapImageRep> EPSImageRep::render() const {
    std::unique_ptr<GhostscriptJob> job = startRendering();
    if (!job) return nullptr;
    // The job is finished when this returns, stopped if need be, as renderedPage requires.
    job->wait(timeLimit_);
    return renderedPage(*job);
}
