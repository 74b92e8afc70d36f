/*
 * Keeps no list of its own: filling, noting, choosing and clearing each go through a QVRecentFiles
 * over the current user defaults. One object serves the submenus of all windows, and each is
 * rebuilt just before it shows, so a file noted from one window appears in the others.
 */
#include "app/OpenRecentMenu.h"

#include <QFileInfo>
#include <QMenu>

#include "platform/foundation/UserDefaults.h"
#include "platform/gui/AlertPanel.h"
#include "toolkit/QVRecentFiles.h"

OpenRecentMenu::OpenRecentMenu(Opener open, DesktopRecentFiles desktop)
    : open_(std::move(open)), desktop_(std::move(desktop)) {}

// The defaults store may be replaced while the program runs (tests do), so the list is taken
// from the current one each time.
QVRecentFiles OpenRecentMenu::recentFiles() { return QVRecentFiles(UserDefaults::standardUserDefaults()); }

QMenu* OpenRecentMenu::makeMenu(QWidget* parent) {
    auto* menu = new QMenu(tr("Open Recent"), parent);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { fill(menu); });
    // Filled at once as well, so the submenu is not empty before its first opening.
    fill(menu);
    return menu;
}

void OpenRecentMenu::fill(QMenu* menu) {
    // The menu owns its entries, so this deletes the old ones along with their connections.
    menu->clear();
    const std::vector<std::string> files = recentFiles().files();
    int number = 0;
    for (const std::string& file : files) {
        const QString path = QString::fromStdString(file);
        // The file's name, numbered for the keyboard; an ampersand in it stays one.
        const QString name = QFileInfo(path).fileName().replace('&', "&&");
        // The digit wraps at ten: entry 9 gets &9, entry 10 gets &0 and entry 11 gets &1 again.
        // The name goes in last, so a "%1" in it is not taken for a place marker.
        QAction* entry = menu->addAction(QString("&%1 %2").arg(++number % 10).arg(name));
        entry->setToolTip(path);
        entry->setStatusTip(path);
        // The path is captured by copy because the list ends with this call.
        connect(entry, &QAction::triggered, this, [this, file] { openRecent(file); });
    }
    menu->setToolTipsVisible(true);
    if (!files.empty()) menu->addSeparator();
    QAction* clear = menu->addAction(tr("Clear Menu"), this, [] { recentFiles().clear(); });
    clear->setEnabled(!files.empty());
}

void OpenRecentMenu::noteFile(const std::string& path) {
    recentFiles().noteFile(path);
    desktop_.addFile(path, "Clarivo", "clarivo %f");
}

void OpenRecentMenu::openRecent(const std::string& path) {
    if (recentFiles().confirmFile(path)) {
        open_(path);
        return;
    }
    AlertPanel::run({tr("File Not Found").toStdString(),
                     tr("“%1” is no longer there. It has been taken off Open Recent.")
                         .arg(QString::fromStdString(path))
                         .toStdString(),
                     tr("OK").toStdString(), {}, {}});
}
