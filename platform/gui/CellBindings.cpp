/*
 * Ties Qt widgets to control cells through a Binding, a child object of the widget that shares
 * ownership of the control. A bind function gives it a show function, which copies cell to widget
 * at once and again when the control notifies its observers. In the other direction a Qt signal
 * for a user change goes through apply(), which writes and selects the cell, and then the action
 * or text notification goes out. The combo box works on a whole matrix and selects the row itself
 * instead of using apply(). Two guards stop echoes: the applying_ flag on the way in and signal
 * blockers on the way out.
 */
#include "platform/gui/CellBindings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>
#include <functional>

#include "platform/foundation/NotificationCenter.h"
#include "platform/view/Matrix.h"

namespace {

// One widget's tie to one place of a control; a child of the widget.
class Binding : public QObject {
public:
    Binding(QWidget* widget, std::shared_ptr<Control> control, int row, int column)
        : QObject(widget), control_(std::move(control)), row_(row), column_(column) {
        // Registered under this binding's address, the key by which the destructor takes it off
        // again. A notification that comes before setShow() finds show_ empty and does nothing.
        control_->addObserver(this, [this] {
            if (!applying_ && show_) show_();
        });
    }
    // The control may be shared and outlive the widget, and the observer captures this binding, so
    // it must not stay behind.
    ~Binding() override { control_->removeObserver(this); }

    Control& control() const { return *control_; }
    // Looked up at each use, not kept, so that a changed set of rows leaves no stale pointer. The
    // show functions leave the widget as it is when this is null.
    Cell* cell() const { return control_->cellAtRow(row_, column_); }

    // How the widget shows the control; shown at once and after every program change.
    void setShow(std::function<void()> show) {
        show_ = std::move(show);
        show_();
    }

    // A user change: into the cell without showing it back, then that cell is selected.
    // False when the place holds no cell.
    bool apply(const std::function<void(Cell&)>& change) {
        Cell* c = cell();
        if (!c) return false;
        // The flag covers both the change and the selection, as either may notify. It is down
        // again before the caller sends the action, so that what the action does to the cell is
        // shown.
        applying_ = true;
        change(*c);
        control_->selectCellAtRow(row_, column_);
        applying_ = false;
        return true;
    }

private:
    std::shared_ptr<Control> control_;
    int row_;
    int column_;
    std::function<void()> show_;
    bool applying_ = false;
};

void showTitle(QAbstractButton* button, const Cell& cell) {
    const QString title = QString::fromStdString(cell.title());
    if (button->text() != title) button->setText(title);
}

void takeTitle(const QAbstractButton* button, Control& control, int row, int column) {
    Cell* cell = control.cellAtRow(row, column);
    // Runs before the binding is made: its first show would otherwise replace the widget's text
    // with the cell's empty title.
    if (cell && cell->title().empty()) cell->setTitle(button->text().toStdString());
}

}  // namespace

void bindLineEdit(QLineEdit* field, std::shared_ptr<Control> control, int row, int column) {
    auto* binding = new Binding(field, std::move(control), row, column);
    binding->setShow([binding, field] {
        const Cell* cell = binding->cell();
        if (!cell) return;
        const QString text = QString::fromStdString(cell->stringValue());
        // setText() moves the cursor to the end, so an equal text is left alone.
        if (field->text() != text) field->setText(text);
        field->setEnabled(cell->isEnabled());
    });
    // textEdited comes from typing and not from setText(), which is why the show function above
    // needs no signal blocker.
    QObject::connect(field, &QLineEdit::textEdited, binding, [binding](const QString& text) {
        if (binding->apply([&](Cell& cell) { cell.setStringValue(text.toStdString()); })) {
            NotificationCenter::defaultCenter().postNotification(NSControlTextDidChangeNotification,
                                                                 &binding->control());
        }
    });
    QObject::connect(field, &QLineEdit::returnPressed, binding, [binding] {
        // The empty change just selects the cell: its text already went in with the edits. Without
        // a cell there, no action is sent.
        if (binding->apply([](Cell&) {})) binding->control().sendAction();
    });
}

void bindSlider(QSlider* slider, std::shared_ptr<Control> control, double scale, int row, int column) {
    // The scale is also a divisor when the slider moves, so zero, infinity and NaN must not get
    // through.
    if (!(scale != 0) || !std::isfinite(scale)) scale = 1;
    auto* binding = new Binding(slider, std::move(control), row, column);
    binding->setShow([binding, slider, scale] {
        const Cell* cell = binding->cell();
        if (!cell) return;
        // With a scale of 100 a cell value of 0.256 gives 25.6 and shows as position 26; the cell
        // keeps 0.256 until the user moves the slider.
        const double position = std::round(cell->doubleValue() * scale);
        // Limited while still a double, since converting a double outside int's range is
        // undefined. In a range of 0 to 100, 250 becomes 100.
        const int value = !(position > slider->minimum()) ? slider->minimum()  // NaN too
                          : position >= slider->maximum() ? slider->maximum()
                                                          : static_cast<int>(position);
        // setValue() emits valueChanged; unblocked, it would write the rounded position back into
        // the cell and send the action for a program change.
        QSignalBlocker quiet(slider);
        slider->setValue(value);
        slider->setEnabled(cell->isEnabled());
    });
    QObject::connect(slider, &QSlider::valueChanged, binding, [binding, scale](int value) {
        // The reverse of the show function: position 26 at a scale of 100 stores 0.26.
        if (binding->apply([&](Cell& cell) { cell.setDoubleValue(value / scale); })) {
            binding->control().sendAction();
        }
    });
}

void bindCheckBox(QCheckBox* box, std::shared_ptr<Control> control, int row, int column) {
    // Must come before the control is moved into the binding on the next line.
    takeTitle(box, *control, row, column);
    auto* binding = new Binding(box, std::move(control), row, column);
    binding->setShow([binding, box] {
        const Cell* cell = binding->cell();
        if (!cell) return;
        showTitle(box, *cell);
        QSignalBlocker quiet(box);
        box->setChecked(cell->state() != Cell::OffState);
        box->setEnabled(cell->isEnabled());
    });
    QObject::connect(box, &QCheckBox::clicked, binding, [binding](bool checked) {
        if (binding->apply([&](Cell& cell) { cell.setState(checked ? Cell::OnState : Cell::OffState); })) {
            binding->control().sendAction();
        }
    });
}

void bindPushButton(QPushButton* button, std::shared_ptr<Control> control, int row, int column) {
    takeTitle(button, *control, row, column);
    auto* binding = new Binding(button, std::move(control), row, column);
    binding->setShow([binding, button] {
        const Cell* cell = binding->cell();
        if (!cell) return;
        showTitle(button, *cell);
        if (button->isCheckable()) {
            QSignalBlocker quiet(button);
            button->setChecked(cell->state() != Cell::OffState);
        }
        button->setEnabled(cell->isEnabled());
    });
    QObject::connect(button, &QPushButton::clicked, binding, [binding, button](bool checked) {
        // A button that is not checkable leaves the cell's state alone, but its cell still becomes
        // the selected one, so the action can tell which button was pressed.
        const bool placed = binding->apply([&](Cell& cell) {
            if (button->isCheckable()) cell.setState(checked ? Cell::OnState : Cell::OffState);
        });
        if (placed) binding->control().sendAction();
    });
}

void bindComboBox(QComboBox* popup, std::shared_ptr<Matrix> matrix) {
    if (matrix->numberOfRows() == 0) {
        for (int i = 0; i < popup->count(); ++i) {
            matrix->addRow();
            Cell* item = matrix->cellAtRow(i, 0);
            item->setTitle(popup->itemText(i).toStdString());
            bool isInt = false;
            const int tag = popup->itemData(i).toInt(&isInt);
            // An item with data 90 gets tag 90; the third item without integer data gets tag 2.
            item->setTag(isInt ? tag : i);
        }
        // Done before the first show, which sets the popup from the matrix's selection and would
        // otherwise lose the widget's current item.
        matrix->selectCellAtRow(popup->currentIndex(), 0);
    }
    // Taken before the shared pointer is moved away; it stays valid in the closures because the
    // binding keeps the matrix alive.
    Matrix* items = matrix.get();
    // The whole matrix is shown; the binding's place only names its first cell.
    auto* binding = new Binding(popup, std::move(matrix), 0, 0);
    binding->setShow([popup, items] {
        QSignalBlocker quiet(popup);
        const int count = items->numberOfRows();
        bool same = popup->count() == count;
        for (int i = 0; same && i < count; ++i) {
            same = popup->itemText(i) == QString::fromStdString(items->cellAtRow(i, 0)->title());
        }
        // Rebuilt when the count or a title differs. The new items carry titles alone; tags stay
        // in the matrix.
        if (!same) {
            popup->clear();
            for (int i = 0; i < count; ++i) {
                popup->addItem(QString::fromStdString(items->cellAtRow(i, 0)->title()));
            }
        }
        // A selected row past the last item shows as no current item.
        popup->setCurrentIndex(items->selectedRow() < count ? items->selectedRow() : -1);
        popup->setEnabled(items->isEnabled());
    });
    // activated reports a user's choice, also when the same item is chosen again, and is not
    // emitted by setCurrentIndex().
    QObject::connect(popup, &QComboBox::activated, binding, [items](int index) {
        items->selectCellAtRow(index, 0);
        items->sendAction();
    });
}
