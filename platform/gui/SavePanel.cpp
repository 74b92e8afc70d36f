#include "platform/gui/SavePanel.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

#include <filesystem>

#include "export/ExportTypes.h"
#include "platform/gui/AlertPanel.h"

namespace {

constexpr int exportTypeCount = 6;

SavePanel::Answerer& answerer() {
    static SavePanel::Answerer current;
    return current;
}

std::vector<std::string> exportNameFilters() {
    std::vector<std::string> filters;
    for (int type = 0; type < exportTypeCount; ++type)
        filters.push_back(std::string(exportTypeName(type)) + " (*." + requiredFileTypeForExportType(type) + ")");
    return filters;
}

}  // namespace

SavePanel::SavePanel(std::string title) : title_(std::move(title)) { setExportType(0); }

void SavePanel::setAnswerer(Answerer replacement) { answerer() = std::move(replacement); }

void SavePanel::setExportType(int exportType) {
    exportType_ = exportType >= 0 && exportType < exportTypeCount ? exportType : 1;
}

std::string SavePanel::requiredFileType() const { return requiredFileTypeForExportType(exportType_); }

bool SavePanel::runModal(const std::string& directory, const std::string& name) {
    Request request;
    request.title = title_;
    request.directory = !directory.empty() ? directory
                        : !lastDirectory_.empty() ? lastDirectory_ : QDir::homePath().toStdString();
    request.proposedName = name;
    request.nameFilters = exportNameFilters();
    request.selectedFilter = exportType_;

    std::optional<Answer> answer = ask(request);
    if (!answer || answer->path.empty()) return false;
    setExportType(answer->selectedFilter);
    const std::string chosen = (std::filesystem::path(request.directory) / answer->path).lexically_normal().string();
    const std::string completed = fileNameWithRequiredType(chosen, requiredFileType());
    // The dialog adds the extension to a name without one and asks about replacing that file
    // itself; a name with another extension gets it only here, so the question is asked here.
    const bool completedHere = completed != chosen && std::filesystem::path(chosen).has_extension();
    if (completedHere && std::filesystem::exists(completed) && !confirmReplacing(completed)) return false;
    filename_ = completed;
    lastDirectory_ = std::filesystem::path(filename_).parent_path().string();
    return true;
}

bool SavePanel::confirmReplacing(const std::string& path) const {
    const std::string name = std::filesystem::path(path).filename().string();
    return AlertPanel::run({title_, "\"" + name + "\" already exists. Do you want to replace it?", "Replace",
                            "Cancel", ""}) == AlertPanel::Answer::Default;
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
    dialog.selectNameFilter(filters.value(request.selectedFilter));
    // The dialog appends the required extension itself before it asks about replacing a file.
    auto suffixOf = [](int type) { return QString(requiredFileTypeForExportType(type)); };
    dialog.setDefaultSuffix(suffixOf(request.selectedFilter));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        dialog.setDefaultSuffix(suffixOf(static_cast<int>(filters.indexOf(filter))));
    });
    dialog.selectFile(QString::fromStdString(request.proposedName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return Answer{dialog.selectedFiles().first().toStdString(),
                  static_cast<int>(filters.indexOf(dialog.selectedNameFilter()))};
}
