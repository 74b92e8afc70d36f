#pragma once

#include <QList>
#include <QObject>

#include <vector>

#include "toolkit/Inspector.h"

class ActionDragView;
class FloatSwitchPanel;
class InspectorView;
class Module;
class QAction;
class QPushButton;
class QVRadioButton;
class QWidget;

// The application's tool inspector: a floating panel with the active tool's box, the tool
// chooser (seven radio buttons, Ctrl+1 … Ctrl+7), Commit and Reset (Ctrl+Return,
// Ctrl+Backspace), enabled exactly while there is an active picture, and the action well.
// The chooser's, Commit's and Reset's actions are built here once, for the panel and for
// every window's Tools menu.
class ToolInspector : public QObject, public Inspector {
public:
    // The application's inspector, made on first use.
    static ToolInspector& sharedInstance();
    // A new inspector with its panel; the application uses the shared one.
    ToolInspector();
    ~ToolInspector() override;

    // Builds the tool's box and registers it with the tool as owner, at the next index (the
    // tools go in the chooser's order: Brightness, Levels, Balance, Saturation, Tone,
    // Sharpness, Noise Reduction). False when the tool has no box.
    bool addTool(Module& tool);

    // Makes the panel key and orders it front.
    void showPanel();
    // Enables Commit and Reset when the application has an active bitmap.
    void contextSwitch();
    // Sent to the active tool.
    void commit(const void* sender);
    void reset(const void* sender);

    // One action per tool, in the chooser's order; choosing one clicks its radio button.
    const QList<QAction*>& toolActions() const { return toolActions_; }
    QAction* commitAction() const { return commitAction_; }
    QAction* resetAction() const { return resetAction_; }
    // Makes the actions' keys work in a window that has no Tools menu with them.
    void addActionsTo(QWidget* window) const;

    FloatSwitchPanel* panel() const { return panel_; }
    InspectorView* hostView() const { return host_; }
    QVRadioButton* chooserButton(int tag) const;
    ActionDragView* actionWell() const { return actionWell_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPanel();
    QWidget* buildChooser();
    QWidget* buildButtonRow();
    void buildActions();

    FloatSwitchPanel* panel_ = nullptr;
    InspectorView* host_ = nullptr;
    QWidget* shelf_ = nullptr;  // keeps the boxes while they are not shown
    std::vector<QVRadioButton*> chooser_;
    QPushButton* commit_ = nullptr;
    QPushButton* reset_ = nullptr;
    ActionDragView* actionWell_ = nullptr;
    QList<QAction*> toolActions_;
    QAction* commitAction_ = nullptr;
    QAction* resetAction_ = nullptr;
};
