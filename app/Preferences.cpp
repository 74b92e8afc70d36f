/*
 * Uses the two switches themselves as the store of the settings: showsLabels() and showsDivider()
 * read their state at each call. The constructor turns them on, loads the saved values and only
 * then registers the object as the current display preferences. After that a click runs
 * showChanges(), which redraws the main window, while the user defaults are written by die() when
 * the application terminates, not at each click.
 */
#include "app/Preferences.h"

#include <QCheckBox>
#include <QVBoxLayout>
#include <QWidget>

#include "engine/AppReq.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/gui/Application.h"
#include "platform/gui/CellBindings.h"
#include "platform/gui/FrameAutosave.h"
#include "platform/view/Control.h"
#include "toolkit/QVDefaults.h"

namespace {

constexpr const char* showsLabelsKey = "ShowsLabels";
constexpr const char* showDividerKey = "ShowDivider";

// Compared with off, so any other state counts as on.
bool isOn(const Control& button) { return button.cell()->state() != Cell::OffState; }

std::shared_ptr<Control> addSwitch(QLayout* layout, const char* title, Preferences& owner) {
    auto button = std::make_shared<Control>();
    button->cell()->setState(Cell::OnState);
    // Holds a reference to the owner, so the switch's action must not run after the owner is gone.
    button->setAction([&owner](Control&) { owner.showChanges(); });
    auto* box = new QCheckBox(QCheckBox::tr(title));
    bindCheckBox(box, button);
    layout->addWidget(box);
    return button;
}

}  // namespace

Preferences& Preferences::sharedInstance() {
    // Never deleted, so the panel is not torn down during static destruction, when QApplication
    // may already be gone.
    static Preferences* instance = new Preferences;  // lives to the end, as the panel does
    return *instance;
}

Preferences::Preferences() : panel_(std::make_unique<Panel>()) {
    panel_->setWindowTitle(QWidget::tr("Preferences"));
    auto* layout = new QVBoxLayout(panel_.get());
    showsLabels_ = addSwitch(layout, "Show the Current and Original labels", *this);
    showsDivider_ = addSwitch(layout, "Show the divider line", *this);
    FrameAutosave::setFrameAutosaveName(panel_.get(), "Prefs");
    panel_->setFloatingPanel(true);
    NotificationCenter::defaultCenter().addObserver(this, NSApplicationWillTerminateNotification, nullptr,
                                                    [this](const Notification&) { die(); });
    QVInitBoolIn(showsLabelsKey, *showsLabels_);
    QVInitBoolIn(showDividerKey, *showsDivider_);
    DisplayPreferences::setCurrent(this);
}

Preferences::~Preferences() {
    // Clears the registration only if it is still this object's, so a later object stays current.
    if (DisplayPreferences::current() == this) DisplayPreferences::setCurrent(nullptr);
    // The observer's handler captures this and must not be called after the destruction.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void Preferences::showPanel() {
    panel_->makeKeyAndOrderFront();
}

bool Preferences::showsLabels() const { return isOn(*showsLabels_); }

bool Preferences::showsDivider() const { return isOn(*showsDivider_); }

void Preferences::showChanges() {
    // With nobody answering requests there is nothing to redraw, and the switch just keeps its new
    // state.
    if (AppReq* requests = AppReq::current()) requests->drawMainWindow();
}

void Preferences::die() {
    QVRegisterBoolFrom(showsLabelsKey, *showsLabels_);
    QVRegisterBoolFrom(showDividerKey, *showsDivider_);
}
