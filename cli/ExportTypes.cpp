/*
 * Turns an export type number into a table row and writes a pixel store by it. The row's index is
 * the type number, so the order of the rows must not change. The compression code also marks
 * availability: a row with 0 has a name for messages but yields no data. The functions that index
 * the table check no range, so a number must pass parseExportType first.
 */
#include "cli/ExportTypes.h"

#include <cerrno>
#include <cstring>

#include "engine/CompactBitmap.h"
#include "platform/image/BitmapImageRep.h"

namespace {

struct ExportType {
    const char* name;
    int compression;  // TIFF compression code; 0 for the other writers
    float factor;
};

const ExportType exportTypes[] = {
    {"TIFF", 1, 0.0f}, {"TIFF with LZW", 5, 0.0f}, {"TIFF with JPEG", 6, 10.0f},
    {"EPS", 0, 0},     {"EPS with JPEG", 0, 0},    {"JPEG", 0, 0},
};

}  // namespace

bool parseExportType(const std::string& text, int* type) {
    // Just one character is taken, so "" and "05" are refused; "2" gives 2.
    if (text.size() != 1 || text[0] < '0' || text[0] > '5') return false;
    *type = text[0] - '0';
    return true;
}

bool exportTypeIsAvailable(int type) { return exportTypes[type].compression != 0; }

const char* exportTypeName(int type) { return exportTypes[type].name; }

Data dataForBitmap(const BitmapImageRep& bitmap, int type) {
    const ExportType& t = exportTypes[type];
    if (t.compression == 0) return Data();
    return bitmap.TIFFRepresentationUsingCompression(t.compression, t.factor);
}

bool writeExportFile(const CompactBitmap& store, int type, const std::string& path,
                     std::string* error) {
    // The wrapper shares the store's pixels and lives only for this call.
    std::shared_ptr<BitmapImageRep> bitmap = store.nsBitmapRepresentation();
    Data data = bitmap ? dataForBitmap(*bitmap, type) : Data();
    // A missing wrapper and a writer without data both end here, before path is touched.
    if (data.empty()) {
        *error = std::string("cannot make the ") + exportTypeName(type) + " data for " + path;
        return false;
    }
    if (!writeFileAtomically(path, data)) {
        *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}
