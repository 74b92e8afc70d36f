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
    box.setEscapeButton(otherButton ? otherButton : alternateButton ? alternateButton : defaultButton);
    box.exec();

    const QAbstractButton* chosen = box.clickedButton();
    if (chosen && chosen == alternateButton) return Answer::Alternate;
    if (chosen && chosen == otherButton) return Answer::Other;
    if (!chosen) return otherButton ? Answer::Other : alternateButton ? Answer::Alternate : Answer::Default;
    return Answer::Default;
}
