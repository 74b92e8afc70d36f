#pragma once

#include <QObject>

#include <functional>
#include <string>

#include "platform/gui/DesktopRecentFiles.h"

class QMenu;
class QWidget;
class QVRecentFiles;

// File › Open Recent: the files opened or saved last, newest first, from the defaults, and
// Clear Menu. Choosing a file that is gone says so in an alert and takes it off the list.
// Every file noted also goes to the desktop's list of recently used files.
class OpenRecentMenu : public QObject {
public:
    // Opens a file as a document.
    using Opener = std::function<bool(const std::string& path)>;

    explicit OpenRecentMenu(Opener open, DesktopRecentFiles desktop = DesktopRecentFiles());

    // A submenu for one window's File menu, filled afresh each time it opens.
    QMenu* makeMenu(QWidget* parent);
    void noteFile(const std::string& path);
    // What choosing the entry of the file does.
    void openRecent(const std::string& path);

private:
    static QVRecentFiles recentFiles();
    void fill(QMenu* menu);

    Opener open_;
    DesktopRecentFiles desktop_;
};
