/*
 * Builds the five View actions once and sends each to the document window in front. addTo puts the
 * same action objects into every menu bar, so setEnabled changes them in all menus together. The
 * window and its document are looked up when an action fires, and without them it does nothing.
 */
#include "app/ViewMenu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "app/Clarivo.h"
#include "document/ImageFile.h"
#include "document/gui/DocumentWindow.h"

namespace {

// The platform's keys for the command and the usual ones, each once.
QList<QKeySequence> keysOf(QKeySequence::StandardKey key, std::initializer_list<const char*> usual) {
    // The platform's bindings stay first, and the first is the action's primary shortcut. If they
    // already hold Ctrl++, only Ctrl+= is appended for Zoom In.
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    for (const char* sequence : usual)
        if (!keys.contains(QKeySequence(sequence))) keys.append(QKeySequence(sequence));
    return keys;
}

}  // namespace

ViewMenu::ViewMenu(Clarivo& application) : application_(application) {
    make(tr("Zoom In"), keysOf(QKeySequence::ZoomIn, {"Ctrl++", "Ctrl+="}), &ViewMenu::zoomIn);
    make(tr("Zoom Out"), keysOf(QKeySequence::ZoomOut, {"Ctrl+-"}), &ViewMenu::zoomOut);
    make(tr("Fit in Window"), {QKeySequence("Ctrl+0")}, &ViewMenu::fitInWindow);
    make(tr("Actual Size"), {QKeySequence("Ctrl+Alt+0")}, &ViewMenu::actualSize);
    make(tr("Full Screen"), keysOf(QKeySequence::FullScreen, {"F11"}), &ViewMenu::fullScreen);
}

QAction* ViewMenu::make(const QString& text, const QList<QKeySequence>& keys, void (ViewMenu::*work)()) {
    auto* action = new QAction(text, this);
    action->setShortcuts(keys);
    connect(action, &QAction::triggered, this, work);
    actions_.append(action);
    return action;
}

QMenu* ViewMenu::addTo(QMenuBar* bar) const {
    QMenu* menu = bar->addMenu(tr("&View"));
    // Depends on the order of the make calls: four zoom entries, then Full Screen last. With a
    // sixth action the 4 must change, or the fifth would be left out.
    menu->addActions(actions_.mid(0, 4));
    menu->addSeparator();
    menu->addAction(actions_.last());
    return menu;
}

void ViewMenu::setEnabled(bool hasDocument) {
    for (QAction* action : actions_) action->setEnabled(hasDocument);
}

// Null when there is no front window or it is of another class.
DocumentWindow* ViewMenu::window() const { return dynamic_cast<DocumentWindow*>(application_.documentWindow()); }

ImageFile* ViewMenu::document() const { return window() ? window()->document() : nullptr; }

void ViewMenu::zoomIn() {
    if (ImageFile* document = this->document()) document->zoomStep(+1);
}

void ViewMenu::zoomOut() {
    if (ImageFile* document = this->document()) document->zoomStep(-1);
}

void ViewMenu::fitInWindow() {
    if (ImageFile* document = this->document()) document->zoomToFit();
}

void ViewMenu::actualSize() {
    if (ImageFile* document = this->document()) document->zoomToFactor(1, false);
}

void ViewMenu::fullScreen() {
    if (DocumentWindow* window = this->window()) window->setFullScreen(!window->isFullScreen());
}
