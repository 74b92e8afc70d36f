/*
 * Tests cells, the controls and matrices that hold them, and the observer lists that carry their
 * changes. A change to a cell reaches the control or matrix holding it and, from there, the
 * observers of that holder; the tests count these calls. A control takes its value from its cell
 * and a matrix from the selected cell, so the selection has to follow its cell as rows come and
 * go. Cells are shared and can outlive their holder, which therefore must stop observing a cell it
 * gives up.
 */
#include "platform/view/Cell.h"
#include "platform/view/Control.h"
#include "platform/view/Matrix.h"
#include "platform/view/ObserverList.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

TEST(Cell, TextAndNumberValuesConvertByThePlatformRules) {
    struct Case { const char* text; double doubleValue; int intValue; };
    // A number is read from the start of the text, after blanks, and no number gives 0. The int
    // comes from the text and not from the double: " -3.5e1x" is -35 as a double, but the int
    // reading ends at the point and gives -3.
    const Case cases[] = {
        {"12abc", 12, 12}, {"abc", 0, 0}, {" -3.5e1x", -35, -3}, {"", 0, 0},
        {"7.9", 7.9, 7},   {"-7.9", -7.9, -7},
    };
    for (const Case& c : cases) {
        Cell cell;
        cell.setStringValue(c.text);
        EXPECT_EQ(cell.stringValue(), c.text);
        EXPECT_DOUBLE_EQ(cell.doubleValue(), c.doubleValue) << c.text;
        EXPECT_EQ(cell.intValue(), c.intValue) << c.text;
    }
}

TEST(Cell, NumbersReadBackExactlyAndShowAsTheirShortestText) {
    struct Case { double value; const char* text; int intValue; };
    // The text is the shortest that reads back as the same double, hence sixteen digits for 1/3.
    // As ints, values are cut toward zero (2.9999 gives 2) and held to the int range (1e300 gives
    // INT_MAX).
    const Case cases[] = {
        {0.1, "0.1", 0},          {-12.5, "-12.5", -12},     {100, "100", 100},
        {1.0 / 3, "0.3333333333333333", 0},  {1e300, "1e+300", INT_MAX},
        {-1e300, "-1e+300", INT_MIN},        {2.9999, "2.9999", 2},
    };
    for (const Case& c : cases) {
        Cell cell("old");
        cell.setDoubleValue(c.value);
        // Compared without tolerance, because the cell has to keep the double itself and not just
        // its text.
        EXPECT_EQ(cell.doubleValue(), c.value);
        EXPECT_EQ(cell.stringValue(), c.text);
        EXPECT_EQ(cell.intValue(), c.intValue) << c.text;
    }
    Cell cell;
    // NaN has no int value and a plain cast of it would be undefined, so it has to be caught and
    // read as 0.
    cell.setDoubleValue(std::nan(""));
    EXPECT_EQ(cell.intValue(), 0);
    cell.setIntValue(-4);
    EXPECT_EQ(cell.stringValue(), "-4");
    cell.setFloatValue(0.25f);
    EXPECT_EQ(cell.floatValue(), 0.25f);
}

TEST(Cell, EveryKindOfChangeReachesItsObservers) {
    Cell cell;
    int calls = 0;
    int key = 0;  // only its address is the observer key
    cell.addObserver(&key, [&] { ++calls; });
    cell.setStringValue("1");
    cell.setDoubleValue(2);
    cell.setIntValue(3);
    cell.setState(Cell::OnState);
    cell.setEnabled(false);
    cell.setTitle("Go");
    EXPECT_EQ(calls, 6);
    cell.removeObserver(&key);
    cell.setStringValue("4");
    EXPECT_EQ(calls, 6);
}

TEST(ObserverList, RemovalDuringNotificationStopsLaterCallsAndAdditionsWait) {
    ObserverList list;
    std::vector<int> calls;
    // Never read: the addresses alone serve as keys.
    int a, b, c;
    list.add(&a, [&] {
        calls.push_back(1);
        // The callback goes on using its captures after removing itself, so the list must keep the
        // running function alive until it returns.
        list.remove(&a);  // itself
        list.remove(&b);  // one not called yet
        list.add(&c, [&] { calls.push_back(3); });
    });
    list.add(&b, [&] { calls.push_back(2); });
    list.notify();
    EXPECT_EQ(calls, (std::vector<int>{1}));
    list.notify();
    // The second round no longer finds a or b, and calls c, added during the first round, for the
    // first time.
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST(Control, ValuesComeFromTheCellAndTheActionNamesTheSender) {
    Control control;
    Control* sender = nullptr;
    int notified = 0;
    control.addObserver(&notified, [&] { ++notified; });
    EXPECT_FALSE(control.sendAction());
    control.setAction([&](Control& s) { sender = &s; });
    control.setStringValue("42.5 %");
    EXPECT_EQ(control.doubleValue(), 42.5);
    EXPECT_EQ(control.intValue(), 42);
    EXPECT_TRUE(control.sendAction());
    EXPECT_EQ(sender, &control);
    EXPECT_EQ(notified, 1);  // the value change; sending changes nothing

    auto replacement = std::make_shared<Cell>("7");
    control.setCell(replacement);
    EXPECT_EQ(control.intValue(), 7);
    // Goes unnoticed unless the control has moved its observation from the old cell to this one.
    replacement->setStringValue("8");
    EXPECT_EQ(notified, 3);  // the new cell and its change
    EXPECT_EQ(control.cellAtRow(0, 0), replacement.get());
    // A plain control answers like a grid of one cell, with null outside it.
    EXPECT_EQ(control.cellAtRow(1, 0), nullptr);
}

TEST(Control, ACellOutlivingItsControlNoLongerCallsIt) {
    auto cell = std::make_shared<Cell>();
    {
        // The control registers with the cell and must undo that when destroyed, since `cell`
        // keeps the cell alive beyond this block.
        Control control(cell);
        int notified = 0;
        control.addObserver(&notified, [&] { ++notified; });
        cell->setStringValue("x");
        EXPECT_EQ(notified, 1);
    }
    cell->setStringValue("y");  // would reach the destroyed control under ASan otherwise
}

namespace {
// A column of fields tagged 10, 20, 30 with the texts a, b, c.
std::unique_ptr<Matrix> fieldColumn() {
    auto matrix = std::make_unique<Matrix>(3, 1);
    for (int row = 0; row < 3; ++row) {
        matrix->cellAtRow(row, 0)->setTag(10 * (row + 1));
        matrix->cellAtRow(row, 0)->setStringValue(std::string(1, static_cast<char>('a' + row)));
    }
    return matrix;
}
}  // namespace

TEST(Matrix, SelectionByTagAndPlaceDecidesTheValues) {
    auto matrix = fieldColumn();
    // Without a selection the row and the tag both read -1, so a selected cell tagged -1 could not
    // be told from none by its tag.
    EXPECT_EQ(matrix->selectedRow(), -1);
    EXPECT_EQ(matrix->selectedCell(), nullptr);
    EXPECT_EQ(matrix->stringValue(), "");
    EXPECT_EQ(matrix->selectedTag(), -1);

    EXPECT_TRUE(matrix->selectCellWithTag(20));
    EXPECT_EQ(matrix->selectedRow(), 1);
    EXPECT_EQ(matrix->selectedColumn(), 0);
    EXPECT_EQ(matrix->stringValue(), "b");
    // An unknown tag leaves the selection where it was, whereas selecting a place outside the
    // grid, as below, clears it.
    EXPECT_FALSE(matrix->selectCellWithTag(99));
    EXPECT_EQ(matrix->selectedRow(), 1);
    EXPECT_EQ(matrix->cellWithTag(30), matrix->cellAtRow(2, 0));
    EXPECT_EQ(matrix->cellWithTag(99), nullptr);

    matrix->setStringValue("B");  // goes to the selected cell
    EXPECT_EQ(matrix->cellAtRow(1, 0)->stringValue(), "B");
    matrix->selectCellAtRow(5, 0);
    EXPECT_EQ(matrix->selectedRow(), -1);
    EXPECT_EQ(matrix->cellAtRow(3, 0), nullptr);
    EXPECT_EQ(matrix->cellAtRow(0, -1), nullptr);
}

TEST(Matrix, InsertedAndRemovedRowsKeepTheSelectionOnItsCell) {
    // `change` is a plain function pointer, so the lambdas in the table must not capture anything.
    struct Case { const char* what; void (*change)(Matrix&); int selectedRow; int rows; };
    // The selected cell b starts in row 1: a row inserted at 0 pushes it to 2, removing row 0
    // pulls it to 0, and removing row 1 leaves no selection. Out of range the two differ:
    // insertRow(-3) still adds a row, without moving b, while removeRow(3) does nothing.
    const Case cases[] = {
        {"insert above", [](Matrix& m) { m.insertRow(0); }, 2, 4},
        {"insert below", [](Matrix& m) { m.insertRow(2); }, 1, 4},
        {"add at the end", [](Matrix& m) { m.addRow(); }, 1, 4},
        {"insert out of range", [](Matrix& m) { m.insertRow(-3); }, 1, 4},
        {"remove above", [](Matrix& m) { m.removeRow(0); }, 0, 2},
        {"remove below", [](Matrix& m) { m.removeRow(2); }, 1, 2},
        {"remove the selected", [](Matrix& m) { m.removeRow(1); }, -1, 2},
        {"remove out of range", [](Matrix& m) { m.removeRow(3); }, 1, 3},
    };
    for (const Case& c : cases) {
        auto matrix = fieldColumn();
        matrix->selectCellWithTag(20);
        c.change(*matrix);
        EXPECT_EQ(matrix->selectedRow(), c.selectedRow) << c.what;
        EXPECT_EQ(matrix->numberOfRows(), c.rows) << c.what;
        // The row number alone could be right by chance; the text shows that the same cell is
        // still selected.
        if (c.selectedRow >= 0) {
            EXPECT_EQ(matrix->stringValue(), "b") << c.what;
        }
    }
}

TEST(Matrix, ObserversHearOfCellsSelectionAndRowsButNotOfRemovedCells) {
    auto matrix = fieldColumn();
    int notified = 0;
    matrix->addObserver(&notified, [&] { ++notified; });
    // Used only before putCell replaces the cell at this place, after which the pointer may
    // dangle.
    Cell* first = matrix->cellAtRow(0, 0);
    first->setStringValue("z");
    EXPECT_EQ(notified, 1);
    matrix->selectCellAtRow(2, 0);
    matrix->selectCellAtRow(2, 0);  // unchanged
    EXPECT_EQ(notified, 2);
    auto kept = std::make_shared<Cell>();
    matrix->putCell(kept, 0, 0);
    EXPECT_EQ(notified, 3);
    kept->setStringValue("k");
    EXPECT_EQ(notified, 4);
    // Removing the row is one notification of its own and also ends the observation of `kept`,
    // which lives on here and changes unheard.
    matrix->removeRow(0);
    EXPECT_EQ(notified, 5);
    kept->setStringValue("gone");
    EXPECT_EQ(notified, 5);
}

TEST(Matrix, EnablingCoversEveryCellAndRowsAddedLater) {
    auto matrix = fieldColumn();
    matrix->setEnabled(false);
    // The new row has to take over the matrix's disabled state instead of a new cell's own
    // default.
    matrix->addRow();
    EXPECT_FALSE(matrix->isEnabled());
    for (int row = 0; row < matrix->numberOfRows(); ++row) {
        EXPECT_FALSE(matrix->cellAtRow(row, 0)->isEnabled()) << row;
    }
}

TEST(Matrix, AGridWithoutCellsGrowsIntoAConsistentOne) {
    struct Case { int rows, columns; int columnsAfterAdd; };
    // A size with no rows or no columns holds no cells, and negative counts act as zero. {3, 0}
    // therefore starts empty, and two added rows make 2, not 5. The first row added brings one
    // column if there was none, while {0, 2} keeps its two.
    const Case cases[] = {{0, 0, 1}, {3, 0, 1}, {0, 2, 2}, {-2, 4, 4}, {2, -1, 1}};
    for (const Case& c : cases) {
        Matrix matrix(c.rows, c.columns);
        matrix.addRow();
        matrix.insertRow(0);
        EXPECT_EQ(matrix.numberOfRows(), 2) << c.rows << "x" << c.columns;
        EXPECT_EQ(matrix.numberOfColumns(), c.columnsAfterAdd) << c.rows << "x" << c.columns;
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < c.columnsAfterAdd; ++column) {
                EXPECT_NE(matrix.cellAtRow(row, column), nullptr) << row << "," << column;
            }
        }
        // New cells carry tag 0, so the search finds one in the grown grid.
        EXPECT_TRUE(matrix.selectCellWithTag(0));
    }
}
