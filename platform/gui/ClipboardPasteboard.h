#pragma once

#include <QObject>
#include <QPointer>

#include "platform/foundation/Pasteboard.h"

class QClipboard;
class QMimeData;
class PasteboardMimeData;

// The general pasteboard over the desktop's clipboard, which other programs read and write.
// Types are MIME types. What this program declares is offered to every reader; an owner is
// asked for a type's data only when someone (here or in another program) first reads it.
// While another program holds the clipboard, its types and data are read from there.
class ClipboardPasteboard : public QObject, public Pasteboard {
public:
    explicit ClipboardPasteboard(QClipboard* clipboard = nullptr);
    ~ClipboardPasteboard() override;

    int declareTypes(const std::vector<std::string>& types, PasteboardOwner* owner) override;
    std::vector<std::string> types() override;
    int changeCount() const override { return changeCount_; }
    bool setData(const Data& data, const std::string& type) override;
    std::optional<Data> dataForType(const std::string& type) override;

private:
    // Our declaration while it is on the clipboard; nullptr once another one replaced it.
    PasteboardMimeData* ours() const;
    void clipboardChanged();

    QClipboard* clipboard_;
    QPointer<PasteboardMimeData> declared_;
    PasteboardOwner* owner_ = nullptr;
    int changeCount_ = 0;
};
