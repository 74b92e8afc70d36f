#include "export/ExportTypes.h"

#include <gtest/gtest.h>

// The type a plain Save picks from the file's extension and the compression it was read with.
TEST(PrudentExportType, ChosenByExtensionAndCompression) {
    struct Case {
        const char* path;
        int compression;
        float factor;
        int expected;
    };
    const Case cases[] = {
        {"/p/a.tiff", 1, 0.0f, 0},
        {"/p/a.tiff", 5, 0.0f, 1},
        {"/p/a.tiff", 6, 10.0f, 2},
        {"/p/a.tiff", 6, 25.0f, 2},
        {"/p/a.tiff", 6, 9.5f, 1},  // JPEG below factor 10 is re-saved with LZW
        {"/p/a.tiff", 7, 0.0f, 1},
        {"/p/a.jpg", 1, 0.0f, 5},
        {"/p/a.jpg", 6, 10.0f, 5},
        {"/p/a.eps", 6, 0.0f, 4},
        {"/p/a.eps", 1, 0.0f, 3},
        {"/p/a.eps", 5, 0.0f, 3},
        {"/p/a.TIFF", 1, 0.0f, -1},  // compared case-sensitively
        {"/p/a.tif", 1, 0.0f, -1},
        {"/p/a.jpeg", 1, 0.0f, -1},
        {"/p/a.png", 1, 0.0f, -1},
        {"/p/a", 1, 0.0f, -1},
        {"/p.tiff/a", 1, 0.0f, -1},  // a dot in a folder name is no extension
        {"/p/a.b.eps", 1, 0.0f, 3},
        {"", 1, 0.0f, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(prudentExportTypeForFile(c.path, c.compression, c.factor), c.expected)
            << c.path << " compression " << c.compression << " factor " << c.factor;
}
