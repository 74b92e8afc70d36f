#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/view/Cell.h"
#include "platform/view/ObserverList.h"

// Posted, with the control as object, while the user edits the text of one of its cells.
inline const std::string NSControlTextDidChangeNotification = "NSControlTextDidChangeNotification";

// A control: its values are those of its selected cell (the one cell of a plain control), and
// it sends its action, with itself as the sender, when the user acts on it.
class Control {
public:
    using Action = std::function<void(Control& sender)>;

    // A control with one new cell.
    Control();
    explicit Control(std::shared_ptr<Cell> cell);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    Cell* cell() const { return cell_.get(); }
    void setCell(std::shared_ptr<Cell> cell);

    // The cell the values come from; nullptr when there is none.
    virtual Cell* selectedCell() const;
    // The cell at a place of the control's grid; a plain control has only 0, 0.
    virtual Cell* cellAtRow(int row, int column) const;
    // Makes the cell at a place the selected one; a plain control has nothing to select.
    virtual void selectCellAtRow(int row, int column);

    // Of the selected cell; "" and 0 without one.
    std::string stringValue() const;
    double doubleValue() const;
    float floatValue() const;
    int intValue() const;
    void setStringValue(const std::string& value);
    void setDoubleValue(double value);
    void setFloatValue(float value);
    void setIntValue(int value);
    // The selected cell's tag, -1 without one.
    int selectedTag() const;

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    virtual bool isEnabled() const;
    virtual void setEnabled(bool flag);

    void setAction(Action action) { action_ = std::move(action); }
    bool hasAction() const { return static_cast<bool>(action_); }
    // Calls the action with this control as sender; false when there is none.
    bool sendAction();

    // Called after any change of the control or of one of its cells.
    void addObserver(const void* key, std::function<void()> callback) {
        observers_.add(key, std::move(callback));
    }
    void removeObserver(const void* key) { observers_.remove(key); }

protected:
    // Forward the cell's changes to this control's observers, or stop doing so.
    void watch(Cell& cell);
    void unwatch(Cell& cell);
    void changed() { observers_.notify(); }

private:
    std::shared_ptr<Cell> cell_;
    int tag_ = 0;
    Action action_;
    ObserverList observers_;
};
