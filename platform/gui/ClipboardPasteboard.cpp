/*
 * Offers this program's declarations on the desktop clipboard through a QMimeData that fetches
 * data late. declareTypes() hands such an object to the clipboard and remembers it in declared_;
 * ours() then decides whether a call works on that object or on another program's data. A read of
 * a declared type without data calls the owner, who answers through setData(), and the result is
 * kept for later reads. When the clipboard changes hands, the owner is told and dropped.
 */
#include "platform/gui/ClipboardPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <map>

// One declaration on the clipboard: the declared types, the data set so far, and the owner
// asked for the rest on the first read.
class PasteboardMimeData : public QMimeData {
public:
    using Provide = std::function<void(const std::string& type)>;

    PasteboardMimeData(std::vector<std::string> types, Provide provide)
        : types_(std::move(types)), provide_(std::move(provide)) {}

    bool declares(const std::string& type) const {
        return std::find(types_.begin(), types_.end(), type) != types_.end();
    }
    const std::vector<std::string>& declaredTypes() const { return types_; }
    void put(const std::string& type, const Data& data) { data_[type] = data; }
    // Data already put stays readable; types not yet provided then read as missing.
    void forgetOwner() { provide_ = nullptr; }

    // The type's data, from the owner the first time.
    const Data* find(const std::string& type) {
        if (!declares(type)) return nullptr;
        // The owner is expected to call setData() during this call, which fills data_, so the
        // lookup comes after it. If nothing was put, the next read asks again.
        if (!data_.count(type) && provide_) provide_(type);
        const auto found = data_.find(type);
        return found == data_.end() ? nullptr : &found->second;
    }

    // Lists types whose data has not been provided yet, so that readers can ask for them.
    QStringList formats() const override {
        QStringList all;
        for (const std::string& type : types_) all << QString::fromStdString(type);
        return all;
    }
    bool hasFormat(const QString& mimeType) const override { return declares(mimeType.toStdString()); }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType) const override {
        // Qt declares this method const, but a first read has to store what the owner provides.
        const Data* data = const_cast<PasteboardMimeData*>(this)->find(mimeType.toStdString());
        if (!data) return QVariant();
        return QByteArray(reinterpret_cast<const char*>(data->data()), static_cast<qsizetype>(data->size()));
    }

private:
    std::vector<std::string> types_;
    Provide provide_;
    std::map<std::string, Data> data_;
};

ClipboardPasteboard::ClipboardPasteboard(QClipboard* clipboard)
    : clipboard_(clipboard ? clipboard : QGuiApplication::clipboard()) {
    // The signal also comes for this object's own declarations; clipboardChanged() tells them
    // apart by ours().
    connect(clipboard_, &QClipboard::dataChanged, this, [this] { clipboardChanged(); });
}

ClipboardPasteboard::~ClipboardPasteboard() {
    // The clipboard may keep the data after this object is gone, and its provide function captures
    // this.
    if (PasteboardMimeData* mine = ours()) mine->forgetOwner();
}

PasteboardMimeData* ClipboardPasteboard::ours() const {
    PasteboardMimeData* mine = declared_.data();
    // The QPointer becomes null when the clipboard deletes the data; the comparison covers data
    // that still exists but has been replaced.
    return mine && clipboard_->mimeData() == mine ? mine : nullptr;
}

void ClipboardPasteboard::clipboardChanged() {
    if (ours() || !owner_) return;
    // Another declaration took the clipboard: the owner is told once and asked no more.
    PasteboardOwner* previous = owner_;
    // Cleared before the call, so that an owner who declares types again from within it is not
    // overwritten afterwards.
    owner_ = nullptr;
    previous->pasteboardChangedOwner(*this);
}

int ClipboardPasteboard::declareTypes(const std::vector<std::string>& types, PasteboardOwner* owner) {
    if (PasteboardMimeData* mine = ours()) mine->forgetOwner();
    PasteboardOwner* previous = owner_;
    owner_ = nullptr;
    // An owner who declares again keeps the pasteboard and is not told of a loss.
    if (previous && previous != owner) previous->pasteboardChangedOwner(*this);
    auto* data = new PasteboardMimeData(types, [this, owner](const std::string& type) {
        // Asks the owner just while it is still the current one.
        if (owner && owner_ == owner) owner->provideDataForType(*this, type);
    });
    // Both fields are set before setMimeData(), which can signal the change at once; with the old
    // declaration still in place, the new owner would be told it had lost the clipboard.
    declared_ = data;
    owner_ = owner;
    clipboard_->setMimeData(data);  // the clipboard owns it from here
    // Counts declarations made here; changes by other programs do not raise it.
    return ++changeCount_;
}

std::vector<std::string> ClipboardPasteboard::types() {
    if (PasteboardMimeData* mine = ours()) return mine->declaredTypes();
    std::vector<std::string> all;
    if (const QMimeData* other = clipboard_->mimeData())
        for (const QString& format : other->formats()) all.push_back(format.toStdString());
    return all;
}

bool ClipboardPasteboard::setData(const Data& data, const std::string& type) {
    PasteboardMimeData* mine = ours();
    // Refused once another declaration holds the clipboard, so late data cannot end up in someone
    // else's.
    if (!mine || !mine->declares(type)) return false;
    mine->put(type, data);
    return true;
}

std::optional<Data> ClipboardPasteboard::dataForType(const std::string& type) {
    if (PasteboardMimeData* mine = ours()) {
        const Data* data = mine->find(type);
        return data ? std::optional<Data>(*data) : std::nullopt;
    }
    const QMimeData* other = clipboard_->mimeData();
    const QString format = QString::fromStdString(type);
    // Checked first because data() gives empty bytes for a missing format, which would look like a
    // present but empty value.
    if (!other || !other->hasFormat(format)) return std::nullopt;
    const QByteArray bytes = other->data(format);
    return Data(bytes.begin(), bytes.end());
}
