/*
 * Builds one set of actions for the whole program and lays them out in a separate menu bar for
 * each window. The constructor ties each action to a call on Clarivo; addTo() puts the same action
 * objects into each bar, so enabling or retitling one shows in all windows at once. Close and Copy
 * are the exception and belong to the window. The actions do not look up the document's state
 * themselves: updateActions() and updateHistoryItems() have to be called when it changes.
 */
#include "app/MainMenu.h"

#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "app/Clarivo.h"
#include "app/OpenRecentMenu.h"
#include "app/ViewMenu.h"

namespace {

// The window's own action with the standard key, or else a new one doing `fallback`; named.
template <class Fallback>
QAction* standardActionOf(QWidget* window, QKeySequence::StandardKey key, const QString& text, Fallback fallback) {
    const QKeySequence sequence(key);
    QAction* found = nullptr;
    // The first action with the key wins, in the order the window added them.
    for (QAction* action : window->actions())
        if (!found && action->shortcut() == sequence) found = action;
    if (!found) {
        // The window owns the new action and deletes it with itself. Its shortcut works through
        // the menu that addTo() puts it in.
        found = new QAction(window);
        found->setShortcut(sequence);
        QObject::connect(found, &QAction::triggered, window, fallback);
    }
    // Also renames an action the window already had, so the menu reads the same in each window.
    found->setText(text);
    return found;
}

QAction* closeActionOf(QWidget* window) {
    return standardActionOf(window, QKeySequence::Close, QAction::tr("Close"), [window] { window->close(); });
}

QAction* copyActionOf(QWidget* window) {
    return standardActionOf(window, QKeySequence::Copy, QAction::tr("Copy"), [] {
        // The field is looked up when the command runs, not when the menu is built; with the focus
        // on anything but a QLineEdit nothing is copied.
        if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget())) field->copy();
    });
}

// The platform's keys for the command; where its desktop defines none (Save As and Quit on a
// bare X server), the keys the desktops use.
QList<QKeySequence> standardKeys(QKeySequence::StandardKey key, const char* usual) {
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    // A null `usual`, as Preferences passes, leaves the command without a key on such a desktop.
    if (keys.isEmpty() && usual) keys.append(QKeySequence(usual));
    return keys;
}

}  // namespace

MainMenu::MainMenu(Clarivo& application) : application_(application) {
    // The menu bars live in the windows, whose sizes count them, never in a desktop's global
    // menu bar.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    // The handlers keep this pointer, so the application object has to outlive the actions.
    Clarivo* app = &application;
    open_ = make(tr("Open…"), standardKeys(QKeySequence::Open, "Ctrl+O"), 0, [app] { app->loadImage(); });
    newFromClipboard_ = make(tr("New from Clipboard"), {}, 0, [app] { app->newDocument(app->pasteboard()); });
    revert_ = make(tr("Revert"), {}, 10, [app] { app->revertImage(); });
    save_ = make(tr("Save"), standardKeys(QKeySequence::Save, "Ctrl+S"), 11, [app] { app->saveImage(); });
    // Save As and Save To share one method and differ by the number passed, 11 or 12, which is
    // also the tag each is validated by. A change to one has to be made to the other.
    saveAs_ = make(tr("Save As…"), standardKeys(QKeySequence::SaveAs, "Ctrl+Shift+S"), 11, [app] { app->saveImageAs(11); });
    saveTo_ = make(tr("Save To…"), {}, 12, [app] { app->saveImageAs(12); });
    saveRecipe_ = make(tr("Save Recipe…"), {}, 11, [app] { app->saveRecipe(); });
    // Listed under Tools but tagged like Save, so the two are enabled and disabled together.
    applyRecipe_ = make(tr("Apply Recipe…"), {}, 11, [app] { app->applyRecipe(); });
    undo_ = make(tr("Undo"), standardKeys(QKeySequence::Undo, "Ctrl+Z"), 0, [app] { app->undo(); });
    // Both usual Redo keys are fixed here, without asking for the platform's own.
    redo_ = make(tr("Redo"), {QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}, 0, [app] { app->redo(); });
    quit_ = make(tr("Quit"), standardKeys(QKeySequence::Quit, "Ctrl+Q"), 0, [app] { app->terminate(); });
    inspector_ = make(tr("Tool Inspector"), {}, 0, [app] { app->openInspector(); });
    preferences_ = make(tr("Preferences…"), standardKeys(QKeySequence::Preferences, nullptr), 0, [app] { app->showPreferences(); });
    info_ = make(tr("Info"), {}, 0, [app] { app->showInfoPanel(); });
    view_ = std::make_unique<ViewMenu>(application);
}

MainMenu::~MainMenu() = default;

QAction* MainMenu::make(const QString& text, const QList<QKeySequence>& keys, int tag, std::function<void()> work) {
    auto* action = new QAction(text, this);
    action->setShortcuts(keys);
    connect(action, &QAction::triggered, this, [work = std::move(work)] { work(); });
    // Tag 0 means no validation: the action stays out of tagged_ and updateActions() passes it by.
    // Undo and Redo are such actions, enabled through updateHistoryItems() instead.
    if (tag) {
        action->setData(tag);
        tagged_.append(action);
    }
    return action;
}

QMenuBar* MainMenu::addTo(QWidget* window) {
    auto* bar = new QMenuBar(window);
    QMenu* file = bar->addMenu(tr("&File"));
    file->addAction(open_);
    // The recent files submenu is made anew for each window, unlike the shared actions around it.
    file->addMenu(application_.openRecent().makeMenu(window));
    file->addAction(newFromClipboard_);
    file->addSeparator();
    file->addActions({revert_, save_, saveAs_, saveTo_, saveRecipe_});
    file->addSeparator();
    file->addAction(closeActionOf(window));
    file->addSeparator();
    file->addAction(quit_);
    QMenu* edit = bar->addMenu(tr("&Edit"));
    // Qt menus hide tool tips by default; without this the explanations set by
    // updateHistoryItems() would not show.
    edit->setToolTipsVisible(true);
    edit->addActions({undo_, redo_});
    edit->addSeparator();
    edit->addAction(copyActionOf(window));
    view_->addTo(bar);
    QMenu* tools = bar->addMenu(tr("&Tools"));
    ToolInspector& inspector = application_.toolInspector();
    tools->addAction(inspector_);
    tools->addSeparator();
    tools->addActions(inspector.toolActions());
    tools->addSeparator();
    tools->addActions({inspector.commitAction(), inspector.resetAction(), applyRecipe_});
    tools->addSeparator();
    tools->addAction(preferences_);
    bar->addMenu(tr("&Help"))->addAction(info_);
    // The window must have its layout before addTo() is called, as layout() is null otherwise.
    window->layout()->setMenuBar(bar);
    return bar;
}

void MainMenu::updateActions(const std::function<bool(int tag)>& validate) {
    // The tag comes back from the data stored by make(). If validate(11) is false, Save, Save As,
    // Save Recipe and Apply Recipe are all disabled.
    for (QAction* action : tagged_) action->setEnabled(validate(action->data().toInt()));
    view_->setEnabled(validate(11));  // as Save: while a document is in front
}

void MainMenu::updateHistoryItems(const HistoryMenuItem& undo, const HistoryMenuItem& redo) {
    // Pointers to the items avoid copying their strings, and one loop keeps the two commands
    // treated alike.
    for (auto [action, item] : {std::pair{undo_, &undo}, std::pair{redo_, &redo}}) {
        action->setText(QString::fromStdString(item->title));
        action->setEnabled(item->enabled);
        action->setToolTip(QString::fromStdString(item->toolTip));
    }
}
