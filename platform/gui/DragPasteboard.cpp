/*
 * Presents a pasteboard as Qt drag data that is read late. The object from mimeData() shares
 * ownership of the pasteboard and remembers its change count; formats and bytes are then fetched
 * from the pasteboard at each request. Once the count has moved on, the drag data reports no
 * formats and returns empty values.
 */
#include "platform/gui/DragPasteboard.h"

#include <QMimeData>
#include <QStringList>

namespace {

// Drag data read from a drag pasteboard on demand.
class PasteboardMimeData : public QMimeData {
public:
    explicit PasteboardMimeData(std::shared_ptr<DragPasteboard> pasteboard)
        : pasteboard_(std::move(pasteboard)), changeCount_(pasteboard_->changeCount()) {}

    QStringList formats() const override {
        QStringList formats;
        if (!isCurrent()) return formats;
        for (const std::string& type : pasteboard_->types()) formats << QString::fromStdString(type);
        return formats;
    }

    bool hasFormat(const QString& type) const override { return formats().contains(type); }

protected:
    QVariant retrieveData(const QString& type, QMetaType) const override {
        if (!isCurrent()) return {};
        const std::optional<Data> data = pasteboard_->dataForType(type.toStdString());
        if (!data) return {};
        return QByteArray(reinterpret_cast<const char*>(data->data()), qsizetype(data->size()));
    }

private:
    bool isCurrent() const { return pasteboard_->changeCount() == changeCount_; }

    std::shared_ptr<DragPasteboard> pasteboard_;
    int changeCount_;
};

}  // namespace

const std::shared_ptr<DragPasteboard>& DragPasteboard::dragPasteboard() {
    static const std::shared_ptr<DragPasteboard> pasteboard = std::make_shared<DragPasteboard>();
    return pasteboard;
}

// shared_from_this() needs a pasteboard that a shared_ptr already holds, as the one from
// dragPasteboard() is; otherwise it throws std::bad_weak_ptr.
QMimeData* DragPasteboard::mimeData() {
    return new PasteboardMimeData(shared_from_this());
}
