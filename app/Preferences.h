#pragma once

#include <memory>

#include "document/DisplayPreferences.h"
#include "platform/gui/Panel.h"

class Control;

// The preferences panel: two switches, whether documents show the divider line and whether
// they show the "Current"/"Original" labels. The switches hold the settings while the program
// runs; the user defaults keep them between runs ("ShowsLabels", "ShowDivider"), read when the
// panel is made and written when the application terminates. While it lives it is the
// display preferences every document reads at each redraw.
class Preferences : public DisplayPreferences {
public:
    // Made on first use, kept to the end of the program.
    static Preferences& sharedInstance();

    // The panel with the switches on (their defaults), then set from the user defaults.
    Preferences();
    ~Preferences() override;
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // Makes the panel key and orders it front.
    void showPanel();
    bool showsLabels() const override;
    bool showsDivider() const override;
    // The switches' action: the main document window shows the change at once.
    void showChanges();
    // At termination: both switches into the user defaults.
    void die();

    Panel* panel() const { return panel_.get(); }
    Control& showsLabelsSwitch() const { return *showsLabels_; }
    Control& showsDividerSwitch() const { return *showsDivider_; }

private:
    std::unique_ptr<Panel> panel_;
    std::shared_ptr<Control> showsLabels_;
    std::shared_ptr<Control> showsDivider_;
};
