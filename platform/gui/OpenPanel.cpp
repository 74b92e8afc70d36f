/*
 * Asks which files to open and returns their paths. An answerer, held in one static slot for the
 * whole program, takes the request first; without one, a modal Qt file dialog is built from the
 * same request.
 */
#include "platform/gui/OpenPanel.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

namespace {

OpenPanel::Answerer& answerer() {
    static OpenPanel::Answerer current;
    return current;
}

// One filter for every type, in lower and upper case: file names on Linux keep their case.
QString nameFilter(const std::vector<std::string>& fileTypes) {
    // For "jpg" and "png" the untranslated result is "Pictures (*.jpg *.JPG *.png *.PNG)", Qt's
    // form of a label with its patterns in brackets.
    QStringList patterns;
    for (const std::string& type : fileTypes) {
        QString extension = QString::fromStdString(type);
        patterns << "*." + extension.toLower() << "*." + extension.toUpper();
    }
    return QFileDialog::tr("Pictures") + " (" + patterns.join(' ') + ")";
}

}  // namespace

void OpenPanel::setAnswerer(Answerer replacement) { answerer() = std::move(replacement); }

std::vector<std::string> OpenPanel::run(const Request& request) {
    if (answerer()) return answerer()(request);

    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(request.title),
                       QString::fromStdString(request.directory), nameFilter(request.fileTypes));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Both modes accept only files that exist; they differ in whether several may be picked.
    dialog.setFileMode(request.allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    std::vector<std::string> paths;
    if (dialog.exec() != QDialog::Accepted) return paths;
    for (const QString& file : dialog.selectedFiles()) paths.push_back(file.toStdString());
    return paths;
}
