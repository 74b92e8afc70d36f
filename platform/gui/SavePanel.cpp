/*
 * Asks where to save a file and keeps the outcome for the caller. runModal() builds a request,
 * ask() gets the answer from the answerer or a Qt dialog, and SaveAsName completes the path, with
 * a question before replacing where it calls for one. The file type, file name and last directory
 * stay in the panel, so a later run starts from them.
 */
#include "platform/gui/SavePanel.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

#include <filesystem>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/SaveAsName.h"
#include "platform/gui/AlertPanel.h"

namespace {

SavePanel::Answerer& answerer() {
    static SavePanel::Answerer current;
    return current;
}

std::string text(const std::string& key) { return Bundle::mainBundle().localizedString(key); }

// The index when the list has it, else the first.
int indexIn(qsizetype index, size_t count) { return index >= 0 && size_t(index) < count ? int(index) : 0; }

}  // namespace

SavePanel::SavePanel(std::string title, std::vector<FileType> fileTypes)
    : title_(std::move(title)), fileTypes_(std::move(fileTypes)) {}

void SavePanel::setAnswerer(Answerer replacement) { answerer() = std::move(replacement); }

// An index outside the list, such as the -1 of a failed search, selects the first type.
void SavePanel::setFileType(int index) { fileType_ = indexIn(index, fileTypes_.size()); }

bool SavePanel::runModal(const std::string& directory, const std::string& name) {
    Request request;
    request.title = title_;
    // The caller's directory comes first, then that of the last accepted save, then the home
    // directory.
    request.directory = !directory.empty() ? directory
                        : !lastDirectory_.empty() ? lastDirectory_ : QDir::homePath().toStdString();
    request.proposedName = name;
    // A type named "JPEG" with extension "jpg" reads "JPEG (*.jpg)". The filters keep the order of
    // fileTypes_, so an index means the same in both lists.
    for (const FileType& type : fileTypes_) request.nameFilters.push_back(type.name + " (*." + type.extension + ")");
    request.selectedFilter = fileType_;

    const std::optional<Answer> answer = ask(request);
    if (!answer) return false;
    // Happens before the checks below, so the newly picked type stays selected even if the user
    // then declines to replace a file.
    setFileType(answer->selectedFilter);
    const std::optional<SaveAsName> chosen = SaveAsName::complete(request.directory, answer->path, requiredFileType());
    // A name that cannot be completed or a declined replacement ends like Cancel, with filename_
    // and lastDirectory_ unchanged.
    if (!chosen || (chosen->asksBeforeReplacing() && !confirmReplacing(chosen->path()))) return false;
    filename_ = chosen->path();
    // After saving /tmp/a.jpg this is /tmp, which the next run uses when given no directory.
    lastDirectory_ = std::filesystem::path(filename_).parent_path().string();
    return true;
}

bool SavePanel::confirmReplacing(const std::string& path) const {
    const std::string name = std::filesystem::path(path).filename().string();
    // Any answer but the default one counts as a refusal.
    return AlertPanel::run({title_, formatWithObject(text("REPLACE1"), name), text("REPLACE2"), text("REPLACE3"), ""}) ==
           AlertPanel::Answer::Default;
}

std::optional<SavePanel::Answer> SavePanel::ask(const Request& request) const {
    if (answerer()) return answerer()(request);

    QStringList filters;
    for (const std::string& filter : request.nameFilters) filters << QString::fromStdString(filter);
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(request.title),
                       QString::fromStdString(request.directory));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    // value() gives an empty string for an index out of range, where operator[] would not allow
    // one.
    dialog.selectNameFilter(filters.value(request.selectedFilter));
    // The dialog appends the required extension itself before it asks about replacing a file.
    auto suffixOf = [this](qsizetype filter) {
        return QString::fromStdString(fileTypes_[indexIn(filter, fileTypes_.size())].extension);
    };
    dialog.setDefaultSuffix(suffixOf(request.selectedFilter));
    // Keeps the suffix in step with the filter: after a switch to "PNG (*.png)", a typed "photo"
    // becomes "photo.png". The captured locals outlive the connection, as the dialog runs and ends
    // within this function.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&](const QString& filter) { dialog.setDefaultSuffix(suffixOf(filters.indexOf(filter))); });
    dialog.selectFile(QString::fromStdString(request.proposedName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // The filter's index may be -1 if its text is not in the list; runModal() passes it to
    // setFileType(), which then takes the first type.
    return Answer{dialog.selectedFiles().first().toStdString(),
                  static_cast<int>(filters.indexOf(dialog.selectedNameFilter()))};
}
