#pragma once

// Small pictures run through a tool as commit and the 1:1 preview run it.
#include "engine/CompactBitmap.h"
#include "engine/HeadlessContext.h"
#include "engine/Module.h"
#include "platform/view/Matrix.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

using Rgb = std::array<int, 3>;

// A picture of the given width holding the pixels row by row (the last row padded with black).
inline std::shared_ptr<CompactBitmap> pictureOf(const std::vector<Rgb>& pixels, int width) {
    const int height = static_cast<int>((pixels.size() + width - 1) / width);
    auto picture = CompactBitmap::initWithPixelSize(width, height);
    for (size_t i = 0; i < pixels.size(); ++i) {
        uint8_t* p = picture->bitmapData() + (i / width) * picture->bytesPerRow() + 3 * (i % width);
        for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(pixels[i][c]);
    }
    return picture;
}

inline Rgb pixelAt(const CompactBitmap& picture, int x, int y) {
    const uint8_t* p = picture.bitmapData() + y * picture.bytesPerRow() + 3 * x;
    return {p[0], p[1], p[2]};
}

// Commits the tool to a copy of the picture. Commit resets the tool's controls afterwards.
inline std::shared_ptr<CompactBitmap> committed(Module& tool, const CompactBitmap& picture) {
    auto copy = picture.copy();
    tool.setCurrentBitmap(copy);
    tool.commit(nullptr);
    tool.setCurrentBitmap(nullptr);
    return copy;
}

// The tool applied to one pixel by a commit.
inline Rgb appliedTo(Module& tool, Rgb pixel) {
    return pixelAt(*committed(tool, *pictureOf({pixel}, 1)), 0, 0);
}

// The 1:1 preview of the whole picture split by the divider A·x + B·y = D, without the
// divider line and the labels.
inline std::shared_ptr<CompactBitmap> previewed(Module& tool, const std::shared_ptr<CompactBitmap>& picture,
                                                double a, double b, double d) {
    HeadlessContext context;
    context.setBitmap(picture);
    context.setShowsDivider(false);
    context.setShowsLabels(false);
    context.setDivider(a, b, d);
    tool.setCurrentBitmap(picture);
    tool.setPixelsWide(picture->pixelsWide());
    tool.setPixelsHigh(picture->pixelsHigh());
    tool.setFrame(picture->frame());
    tool.draw();
    auto shown = tool.destination()->copy();
    tool.setCurrentBitmap(nullptr);
    return shown;
}

// The previews at 1:1 against a commit of the same settings: with all of the picture on the
// adjusted side (the divider's normal pointing either way) they show what commit writes; with
// the divider after column 2, columns 0 and 1 stay original. Returns the committed picture,
// which must differ from the original at (0, 0), so that the settings are seen.
inline std::shared_ptr<CompactBitmap> expectPreviewsShowTheCommit(Module& tool,
                                                                  const std::shared_ptr<CompactBitmap>& picture) {
    auto whole = previewed(tool, picture, 1, 0, -1e9);
    auto mirrored = previewed(tool, picture, -1, 0, -1e9);
    auto split = previewed(tool, picture, 1, 0, 2.2);
    auto result = committed(tool, *picture);
    for (int y = 0; y < picture->pixelsHigh(); ++y)
        for (int x = 0; x < picture->pixelsWide(); ++x) {
            SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
            EXPECT_EQ(pixelAt(*whole, x, y), pixelAt(*result, x, y));
            EXPECT_EQ(pixelAt(*mirrored, x, y), pixelAt(*result, x, y));
            EXPECT_EQ(pixelAt(*split, x, y), pixelAt(x < 2 ? *picture : *result, x, y));
        }
    EXPECT_NE(pixelAt(*result, 0, 0), pixelAt(*picture, 0, 0));
    return result;
}

// Every pixel of `result` is want(the pixel at the same place in `picture`).
template <class Rule>
void expectEveryPixelMapped(const CompactBitmap& result, const CompactBitmap& picture, Rule want) {
    for (int y = 0; y < picture.pixelsHigh(); ++y)
        for (int x = 0; x < picture.pixelsWide(); ++x)
            EXPECT_EQ(pixelAt(result, x, y), want(pixelAt(picture, x, y))) << "pixel " << x << "," << y;
}

// The text of the field and the value of the slider in row `row` of a tool's column of them.
template <class Tool>
std::string fieldText(const Tool& tool, int row) {
    return tool.fieldMatrix()->cellAtRow(row, 0)->stringValue();
}
template <class Tool>
double sliderValue(const Tool& tool, int row) {
    return tool.sliderMatrix()->cellAtRow(row, 0)->doubleValue();
}
// The user drags the slider in row `row` to a value.
template <class Tool>
void slide(Tool& tool, int row, double value) {
    tool.sliderMatrix()->selectCellAtRow(row, 0);
    tool.sliderMatrix()->cellAtRow(row, 0)->setDoubleValue(value);
    tool.sliderMatrix()->sendAction();
}

// An action description with the text of its time stamp taken out into `time`.
inline std::string blankUpdateTime(const std::string& text, std::string* time = nullptr) {
    const std::string key = "    UpdateTime = \"";
    const size_t start = text.find(key);
    if (start == std::string::npos) return text;
    const size_t from = start + key.size(), to = text.find('"', from);
    if (to == std::string::npos) return text;
    if (time) *time = text.substr(from, to - from);
    return text.substr(0, from) + text.substr(to);
}

// Whether a time stamp reads as the platform describes a date: "2026-12-20 18:50:10 +0000".
inline bool isDateDescription(const std::string& time) {
    const std::string shape = "dddd-dd-dd dd:dd:dd +dddd";
    if (time.size() != shape.size()) return false;
    for (size_t i = 0; i < shape.size(); ++i) {
        const char c = time[i];
        const bool fits = shape[i] == 'd' ? (c >= '0' && c <= '9')
                        : shape[i] == '+' ? (c == '+' || c == '-')
                                          : c == shape[i];
        if (!fits) return false;
    }
    return true;
}

// The tool's action description is `expected` with its time stamp's text taken out, and the
// time stamp reads as a date.
inline testing::AssertionResult describesAs(const Module& tool, const std::string& expected) {
    std::string time;
    const std::string text = blankUpdateTime(tool.lumoraActionRepresentation(), &time);
    if (text != expected) return testing::AssertionFailure() << "the description is\n" << text << "not\n" << expected;
    if (!isDateDescription(time)) return testing::AssertionFailure() << "the time stamp \"" << time << "\" is no date";
    return testing::AssertionSuccess();
}

// Every 256 × 256 entry of a table checked against a rule; the first miss is reported.
template <class Rule>
testing::AssertionResult tableFollows(const std::vector<uint8_t>& table, Rule rule) {
    for (int y = 0; y < 256; ++y)
        for (int v = 0; v < 256; ++v)
            if (table[y * 256 + v] != rule(y, v))
                return testing::AssertionFailure() << "entry Y=" << y << " v=" << v << " is "
                                                   << int(table[y * 256 + v]) << ", not " << rule(y, v);
    return testing::AssertionSuccess();
}

// Pseudo-random pixels, the same every run.
inline std::vector<Rgb> variedPixels(int count) {
    std::vector<Rgb> pixels;
    unsigned seed = 12345;
    auto next = [&] { return int((seed = seed * 1103515245u + 12345u) >> 16) & 255; };
    for (int i = 0; i < count; ++i) pixels.push_back({next(), next(), next()});
    return pixels;
}

