/*
 * Value reads and writes go to whatever selectedCell() returns, so a subclass redirects them all
 * by overriding that one method. The held cell is observed with the control's address as the key,
 * and its notifications are passed on to the control's own observers. Replacing the cell therefore
 * pairs an unwatch of the old one with a watch of the new.
 */
#include "platform/view/Control.h"

Control::Control() : Control(std::make_shared<Cell>()) {}

Control::Control(std::shared_ptr<Cell> cell) : cell_(std::move(cell)) {
    if (cell_) watch(*cell_);
}

Control::~Control() {
    // The cell is shared and may outlive the control, while the callback registered on it captures
    // this.
    if (cell_) unwatch(*cell_);
}

void Control::setCell(std::shared_ptr<Cell> cell) {
    if (cell_) unwatch(*cell_);
    cell_ = std::move(cell);
    if (cell_) watch(*cell_);
    changed();
}

Cell* Control::selectedCell() const { return cell_.get(); }

Cell* Control::cellAtRow(int row, int column) const {
    return row == 0 && column == 0 ? cell_.get() : nullptr;
}

void Control::selectCellAtRow(int, int) {}

std::string Control::stringValue() const {
    Cell* cell = selectedCell();
    return cell ? cell->stringValue() : std::string();
}

double Control::doubleValue() const {
    Cell* cell = selectedCell();
    return cell ? cell->doubleValue() : 0;
}

float Control::floatValue() const {
    Cell* cell = selectedCell();
    return cell ? cell->floatValue() : 0;
}

int Control::intValue() const {
    Cell* cell = selectedCell();
    return cell ? cell->intValue() : 0;
}

void Control::setStringValue(const std::string& value) {
    // No changed() here: the control's observers hear of a new value only through the callback
    // that watch() put on the cell.
    if (Cell* cell = selectedCell()) cell->setStringValue(value);
}

void Control::setDoubleValue(double value) {
    if (Cell* cell = selectedCell()) cell->setDoubleValue(value);
}

void Control::setFloatValue(float value) {
    if (Cell* cell = selectedCell()) cell->setFloatValue(value);
}

void Control::setIntValue(int value) {
    if (Cell* cell = selectedCell()) cell->setIntValue(value);
}

int Control::selectedTag() const {
    Cell* cell = selectedCell();
    return cell ? cell->tag() : -1;
}

// Asks cell_ and not selectedCell(), so a subclass that keeps its cells elsewhere has to override
// this and setEnabled(), as Matrix does.
bool Control::isEnabled() const { return cell_ && cell_->isEnabled(); }

void Control::setEnabled(bool flag) {
    if (cell_) cell_->setEnabled(flag);
}

bool Control::sendAction() {
    if (!action_) return false;
    // A copy, so that an action that replaces the control's action finishes safely.
    Action action = action_;
    action(*this);
    return true;
}

void Control::watch(Cell& cell) {
    cell.addObserver(this, [this] { changed(); });
}

void Control::unwatch(Cell& cell) { cell.removeObserver(this); }
