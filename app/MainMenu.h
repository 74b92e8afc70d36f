#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>

#include "app/core/MenuValidation.h"

class Clarivo;
class QAction;
class QMenuBar;
class QWidget;
class ViewMenu;

// The menus of every window — File, Edit, View, Tools, Help — over actions built once for the whole
// program, with the standard keys. Each window gets a menu bar of its own; its Close and Copy
// are the window's own. The entries that act on the active document carry a tag (10 Revert,
// 11 Save, Save As and the recipe's two, 12 Save To) by which the application enables them.
class MainMenu : public QObject {
public:
    explicit MainMenu(Clarivo& application);
    ~MainMenu() override;

    // Puts the menu bar into the window's layout. The window's own Close and Copy actions
    // (found by their standard keys) go into it; a window without them gets a Close that
    // closes it and a Copy of the text being edited.
    QMenuBar* addTo(QWidget* window);

    // Enables each tagged entry by the validation of its tag; the others stay enabled.
    void updateActions(const std::function<bool(int tag)>& validate);
    // Titles, enables and explains Edit's Undo and Redo.
    void updateHistoryItems(const HistoryMenuItem& undo, const HistoryMenuItem& redo);

private:
    QAction* make(const QString& text, const QList<QKeySequence>& keys, int tag, std::function<void()> work);

    Clarivo& application_;
    QAction* open_;
    QAction* newFromClipboard_;
    QAction* revert_;
    QAction* save_;
    QAction* saveAs_;
    QAction* saveTo_;
    QAction* saveRecipe_;
    QAction* applyRecipe_;
    QAction* undo_;
    QAction* redo_;
    QAction* quit_;
    QAction* inspector_;
    QAction* preferences_;
    QAction* info_;
    QList<QAction*> tagged_;
    std::unique_ptr<ViewMenu> view_;
};
