#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

#include "engine/AppReq.h"
#include "platform/gui/ClipboardPasteboard.h"

class Module;
class QWidget;
class Z7SWindow;

// Until the application object answers the requests: documents opened from the command line
// in document windows, the Brightness tool active on the main one, and the tool's box with
// Commit and Reset in a small window of its own. The main window is the document window
// last activated; closing it leaves no main window until another is activated. Saving is not
// available here.
class DocumentStandIn : public QObject, public AppReq {
public:
    DocumentStandIn();
    ~DocumentStandIn() override;

    // Opens each file as a document; false when none could be read.
    bool openFiles(const QStringList& files);

    ImageWindow* documentWindow() override;
    ModuleDocument* activeImageFile() override;
    std::shared_ptr<CompactBitmap> activeBitmap() override;
    Module* activeModule() override { return tool_.get(); }
    Rect visibleRectangle() override;
    double zoom() override;
    void drawMainWindow() override;
    void setMainWindowEdited() override;
    Pasteboard& pasteboard() override { return pasteboard_; }
    bool autosaveImage(ImageFile& document) override;

private:
    ImageFile* activeDocument() const;
    void followActiveWindow();
    void contextSwitch();
    QWidget* makeToolWindow();

    AppReq* previous_;
    std::unique_ptr<Module> tool_;
    QPointer<Z7SWindow> main_;
    ClipboardPasteboard pasteboard_;
    QPointer<QWidget> toolWindow_;
};
