#pragma once

#include <memory>

#include "platform/foundation/Data.h"
#include "platform/foundation/Geometry.h"
#include "platform/image/ImageRep.h"

class BitmapImageRep;
class GhostscriptJob;

// A vector picture (EPS, PostScript or PDF) drawn by Ghostscript's gs program. Its size is
// that of its bounding box (the first page's media box for PDF).
class EPSImageRep : public ImageRep {
public:
    // nullptr (and one log line) when the bytes are not PostScript or PDF or name no box.
    static std::shared_ptr<EPSImageRep> initWithData(const Data& data);

    static bool isPostScriptOrPDF(const Data& data);

    Rect boundingBox() const { return boundingBox_; }
    const Data& EPSRepresentation() const { return data_; }

    // The picture rendered at 72 pixels per inch, its size the bounding box's, its compression
    // LZW (a plain save writes it as TIFF with LZW); nullptr (and one
    // log line) when gs fails or runs past the time limit, after which it is killed. Waits for
    // gs; EPSRendering renders while a run loop goes on.
    std::shared_ptr<BitmapImageRep> render() const;

    // The two halves of render(): gs started on the picture, nullptr (and one log line) when
    // the picture is too large to draw; and the page of the finished job, nullptr (and the
    // job's failure in the log) when there is none.
    std::unique_ptr<GhostscriptJob> startRendering() const;
    std::shared_ptr<BitmapImageRep> renderedPage(const GhostscriptJob& job) const;

    static constexpr double defaultTimeLimit = 30;  // seconds
    double timeLimit() const { return timeLimit_; }
    void setTimeLimit(double seconds) { timeLimit_ = seconds; }

private:
    EPSImageRep() = default;

    Data data_;          // the PostScript or PDF program
    bool isPDF_ = false;
    Rect boundingBox_;
    double timeLimit_ = defaultTimeLimit;
};
