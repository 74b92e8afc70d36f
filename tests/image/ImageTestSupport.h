#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <jpeglib.h>

#include <gtest/gtest.h>

#include "platform/foundation/Data.h"
#include "platform/image/BitmapImageRep.h"

// A scratch folder for one test, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Sample s of pixel (x, y) of a bitmap, as stored (any depth, meshed or planar).
unsigned sampleAt(const BitmapImageRep& rep, int x, int y, int s);

// The output of a program run through the shell with its standard error; the exit status in
// *status.
std::string runProgram(const std::string& command, int* status);

// A JPEG file written by libjpeg from meshed 8-bit rows (wide × components bytes each).
struct JPEGSettings {
    int quality = 75;
    bool progressive = false;
    int restartRows = 0;  // a restart marker after every that many rows; 0 for none
    int dotsPerInch = 0;  // 0 leaves libjpeg's default density
};
Data writeJPEG(int wide, int high, int components, J_COLOR_SPACE space,
               const std::vector<uint8_t>& pixels, const JPEGSettings& settings = {});
