/*
 * Turns an export type code into file contents and puts them on disk. dataForBitmap picks a writer
 * by the code and then adds metadata for the forms that carry it. saveBitmap streams a TIFF
 * without metadata directly into an atomic file, and builds everything else in memory first. For
 * both functions the overload with an error string does the work, while the shorter one logs the
 * reason. The remaining functions parse, name and choose codes.
 */
#include "export/ExportTypes.h"

#include <cerrno>
#include <cstring>

#include "export/EPSWriter.h"
#include "export/JPEGOutput.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Log.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/ImageMetadata.h"

namespace {
constexpr int exportQuality = 75;
// The compression and factor of export types 0, 1 and 2.
constexpr int tiffCompressions[3] = {1, 5, 6};
constexpr float tiffFactors[3] = {0.0f, 0.0f, 10.0f};
// Indexed by the export type code, so the order must follow the codes.
const char* const exportTypeNames[] = {"TIFF",          "TIFF with LZW", "TIFF with JPEG",
                                       "EPS",           "EPS with JPEG", "JPEG"};

Data dataWithoutMetadata(const BitmapImageRep& bitmap, int exportType) {
    switch (exportType) {
    case 0:
    case 1:
    case 2: return bitmap.TIFFRepresentationUsingCompression(tiffCompressions[exportType], tiffFactors[exportType]);
    case 3: return writeLevel1EPS(bitmap);
    case 4: return writeEPSJpgQFactor(bitmap, exportQuality);
    case 5: return writeJFIFJpgQFactor(bitmap, exportQuality);
    default: return {};
    }
}

}  // namespace

Data dataForBitmap(const BitmapImageRep& bitmap, int exportType, std::string* error) {
    Data data = dataWithoutMetadata(bitmap, exportType);
    // TIFF and JPEG carry the picture's metadata; EPS carries none.
    const bool carries = exportType <= 2 || exportType == 5;
    // Empty data skips the metadata step and leaves error untouched, so a failed writer is known
    // only by the empty result.
    if (!data.empty() && carries && bitmap.metadata() && !bitmap.metadata()->writeInto(&data, bitmap, error))
        return {};
    return data;
}

Data dataForBitmap(const BitmapImageRep& bitmap, int exportType) {
    std::string error;
    Data data = dataForBitmap(bitmap, exportType, &error);
    // Only a metadata failure sets error; a writer that yields no data is not logged here.
    if (!error.empty()) logLine("Cannot save: " + error);
    return data;
}

bool parseExportType(const std::string& text, int* exportType) {
    // Exactly one digit is taken: "05", "6" and the empty string are refused, and *exportType
    // keeps its value.
    if (text.size() != 1 || text[0] < '0' || text[0] > '5') return false;
    *exportType = text[0] - '0';
    return true;
}

const char* exportTypeName(int exportType) {
    return exportType >= 0 && exportType <= 5 ? exportTypeNames[exportType] : "unknown";
}

bool saveBitmap(const BitmapImageRep& bitmap, const std::string& path, int exportType, std::string* error) {
    // TIFF goes to the file as it is made, unless metadata is to go in afterwards.
    if (exportType >= 0 && exportType <= 2 && !bitmap.metadata()) {
        AtomicFile file(path);
        const bool made = file.isOpen() && bitmap.writeTIFFUsingCompression(file, tiffCompressions[exportType],
                                                                           tiffFactors[exportType]);
        // An open file without an error of its own means that the TIFF data could not be made. A
        // file that did not open, failed while writing or could not be committed is reported below
        // with its error code.
        if (!made && file.isOpen() && !file.error()) {
            *error = std::string("cannot make the ") + exportTypeName(exportType) + " data for " + path;
            return false;
        }
        if (!made || !file.commit()) {
            *error = "cannot write " + path + ": " + std::strerror(file.error());
            return false;
        }
        return true;
    }
    // Filled only when the metadata step fails; otherwise the message goes out without the part in
    // brackets.
    std::string reason;
    Data data = dataForBitmap(bitmap, exportType, &reason);
    if (data.empty()) {
        *error = std::string("cannot make the ") + exportTypeName(exportType) + " data for " + path;
        if (!reason.empty()) *error += " (" + reason + ")";
        return false;
    }
    if (!writeFileAtomically(path, data)) {
        *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool saveBitmap(const BitmapImageRep& bitmap, const std::string& path, int exportType) {
    std::string error;
    if (saveBitmap(bitmap, path, exportType, &error)) return true;
    logLine("Cannot save: " + error);
    return false;
}

const char* requiredFileTypeForExportType(int exportType) {
    if (exportType == 3 || exportType == 4) return "eps";
    return exportType == 5 ? "jpg" : "tiff";
}

int prudentExportTypeForFile(const std::string& path, int compression, float factor) {
    // Looking for the slash as well keeps a dot in a directory name from counting:
    // "a.tiff/picture" has no extension.
    const size_t dot = path.find_last_of("./");
    const std::string extension = dot != std::string::npos && path[dot] == '.' ? path.substr(dot + 1) : "";
    // Compression 6 stays JPEG only from factor 10 up. With factor 5 the answer is 1, the lossless
    // LZW form, as for every compression other than 1 and 6.
    if (extension == "tiff") return compression == 6 && factor >= 10.0f ? 2 : (compression == 1 ? 0 : 1);
    if (extension == "jpg") return 5;
    if (extension == "eps") return compression == 6 ? 4 : 3;
    return -1;
}
