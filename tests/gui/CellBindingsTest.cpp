/*
 * Binds Qt widgets to the cells of a Matrix, or to a lone Control, and checks both directions. A
 * user's edit reaches the cell, selects it and then sends the action or posts the text change; a
 * program's change to the cell shows in the widget and sends nothing, which is what keeps two
 * controls that follow each other from looping. Witness does the counting for each control.
 */
#include "platform/gui/CellBindings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/foundation/NotificationCenter.h"
#include "platform/view/Matrix.h"

namespace {

// Counts the actions a control sends and the text-change notifications posted for it.
struct Witness {
    // Takes over the control's action, so a test that sets its own afterwards has to count by
    // itself. The observer is registered under this, the key by which the destructor removes it,
    // and hears only the one control.
    explicit Witness(const std::shared_ptr<Control>& control) : control_(control.get()) {
        control->setAction([this](Control& sender) {
            ++actions;
            selectedAtAction = sender.selectedCell();
        });
        NotificationCenter::defaultCenter().addObserver(
            this, NSControlTextDidChangeNotification, control_, [this](const Notification& n) {
                ++textChanges;
                EXPECT_EQ(n.object, control_);
                selectedAtNotification = static_cast<const Control*>(n.object)->selectedCell();
            });
    }
    ~Witness() { NotificationCenter::defaultCenter().removeObserver(this); }

    // Serves as filter and for comparison, and does not keep the control alive.
    const Control* control_;
    int actions = 0;
    int textChanges = 0;
    // The selection is copied at the moment of the call, which shows that the cell was selected
    // before the action went out and not after it.
    const Cell* selectedAtAction = nullptr;
    const Cell* selectedAtNotification = nullptr;
};

}  // namespace

TEST(CellBindings, TypingIntoAFieldOfAMatrixSelectsItsRowThenPostsTheTextChange) {
    auto fields = std::make_shared<Matrix>(3, 1);
    fields->cellAtRow(2, 0)->setStringValue("10.0");
    QLineEdit field;
    // Binding puts the cell's text into the field at once, without waiting for a change.
    bindLineEdit(&field, fields, 2);
    EXPECT_EQ(field.text(), "10.0");
    Witness witness(fields);

    field.selectAll();
    QTest::keyClicks(&field, "12abc");
    // Five keys, five notifications: the first key replaces the selected "10.0" in a single
    // change.
    EXPECT_EQ(witness.textChanges, 5);
    EXPECT_EQ(witness.selectedAtNotification, fields->cellAtRow(2, 0));
    EXPECT_EQ(fields->selectedRow(), 2);
    // The matrix answers with the value of its selected cell, and the leading digits of "12abc"
    // give 12.
    EXPECT_EQ(fields->doubleValue(), 12);
    EXPECT_EQ(witness.actions, 0);
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(witness.actions, 1);

    // A program change shows and reaches nobody.
    fields->selectCellAtRow(0, 0);
    fields->cellAtRow(2, 0)->setStringValue("-3.5");
    EXPECT_EQ(field.text(), "-3.5");
    fields->cellAtRow(2, 0)->setEnabled(false);
    EXPECT_FALSE(field.isEnabled());
    EXPECT_EQ(witness.textChanges, 5);
    EXPECT_EQ(witness.actions, 1);
    // Row 0 was selected by hand before the changes to row 2, so a program change that moved the
    // selection would show here.
    EXPECT_EQ(fields->selectedRow(), 0);
}

TEST(CellBindings, MovingASliderSelectsItsRowAndSendsTheActionWithTheScaledValue) {
    auto sliders = std::make_shared<Matrix>(2, 1);
    QSlider slider(Qt::Horizontal);
    slider.setRange(-500, 500);
    sliders->cellAtRow(1, 0)->setDoubleValue(12.34);
    // The slider holds whole steps of a tenth: 12.34 times 10 is 123.4, shown as position 123.
    bindSlider(&slider, sliders, 10, 1);
    EXPECT_EQ(slider.value(), 123);
    Witness witness(sliders);

    // One step goes from 123 to 124, and the cell gets 124 / 10 = 12.4. The new value comes from
    // the position, not from adding 0.1 to the old 12.34.
    slider.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(witness.actions, 1);
    EXPECT_EQ(witness.selectedAtAction, sliders->cellAtRow(1, 0));
    EXPECT_DOUBLE_EQ(sliders->cellAtRow(1, 0)->doubleValue(), 12.4);

    struct Case { double value; int position; };
    // -7.25 becomes -72.5 and rounds to -73, while 7.849 becomes 78.49 and rounds to 78. 80 would
    // be position 800 and stops at the slider's end, 500; -1e9 scales to a number that no int
    // holds and must still end at -500.
    const Case cases[] = {{-7.25, -73}, {0, 0}, {80, 500}, {-1e9, -500}, {7.849, 78}};
    for (const Case& c : cases) {
        sliders->cellAtRow(1, 0)->setDoubleValue(c.value);
        EXPECT_EQ(slider.value(), c.position) << c.value;
    }
    // Still the one action of the user's step: the positions set by the program sent none.
    EXPECT_EQ(witness.actions, 1);
    EXPECT_EQ(witness.textChanges, 0);
}

TEST(CellBindings, SwitchesAndButtonsSetStateAndSendActionsOnlyWhenClicked) {
    auto options = std::make_shared<Matrix>(1, 2);
    QCheckBox box("Show labels");
    QPushButton commit("Commit");
    bindCheckBox(&box, options, 0, 0);
    bindPushButton(&commit, options, 0, 1);
    EXPECT_EQ(options->cellAtRow(0, 0)->title(), "Show labels");  // taken from the widget
    Witness witness(options);

    box.click();  // as a user click does
    EXPECT_EQ(options->cellAtRow(0, 0)->state(), Cell::OnState);
    EXPECT_EQ(witness.selectedAtAction, options->cellAtRow(0, 0));
    // The selection has to move from the check box's cell to column 1 before the action goes out,
    // since both share one action and the selected cell tells the receiver which was clicked.
    commit.click();
    EXPECT_EQ(witness.selectedAtAction, options->cellAtRow(0, 1));
    EXPECT_EQ(witness.actions, 2);

    // From here the program changes the cells and the widgets follow; the count of actions stays
    // at 2.
    options->cellAtRow(0, 0)->setState(Cell::OffState);
    options->cellAtRow(0, 1)->setTitle("Apply");
    options->cellAtRow(0, 1)->setEnabled(false);
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(commit.text(), "Apply");
    EXPECT_FALSE(commit.isEnabled());
    commit.click();  // disabled
    EXPECT_EQ(witness.actions, 2);
}

TEST(CellBindings, APopUpShowsTheMatrixItemsAndTheirSelection) {
    // Starts without rows, as binding makes one for each item of the popup: the text becomes the
    // title, the item's data the tag, and the current index 1 the selection, hence tag 1000.
    auto zoom = std::make_shared<Matrix>(0, 1);
    QComboBox popup;
    popup.addItem("50%", 500);
    popup.addItem("100%", 1000);
    popup.addItem("200%", 2000);
    popup.setCurrentIndex(1);
    bindComboBox(&popup, zoom);
    ASSERT_EQ(zoom->numberOfRows(), 3);
    EXPECT_EQ(zoom->cellAtRow(2, 0)->title(), "200%");
    EXPECT_EQ(zoom->selectedTag(), 1000);
    Witness witness(zoom);

    // Moves from index 1 to 2 as a user's choice, so the action is sent.
    QTest::keyClick(&popup, Qt::Key_Down);
    EXPECT_EQ(witness.actions, 1);
    EXPECT_EQ(zoom->selectedTag(), 2000);

    // A temporary item put in front of the first larger one, then chosen by the program.
    zoom->insertRow(0);
    zoom->cellAtRow(0, 0)->setTitle("12%");
    // No other item has the tag -1, so selecting by it can only find the new row.
    zoom->cellAtRow(0, 0)->setTag(-1);
    zoom->selectCellWithTag(-1);
    ASSERT_EQ(popup.count(), 4);
    EXPECT_EQ(popup.itemText(0), "12%");
    EXPECT_EQ(popup.currentIndex(), 0);
    zoom->removeRow(0);
    EXPECT_EQ(popup.count(), 3);
    // The chosen row is gone and no neighbour takes its place: the popup shows no item.
    EXPECT_EQ(popup.currentIndex(), -1);
    EXPECT_EQ(witness.actions, 1);
}

TEST(CellBindings, ABindingEndsWithItsWidget) {
    auto control = std::make_shared<Control>();
    {
        QLineEdit field;
        bindLineEdit(&field, control);
        control->setStringValue("shown");
        EXPECT_EQ(field.text(), "shown");
    }
    control->setStringValue("after");  // must not reach the deleted field
    // Only the test's own reference is left, so a binding whose widget is gone does not keep the
    // control alive.
    EXPECT_EQ(control.use_count(), 1);
}

TEST(CellBindings, ASliderAndAFieldThatFollowEachOtherSendOncePerUserEdit) {
    // Each answers the other's user edit with a program change, as a tool's rows do.
    auto sliders = std::make_shared<Matrix>(2, 1);
    auto fields = std::make_shared<Matrix>(2, 1);
    QSlider slider(Qt::Horizontal);
    slider.setRange(0, 1000);
    QLineEdit field;
    bindSlider(&slider, sliders, 10, 1);
    bindLineEdit(&field, fields, 1);
    Witness sliderWitness(sliders);
    Witness fieldWitness(fields);
    // Replaces the action that the witness installed, which is why the count is raised here.
    sliders->setAction([&](Control& sender) {
        ++sliderWitness.actions;
        fields->cellAtRow(sliders->selectedRow(), 0)->setStringValue(std::to_string(sender.intValue()));
    });
    int followed = 0;
    NotificationCenter::defaultCenter().addObserver(
        &followed, NSControlTextDidChangeNotification, fields.get(), [&](const Notification&) {
            ++followed;
            // This moves the slider without sending its action. If it did send, the field would be
            // rewritten while the user is still typing in it.
            sliders->cellAtRow(fields->selectedRow(), 0)->setDoubleValue(fields->doubleValue());
        });

    slider.triggerAction(QAbstractSlider::SliderPageStepAdd);  // 0 → 10 steps: 1.0
    EXPECT_EQ(sliderWitness.actions, 1);
    EXPECT_EQ(field.text(), "1");
    EXPECT_EQ(fieldWitness.textChanges, 0);

    field.selectAll();
    // "4" moves the slider to 40 and "42" to 420, one notification for each key.
    QTest::keyClicks(&field, "42");
    EXPECT_EQ(fieldWitness.textChanges, 2);
    EXPECT_EQ(followed, 2);
    EXPECT_EQ(slider.value(), 420);
    EXPECT_EQ(sliderWitness.actions, 1);
    EXPECT_EQ(field.text(), "42");
    // The address of followed is only the observer's key. The observer refers to locals of this
    // test, so it goes before they do.
    NotificationCenter::defaultCenter().removeObserver(&followed);
}
