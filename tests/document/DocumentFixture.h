/*
 * Provides a fixed screen, installed fake windows and a current tool, so documents can be opened
 * in tests without a display. A derived fixture that overrides SetUp or TearDown has to call the
 * ones here.
 */
#pragma once

#include <gtest/gtest.h>

#include "FakeWindow.h"
#include "engine/CompactBitmap.h"
#include "engine/HeadlessContext.h"
#include "engine/Module.h"

// Documents opened on the fake window system, with the base tool active.
class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        FakeWindow::screen = {1120, 832};
        FakeWindow::install();
        context.setModule(&module);
    }
    void TearDown() override { FakeWindow::uninstall(); }

    std::shared_ptr<ImageFile> open(int width, int height, const std::string& name = "/pictures/a.tiff") {
        return ImageFile::initWithBitmap(CompactBitmap::initWithPixelSize(width, height), name);
    }
    static FakeWindow& windowOf(const ImageFile& document) {
        // The unchecked cast relies on FakeWindow being installed when the document was opened.
        return *static_cast<FakeWindow*>(document.window());
    }
    static Rect visible(const ImageFile& document) { return document.view()->visibleRect(); }

    HeadlessContext context;
    Module module;
};
