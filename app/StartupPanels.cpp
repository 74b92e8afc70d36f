/*
 * Forwards start-up requests to the toolkit's shared launcher and info panels; the date string is
 * set before the info panel is shown.
 */
#include "app/StartupPanels.h"

#include "toolkit/gui/QVAppInfo.h"
#include "toolkit/gui/QVLauncher.h"

void StartupPanels::showLauncher() { QVLauncher::sharedInstance().showPanel(); }

void StartupPanels::delayedCloseLauncher() { QVLauncher::sharedInstance().delayedClosePanel(); }

void StartupPanels::showInfoPanel(const std::string& dateString) {
    QVAppInfo& info = QVAppInfo::sharedInstance();
    info.setDateString(dateString);
    info.showPanel();
}
