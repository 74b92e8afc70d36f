/*
 * Puts a request to the answerer when one is set, else to a modal message box, and maps the
 * clicked button back to an answer.
 */
#include "platform/gui/AlertPanel.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

AlertPanel::Answerer& answerer() {
    static AlertPanel::Answerer current;
    return current;
}

QString text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

void AlertPanel::setAnswerer(Answerer replacement) { answerer() = std::move(replacement); }

AlertPanel::Answer AlertPanel::run(const Request& request) {
    if (answerer()) return answerer()(request);

    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(text(request.title));
    box.setText(text(request.title));
    box.setInformativeText(text(request.message));
    box.setIcon(QMessageBox::Warning);
    QPushButton* defaultButton = box.addButton(text(request.defaultButton), QMessageBox::AcceptRole);
    QPushButton* alternateButton = request.alternateButton.empty()
        ? nullptr : box.addButton(text(request.alternateButton), QMessageBox::DestructiveRole);
    QPushButton* otherButton = request.otherButton.empty()
        ? nullptr : box.addButton(text(request.otherButton), QMessageBox::RejectRole);
    box.setDefaultButton(defaultButton);
    if (otherButton) box.setEscapeButton(otherButton);
    // exec() can return with no button clicked, as when the box is closed by other means; there is
    // no answer to give then, so it is shown again.
    do {
        box.exec();
    } while (!box.clickedButton());

    const QAbstractButton* chosen = box.clickedButton();
    // The chosen button is not null after the loop, so a button left out of the request, held as
    // nullptr, cannot match here.
    if (chosen == alternateButton) return Answer::Alternate;
    if (chosen == otherButton) return Answer::Other;
    return Answer::Default;
}
