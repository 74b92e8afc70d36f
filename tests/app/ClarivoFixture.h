#pragma once

#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Clarivo.h"
#include "app/SaveBitmapAs.h"
#include "document/ImageFile.h"
#include "document/Z7SView.h"
#include "document/gui/DocumentWindow.h"
#include "engine/CompactBitmap.h"
#include "engine/Module.h"
#include "foundation/TemporaryFolder.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/ManualRunLoop.h"
#include "platform/foundation/MemoryPasteboard.h"
#include "platform/gui/AlertPanel.h"
#include "platform/gui/SavePanel.h"
#include "platform/image/EPSRendering.h"
#include "support/TemporaryDefaults.h"
#include "toolkit/QVDefaults.h"
#include "toolkit/gui/QVRadioButton.h"

// The application over an inspector and preferences of its own, with a folder for pictures,
// the Save panel and the alerts answered by the test, and a helper that opens a picture and
// makes its window main as a click into it does.
class ClarivoTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunLoop::setCurrent(&loop);
        QVInitDefaults();
        app.awakeFromNib();
        AlertPanel::setAnswerer([this](const AlertPanel::Request& request) {
            prompts.push_back(request);
            return promptAnswer;
        });
    }
    void TearDown() override {
        AlertPanel::setAnswerer({});
        SavePanel::setAnswerer({});
        for (DocumentWindow* window : app.documentWindows()) window->document()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RunLoop::setCurrent(nullptr);
    }

    // A picture of 16 × 8 pixels, a different colour at each, written as LZW TIFF.
    std::string pictureFile(const std::string& name) {
        std::shared_ptr<CompactBitmap> picture = CompactBitmap::initWithPixelSize(16, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 48; ++x) picture->bitmapData()[y * picture->bytesPerRow() + x] = uint8_t(5 * x + 31 * y);
        const std::string path = folder.file(name);
        EXPECT_TRUE(saveBitmap(*picture, path, 1));
        return path;
    }
    static void makeMain(DocumentWindow* window) {
        QApplication::setActiveWindow(window);
        QCoreApplication::processEvents();
    }
    // Runs the loop's descriptors, its clock standing still, while the condition holds and
    // vector pictures are being rendered.
    void runRenderings(const std::function<bool()>& condition = [] { return true; }) {
        for (int i = 0; i < 120 && condition() && EPSRendering::runningCount() > 0; ++i) {
            loop.runReadable(1.0);
            loop.advanceBy(0);
        }
    }
    // Opens the file as a document (a vector picture once rendered) and makes its window main.
    ImageFile* open(const std::string& path) {
        const size_t before = app.documentWindows().size();
        if (!app.loadFile(path)) return nullptr;
        runRenderings([&] { return app.documentWindows().size() == before; });
        if (app.documentWindows().size() == before) return nullptr;
        DocumentWindow* window = app.documentWindows().back();
        makeMain(window);
        return window->document();
    }
    // A document of the TIFF file on a pasteboard, as another program sends a picture.
    std::shared_ptr<ImageFile> clipboardDocument(const std::string& path) {
        MemoryPasteboard pasteboard;
        Data tiff;
        EXPECT_TRUE(readFileContents(path, &tiff));
        pasteboard.declareTypes({Z7SView::TIFFType}, nullptr);
        pasteboard.setData(tiff, Z7SView::TIFFType);
        return app.newDocument(pasteboard);
    }
    // The person picks the export type and types the name in the Save panel; nullopt: Cancel.
    void answerSavePanel(std::optional<std::string> path, int type = 0) {
        SavePanel::setAnswerer([this, path, type](const SavePanel::Request& request) -> std::optional<SavePanel::Answer> {
            savePanels.push_back(request);
            if (!path) return std::nullopt;
            return SavePanel::Answer{*path, type};
        });
    }
    // The menu entry of a window's menu bar, by menu and entry title.
    static QAction* entry(QWidget* window, const QString& menu, const QString& title) {
        for (QAction* top : window->findChild<QMenuBar*>()->actions())
            if (top->text().remove('&') == menu)
                for (QAction* action : top->menu()->actions())
                    if (action->text() == title) return action;
        return nullptr;
    }
    static std::string title(const ImageFile& document) {
        return static_cast<DocumentWindow*>(document.window())->windowFilePath().toStdString();
    }
    static bool edited(const ImageFile& document) { return document.window()->isDocumentEdited(); }
    // A committed adjustment of the main document: its pixels change and its window is edited.
    void adjustAndCommit() {
        ASSERT_TRUE(app.activeModule()->typeIntoField("Brightness", "40"));
        app.activeModule()->commit(nullptr);
    }
    static std::vector<uint8_t> pixels(const ImageFile& document) {
        const CompactBitmap& bitmap = *document.bitmap();
        const uint8_t* data = bitmap.bitmapData();
        return std::vector<uint8_t>(data, data + bitmap.bytesPerRow() * bitmap.pixelsHigh());
    }

    ManualRunLoop loop;
    TemporaryDefaults temporaryDefaults{"clarivo"};
    TemporaryFolder folder;
    ToolInspector inspector;
    std::optional<Preferences> preferences;
    Clarivo app{inspector, [this]() -> Preferences& {
                    if (!preferences) preferences.emplace();
                    return *preferences;
                }};
    std::vector<AlertPanel::Request> prompts;
    AlertPanel::Answer promptAnswer = AlertPanel::Answer::Alternate;
    std::vector<SavePanel::Request> savePanels;
};
