#pragma once

#include <QList>
#include <QObject>

class Clarivo;
class ImageFile;
class QAction;
class QMenu;
class QMenuBar;
class DocumentWindow;

// The View menu of every window, acting on the document window in front: Zoom In (Ctrl++ and
// Ctrl+=) and Zoom Out (Ctrl+-) step through the zoom chooser's factors keeping the middle,
// Fit in Window (Ctrl+0) shows the whole picture, Actual Size (Ctrl+Alt+0) is 100 %, Full
// Screen (F11) switches the window to the whole screen and back. Its actions are built once.
class ViewMenu : public QObject {
public:
    explicit ViewMenu(Clarivo& application);

    QMenu* addTo(QMenuBar* bar) const;
    // The entries work only while there is a document window in front.
    void setEnabled(bool hasDocument);

private:
    QAction* make(const QString& text, const QList<QKeySequence>& keys, void (ViewMenu::*work)());
    DocumentWindow* window() const;
    ImageFile* document() const;
    void zoomIn();
    void zoomOut();
    void fitInWindow();
    void actualSize();
    void fullScreen();

    Clarivo& application_;
    QList<QAction*> actions_;
};
