#include "export/DCSWriter.h"

#include "export/BitmapSampleReader.h"
#include "export/EPSText.h"
#include "export/EPSWriter.h"
#include "export/QVASCII85EncodeFilter.h"
#include "export/QVStreamOutputFilter.h"
#include "platform/image/BitmapImageRep.h"

namespace {

// A line break in the name would end the comment and let the rest of the name run as
// PostScript; control characters are written as '_'.
std::string commentSafe(const std::string& text) {
    std::string safe = text;
    for (char& c : safe)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '_';
    return safe;
}

}  // namespace

void buildDCSHeader(const BitmapImageRep& bitmap, QVNullEncodeFilter& sink, const std::string& baseName) {
    static const char* const colours[4] = {"Cyan", "Magenta", "Yellow", "Black"};
    static const char plates[] = "CMYK";
    buildHeader(bitmap, sink, true);
    writeText(sink, "%%DocumentProcessColors: Cyan Magenta Yellow Black\n");
    std::string name = commentSafe(baseName);
    for (int i = 0; i < 4; ++i)
        writeText(sink, std::string("%%") + colours[i] + "Plate: " + name + "." + plates[i] + "\n");
}

Data writeMainDCSNamed(const BitmapImageRep& bitmap, const std::string& baseName) {
    if (!BitmapSampleReader::hasConsistentLayout(bitmap)) return {};
    Data file;
    file.reserve(encodedSize(bitmap, 76, 60));
    auto ascii85 = QVASCII85EncodeFilter::init();
    auto sink = QVStreamOutputFilter::init();
    sink->setStream(&file);

    buildDCSHeader(bitmap, *sink, baseName);
    writeText(*sink, imageMatrixLine(bitmap));
    writeText(*sink, "currentfile /ASCII85Decode filter\n");
    writeText(*sink, colorimageLine(bitmap));

    // The composite is ASCII85 alone: no run-length stage.
    ascii85->setSuccessor(sink);
    writeImageData(bitmap, *ascii85);
    ascii85->endOfStream();
    file.push_back('\n');
    return file;
}
