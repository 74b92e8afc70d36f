#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/gui/SavePanel.h"

class CompactBitmap;

// The pixel store written to the path in the export type, through a platform bitmap sharing
// its pixels, atomically; false (the old file intact, one line in the log) when it fails.
bool saveBitmap(const CompactBitmap& bitmap, const std::string& path, int exportType);

// The six export types as the Save panel's file types, in code order.
std::vector<SavePanel::FileType> exportFileTypes();

// Save As and Save To of a document's pixel store: preselects the type a plain Save would use
// (TIFF with LZW when there is none), stops without a pixel store, runs the panel in the folder
// of the document's file name proposing its name without the extension (a document without a
// file has its title as name and no folder), and saves in the file and type chosen. The path
// written; nothing on Cancel or when the save failed.
std::optional<std::string> saveBitmapAs(SavePanel& panel, const CompactBitmap* bitmap,
                                        const std::string& filename, int prudentExportType);
