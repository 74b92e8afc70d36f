/*
 * Carries a Save As from the panel to the disk. saveBitmapAs hands the chosen path and type to
 * saveBitmap, which wraps the store and calls the overload for platform bitmaps. One int serves as
 * panel type and export code, so exportFileTypes must keep code order.
 */
#include "app/SaveBitmapAs.h"

#include <filesystem>

#include "engine/CompactBitmap.h"
#include "export/ExportTypes.h"
#include "platform/gui/BusyCursor.h"
#include "platform/image/BitmapImageRep.h"

bool saveBitmap(const CompactBitmap& bitmap, const std::string& path, int exportType) {
    BusyCursor busy;
    // The wrapper shares the store's pixels and lives for the call.
    std::shared_ptr<BitmapImageRep> wrapper = bitmap.nsBitmapRepresentation();
    return wrapper && saveBitmap(*wrapper, path, exportType);
}

std::vector<SavePanel::FileType> exportFileTypes() {
    std::vector<SavePanel::FileType> types;
    for (int type = 0; type < exportTypeCount; ++type)
        types.push_back({exportTypeName(type), requiredFileTypeForExportType(type)});
    return types;
}

std::optional<std::string> saveBitmapAs(SavePanel& panel, const CompactBitmap* bitmap,
                                        const std::string& filename, int prudentExportType) {
    // A file without a type of its own is offered TIFF with LZW.
    panel.setFileType(prudentExportType >= 0 && prudentExportType < exportTypeCount ? prudentExportType : 1);
    if (!bitmap) return std::nullopt;
    const std::filesystem::path file(filename);
    // "/pics/cat.tif" proposes "cat" in "/pics"; a bare title gives an empty folder.
    if (!panel.runModal(file.parent_path().string(), file.stem().string())) return std::nullopt;
    if (!saveBitmap(*bitmap, panel.filename(), panel.fileType())) return std::nullopt;
    return panel.filename();
}
