#include "app/SaveBitmapAs.h"

#include <filesystem>

#include "engine/CompactBitmap.h"
#include "export/ExportTypes.h"
#include "platform/gui/BusyCursor.h"
#include "platform/gui/SavePanel.h"
#include "platform/image/BitmapImageRep.h"

bool saveBitmap(const CompactBitmap& bitmap, const std::string& path, int exportType) {
    BusyCursor busy;
    // The wrapper shares the store's pixels and lives for the call.
    std::shared_ptr<BitmapImageRep> wrapper = bitmap.nsBitmapRepresentation();
    return wrapper && saveBitmap(*wrapper, path, exportType);
}

std::optional<std::string> saveBitmapAs(SavePanel& panel, const CompactBitmap* bitmap,
                                        const std::string& filename, int prudentExportType) {
    panel.setExportType(prudentExportType);
    if (!bitmap) return std::nullopt;
    const std::filesystem::path file(filename);
    if (!panel.runModal(file.parent_path().string(), file.stem().string())) return std::nullopt;
    if (!saveBitmap(*bitmap, panel.filename(), panel.exportType())) return std::nullopt;
    return panel.filename();
}
