/*
 * Asks for a recipe file and passes the path on to Recipe to write or read. saveRecipe() and
 * chooseRecipe() both fill a Request, get a name from ask(), resolve it against the request's
 * folder and remember the folder it ends up in. The answerer and that last folder are static,
 * shared by the whole program and not kept per document. Cancel is an empty string, which ends the
 * call before the folder or a file is touched.
 */
#include "app/RecipePanels.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

#include <filesystem>

#include "platform/foundation/Log.h"

namespace {

RecipePanels::Answerer& answerer() {
    static RecipePanels::Answerer current;
    return current;
}

// The folder of the last recipe used, for the next panel.
std::string& lastDirectory() {
    static std::string folder;
    return folder;
}

std::string ask(const RecipePanels::Request& request) {
    // An answerer replaces the dialog entirely, so no window is needed then.
    if (answerer()) return answerer()(request);
    const QString filter = QFileDialog::tr("Recipes") + " (*." + RecipePanels::fileType + ")";
    QFileDialog dialog(QApplication::activeWindow(),
                       request.saving ? QFileDialog::tr("Save Recipe") : QFileDialog::tr("Apply Recipe"),
                       QString::fromStdString(request.directory), filter);
    dialog.setAcceptMode(request.saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (request.saving) {
        // The dialog adds the suffix to a name typed without one: "soft" becomes "soft.recipe". An
        // answerer's reply gets no such addition.
        dialog.setDefaultSuffix(RecipePanels::fileType);
        dialog.selectFile(QString::fromStdString(request.proposedName));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::string();
    return dialog.selectedFiles().first().toStdString();
}

std::string startDirectory(const std::string& documentFilename) {
    // The document's folder comes first, then that of the last recipe, then home. An empty name or
    // a bare "a.tif" has no parent folder and falls through.
    const std::string folder = std::filesystem::path(documentFilename).parent_path().string();
    if (!folder.empty()) return folder;
    return !lastDirectory().empty() ? lastDirectory() : QDir::homePath().toStdString();
}

}  // namespace

// An empty function brings the dialog back.
void RecipePanels::setAnswerer(Answerer replacement) { answerer() = std::move(replacement); }

bool RecipePanels::saveRecipe(const Recipe& recipe, const std::string& documentFilename) {
    Request request;
    request.saving = true;
    request.directory = startDirectory(documentFilename);
    // Only the last extension is dropped: "/pics/a.b.tif" proposes "a.b.recipe".
    const std::string stem = std::filesystem::path(documentFilename).stem().string();
    request.proposedName = (stem.empty() ? std::string("Untitled") : stem) + "." + fileType;
    const std::string chosen = ask(request);
    if (chosen.empty()) return false;
    // An absolute answer replaces the folder in this join, while a bare "x.recipe" lands in the
    // request's folder.
    const std::string path = (std::filesystem::path(request.directory) / chosen).lexically_normal().string();
    // Remembered before the write, so a failed save also moves the next panel's start.
    lastDirectory() = std::filesystem::path(path).parent_path().string();
    std::string error;
    if (recipe.writeToFile(path, &error)) return true;
    log("The recipe was not saved: %s", error.c_str());
    return false;
}

std::optional<Recipe> RecipePanels::chooseRecipe() {
    Request request;
    // No document name is given, so the panel starts at the last recipe's folder, or at home the
    // first time.
    request.directory = startDirectory(std::string());
    const std::string chosen = ask(request);
    if (chosen.empty()) return std::nullopt;
    const std::string path = (std::filesystem::path(request.directory) / chosen).lexically_normal().string();
    lastDirectory() = std::filesystem::path(path).parent_path().string();
    std::string error;
    std::optional<Recipe> recipe = Recipe::readRecipeFile(path, &error);
    if (!recipe) log("The recipe was not applied: %s", error.c_str());
    return recipe;
}
