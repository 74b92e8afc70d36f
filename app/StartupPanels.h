#pragma once

#include "app/LauncherPanels.h"

// The program's start-up and information panels: the toolkit's launcher and info panels.
class StartupPanels : public LauncherPanels {
public:
    void showLauncher() override;
    void delayedCloseLauncher() override;
    void showInfoPanel(const std::string& dateString) override;
};
