/*
 * Opens real document windows for tests and answers the requests that the program around them
 * would otherwise answer. A test writes a picture file and opens it; that makes its window the
 * main one in the context, and requests for the active document or bitmap are then answered from
 * it. The context keeps only a plain pointer to that window, so a test that destroys the window
 * has to clear the pointer before anything asks again. Tear-down closes the windows left over and
 * then removes the folder of pictures.
 */
#pragma once

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "document/ImageFile.h"
#include "document/Z7SView.h"
#include "document/gui/BitmapScrollArea.h"
#include "document/gui/DocumentWindow.h"
#include "engine/CompactBitmap.h"
#include "engine/HeadlessContext.h"
#include "engine/Module.h"
#include "platform/foundation/Data.h"
#include "platform/image/PNGWriter.h"
#include "platform/image/BitmapImageRep.h"

// The requests answered for document windows in a test: the base tool, the document of the
// window made main with makeMain(), and a Save that records what it was asked to save.
class WindowContext : public HeadlessContext {
public:
    ImageWindow* documentWindow() override { return main; }
    ModuleDocument* activeImageFile() override { return main ? main->document() : nullptr; }
    std::shared_ptr<CompactBitmap> activeBitmap() override {
        return main ? main->document()->bitmap() : nullptr;
    }
    void drawMainWindow() override {
        HeadlessContext::drawMainWindow();
        if (main) main->document()->view()->display();
    }
    bool autosaveImage(ImageFile& document) override {
        // Recorded before the answer is given, so a save answered with false is listed too.
        saved.push_back(&document);
        return saves;
    }

    DocumentWindow* main = nullptr;
    std::vector<ImageFile*> saved;
    bool saves = true;
};

class DocumentWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        DocumentWindow::install();
        context.setModule(&module);
        // The process id keeps test programs running side by side out of each other's folder;
        // tests within one process reuse the name in turn.
        folder = std::filesystem::temp_directory_path() /
                 ("clarivo-document-gui-" + std::to_string(QCoreApplication::applicationPid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = dynamic_cast<DocumentWindow*>(w)) {
                // An edited window asks before it closes, and nobody would answer here.
                window->setDocumentEdited(false);
                window->close();
            }
        // Outside an event loop deferred deletions stay queued, so they are delivered here, while
        // the context is still alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ImageFile::setInterfaceLoader(nullptr);
        std::filesystem::remove_all(folder);
    }

    // A picture file with a different colour at every pixel.
    std::string pictureFile(int width, int height) {
        std::shared_ptr<CompactBitmap> picture = CompactBitmap::initWithPixelSize(width, height);
        for (int y = 0; y < height; ++y) {
            uint8_t* row = picture->bitmapData() + y * picture->bytesPerRow();
            for (int x = 0; x < width; ++x) {
                // Values wrap at 256: the pixel at x 10, y 3 gets 73, 15 and 9.
                row[3 * x] = uint8_t(x * 7 + y);
                row[3 * x + 1] = uint8_t(y * 5);
                row[3 * x + 2] = uint8_t(x ^ y);
            }
        }
        // Only the width is in the name, so a second picture of the same width replaces the first.
        const std::string path = (folder / ("picture" + std::to_string(width) + ".png")).string();
        writeFileAtomically(path, PNGRepresentation(*picture->nsBitmapRepresentation()));
        return path;
    }

    // The window opened last becomes the main one; if the file does not open, the main window
    // stays as it was and null is returned.
    std::shared_ptr<ImageFile> open(const std::string& path) {
        std::shared_ptr<ImageFile> document = ImageFile::initWithContentsOfFile(path);
        if (document) {
            context.main = static_cast<DocumentWindow*>(document->window());
            QCoreApplication::processEvents();
        }
        return document;
    }
    static DocumentWindow& windowOf(const ImageFile& document) { return *static_cast<DocumentWindow*>(document.window()); }

    WindowContext context;
    Module module;
    std::filesystem::path folder;
};
