/*
 * Builds the floating tool panel and keeps its buttons, shortcuts and menu actions in step. The
 * constructor makes the widgets, then the actions that refer to them, then hooks the chooser to
 * newSelected and listens for ContextSwitch. Tools arrive later through addTool, in chooser order.
 * A tool's action clicks its radio button, so key, menu and mouse share one path; Commit and Reset
 * run the other way, the buttons triggering the actions, which call the active owner.
 */
#include "app/ToolInspector.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/ActionDragView.h"
#include "engine/AppReq.h"
#include "engine/Module.h"
#include "engine/ModuleDocument.h"
#include "engine/gui/ToolBoxes.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gui/FrameAutosave.h"
#include "platform/gui/BusyCursor.h"
#include "platform/gui/InterfaceRegistry.h"
#include "toolkit/gui/FloatSwitchPanel.h"
#include "toolkit/gui/InspectorView.h"
#include "toolkit/gui/QVRadioButton.h"

namespace {

// The chooser's titles, by tag.
const char* const toolTitles[] = {"Brightness", "Levels",    "Balance",        "Saturation",
                                  "Tone",       "Sharpness", "Noise Reduction"};
constexpr int toolCount = int(std::size(toolTitles));

}  // namespace

ToolInspector& ToolInspector::sharedInstance() {
    // Never deleted, so its widgets are not destroyed during static destruction, when the
    // QApplication is already gone.
    static ToolInspector* instance = new ToolInspector;  // lives for the whole run
    return *instance;
}

ToolInspector::ToolInspector() {
    // Must come before buildActions, which indexes chooser_ and connects commit_ and reset_.
    buildPanel();
    buildActions();
    initView(host_, chooser_.front(), true);
    for (QVRadioButton* button : chooser_) button->setAction([this] { newSelected(); });
    panel_->setBecomesKeyOnlyIfNeeded(true);
    panel_->setFrameAutosaveName("Settings");
    // Without a frame of its own yet, the panel starts at the top left of the screen, out of
    // the way of the document windows, which open in the middle.
    if (!UserDefaults::standardUserDefaults().stringForKey(FrameAutosave::defaultsKey("Settings")))
        panel_->move(panel_->screen()->availableGeometry().topLeft());
    // Lets eventFilter see the panel's Close event.
    panel_->installEventFilter(this);
    NotificationCenter::defaultCenter().addObserver(this, "ContextSwitch", nullptr,
                                                    [this](const Notification&) { contextSwitch(); });
    // Sets the enabling for the present state, without waiting for the first notification.
    contextSwitch();
}

ToolInspector::~ToolInspector() {
    // The observer's lambda holds this, so it goes before anything it could reach is deleted.
    NotificationCenter::defaultCenter().removeObserver(this);
    delete panel_;
    // The shelf has no parent and is not in the panel's layout, so it needs its own delete; boxes
    // still on it go with it.
    delete shelf_;
}

void ToolInspector::buildPanel() {
    panel_ = new FloatSwitchPanel;
    panel_->setWindowTitle("Tools");
    host_ = new InspectorView;
    host_->setVertAlignment(InspectorHost::Top);
    shelf_ = new QWidget;
    auto* layout = new QVBoxLayout(panel_);
    // The panel takes its layout's size hint and follows it; the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(buildChooser());
    layout->addWidget(host_);
    layout->addWidget(buildButtonRow());
}

QWidget* ToolInspector::buildChooser() {
    auto* chooser = new QWidget;
    auto* grid = new QGridLayout(chooser);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int tag = 0; tag < toolCount; ++tag) {
        auto* button = new QVRadioButton(toolTitles[tag], chooser);
        button->setTag(tag);
        button->setFocusPolicy(Qt::NoFocus);
        // Four buttons to a row: tag 5 lands in row 1, column 1.
        grid->addWidget(button, tag / 4, tag % 4);
        chooser_.push_back(button);
    }
    return chooser;
}

QWidget* ToolInspector::buildButtonRow() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    actionWell_ = new ActionDragView;
    reset_ = new QPushButton("Reset");
    commit_ = new QPushButton("Commit");
    for (QPushButton* button : {reset_, commit_}) button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(actionWell_);
    layout->addStretch();
    layout->addWidget(reset_);
    layout->addWidget(commit_);
    return row;
}

void ToolInspector::buildActions() {
    for (int tag = 0; tag < toolCount; ++tag) {
        auto* action = new QAction(toolTitles[tag], this);
        // Qt's digit keys are consecutive, so tag 0 gets Ctrl+1 and tag 6 gets Ctrl+7.
        action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + tag)));
        QVRadioButton* button = chooser_[tag];
        // Going through click() also moves the radio mark, which calling newSelected directly
        // would not do.
        connect(action, &QAction::triggered, button, [button] { button->click(); });
        button->setToolTip(QString("%1 (%2)").arg(toolTitles[tag],
                                                  action->shortcut().toString(QKeySequence::NativeText)));
        toolActions_.append(action);
    }
    commitAction_ = new QAction("Commit", this);
    commitAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    resetAction_ = new QAction("Reset", this);
    resetAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Backspace));
    connect(commitAction_, &QAction::triggered, this, [this] { commit(commitAction_); });
    connect(resetAction_, &QAction::triggered, this, [this] { reset(resetAction_); });
    // The buttons are the actions on the panel: they click them and follow their enabling.
    for (auto [button, action] : {std::pair{commit_, commitAction_}, std::pair{reset_, resetAction_}}) {
        // Triggering a disabled action does nothing, so the action's state decides even for a
        // click. The action never clicks the button back, so there is no loop.
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::enabledChanged, button, &QWidget::setEnabled);
    }
    addActionsTo(panel_);
}

void ToolInspector::addActionsTo(QWidget* window) const {
    window->addActions(toolActions_);
    window->addAction(commitAction_);
    window->addAction(resetAction_);
}

// The builder has to produce a widget and also leave the tool with an inspectorBox; if either is
// missing, whatever was built is deleted and nothing is registered.
bool ToolInspector::addTool(Module& tool) {
    registerToolBoxes();
    QWidget* box = InterfaceRegistry::build(tool.nibName(), tool);
    if (!box || !tool.inspectorBox()) {
        delete box;
        return false;
    }
    box->setParent(shelf_);
    // Grows to the largest width and height so far: boxes of 200 × 120 and 180 × 150 leave at
    // least 200 × 150.
    host_->setMinimumSize(host_->minimumSize().expandedTo(box->sizeHint()));
    box->resize(box->sizeHint());
    return addInspector(tool.inspectorBox(), &tool);
}

QVRadioButton* ToolInspector::chooserButton(int tag) const {
    return tag >= 0 && tag < int(chooser_.size()) ? chooser_[tag] : nullptr;
}

void ToolInspector::showPanel() {
    panel_->makeKeyAndOrderFront();
}

void ToolInspector::contextSwitch() {
    AppReq* requests = AppReq::current();
    ModuleDocument* document = requests ? requests->activeImageFile() : nullptr;
    // A bitmap without a document counts as complete; one with a document waits until the document
    // is.
    const bool active = requests && requests->activeBitmap() && (!document || document->isComplete());
    commitAction_->setEnabled(active);
    resetAction_->setEnabled(active);
}

void ToolInspector::commit(const void* sender) {
    // With no active owner, or one that is not a Module, the cast gives null and nothing happens.
    if (auto* tool = dynamic_cast<Module*>(activeOwner())) {
        BusyCursor busy;
        tool->commit(sender);
    }
}

void ToolInspector::reset(const void* sender) {
    if (auto* tool = dynamic_cast<Module*>(activeOwner())) tool->reset(sender);
}

bool ToolInspector::eventFilter(QObject* watched, QEvent* event) {
    if (watched == panel_ && event->type() == QEvent::Close) windowWillClose();
    // False passes the event on, so the close is noticed here but still carried out by the panel.
    return false;
}
