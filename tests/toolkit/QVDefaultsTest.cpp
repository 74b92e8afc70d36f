/*
 * Checks defaults of several types: registered under a key, read back, loaded into controls and
 * saved from them. Values pass through a shared store backed by a database file, and restart()
 * drops the store so that later reads must come from the file. Loaders leave a control alone when
 * nothing is stored for the key, and savers return what they read from the control as well as
 * storing it. A matrix is spread over one key per cell.
 */
#include "toolkit/QVDefaults.h"

#include "support/TemporaryDefaults.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/view/Control.h"
#include "platform/view/Matrix.h"
#include "toolkit/QVColorWell.h"

#include <gtest/gtest.h>

namespace {

// The store over a fresh database file of its own.
class QVDefaultsTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the temporary database is in place when the
    // defaults are initialised.
    QVDefaultsTest() { QVInitDefaults(); }

    // The database as the next run of the program reads it.
    static void restart() {
        // Flushing must come first, because the reset discards the store in memory and anything
        // not yet written with it.
        QVFlushDefaults();
        UserDefaults::resetStandardUserDefaults();
    }

    TemporaryDefaults defaults_{"toolkit-defaults"};
};

// A column of cells tagged 1, 2, ...
void tag(Matrix& matrix) {
    // Tags are one more than the row, so a loader or saver that mixed up tag and row would give a
    // different number.
    for (int row = 0; row < matrix.numberOfRows(); ++row) matrix.cellAtRow(row, 0)->setTag(row + 1);
}

}  // namespace

TEST_F(QVDefaultsTest, TypedValuesSurviveARestartAndAbsentKeysGiveEmptyResults) {
    QVRegisterInt("Count", -42);
    QVRegisterDouble("Real", 0.1);
    QVRegisterString("Name", "Clarivo");
    QVRegisterBool("Flag", true);
    QVRegisterColor("Tint", Color::colorWithCalibratedRed(1, 0, 0, 0.5f));
    restart();
    EXPECT_EQ(QVIntForKey("Count"), -42);
    // Doubles are stored with float precision, so 0.1 comes back as the float nearest to it and
    // not as the double that was registered.
    EXPECT_EQ(QVDoubleForKey("Real"), static_cast<double>(0.1f));
    EXPECT_NE(QVDoubleForKey("Real"), 0.1);
    EXPECT_EQ(QVStringForKey("Name"), "Clarivo");
    EXPECT_TRUE(QVBoolForKey("Flag"));
    // Colours are stored as text with three decimals; the alpha is added here because it is not 1.
    EXPECT_EQ(QVStringForKey("Tint"), "RGB 1.000 0.000 0.000 A 0.500");
    EXPECT_EQ(QVColorForKey("Tint"), Color::colorWithCalibratedRed(1, 0, 0, 0.5f));

    EXPECT_EQ(QVIntForKey("Absent"), 0);
    EXPECT_EQ(QVDoubleForKey("Absent"), 0.0);
    EXPECT_EQ(QVStringForKey("Absent"), std::nullopt);
    EXPECT_FALSE(QVBoolForKey("Absent"));
    EXPECT_EQ(QVColorForKey("Absent"), std::nullopt);
    // The key exists, but its text is not in a form that is read as a colour, so the result is
    // empty as for an absent key.
    QVRegisterString("Bad", "HSB 1 1 1");
    EXPECT_EQ(QVColorForKey("Bad"), std::nullopt);
}

TEST_F(QVDefaultsTest, NoKeyOrNoValueWritesNothing) {
    QVRegisterInt("", 5);
    QVRegisterString("Name", std::nullopt);
    QVRegisterColor("Tint", std::nullopt);
    EXPECT_EQ(QVStringForKey("Name"), std::nullopt);
    EXPECT_EQ(QVStringForKey("Tint"), std::nullopt);
    EXPECT_EQ(QVIntForKey(""), 0);
    EXPECT_EQ(QVStringForKey(""), std::nullopt);
    // An empty key gives the clear colour, unlike an absent key, which gives no colour at all.
    EXPECT_EQ(QVColorForKey(""), Color::clearColor());
    Control control;
    EXPECT_EQ(QVRegisterIntFrom("", control), 0);
    // Asks the store itself, since the readers above might answer an empty key without looking
    // there.
    EXPECT_FALSE(UserDefaults::standardUserDefaults().objectForKey(""));
}

TEST_F(QVDefaultsTest, ControlsLoadOnlyWhatIsStored) {
    Control field, button;
    Matrix popup(3, 1), matrix(4, 1);
    tag(matrix);
    QVColorWell well;
    // Each control gets a value that differs from an untouched one, so a loader that wrote a zero
    // or an empty text would be noticed.
    field.setStringValue("unchanged");
    popup.selectCellAtRow(1, 0);
    matrix.selectCellWithTag(2);
    button.cell()->setState(Cell::OnState);
    well.setColor(Color::whiteColor());
    for (const char* key : {"Absent", ""}) {
        QVInitStringIn(key, field);
        QVInitPopupIn(key, popup);
        QVInitTagIn(key, matrix);
        QVInitBoolIn(key, button);
        QVInitColorIn(key, well);
    }
    EXPECT_EQ(field.stringValue(), "unchanged");
    EXPECT_EQ(popup.selectedRow(), 1);
    EXPECT_EQ(matrix.selectedTag(), 2);
    EXPECT_EQ(button.cell()->state(), Cell::OnState);
    EXPECT_EQ(well.color(), Color::whiteColor());

    // A pop-up is stored by row and a matrix by tag: "2" selects row 2, while "3" selects the cell
    // tagged 3, which is also in row 2. Numbers kept as text load just as well.
    QVRegisterString("Index", "2");
    QVRegisterString("Tag", "3");
    QVRegisterBool("Switch", false);
    QVRegisterString("Real", "12.5");
    QVRegisterColor("Tint", Color::colorWithDeviceCyan(0, 1, 0, 0, 1));
    QVInitPopupIn("Index", popup);
    QVInitTagIn("Tag", matrix);
    QVInitBoolIn("Switch", button);
    QVInitIntIn("Real", field);
    // The same stored "12.5" loads as 12 through the integer loader, with the fraction cut off.
    EXPECT_EQ(field.intValue(), 12);
    QVInitDoubleIn("Real", field);
    EXPECT_EQ(field.doubleValue(), 12.5);
    QVInitStringIn("Tag", field);
    EXPECT_EQ(field.stringValue(), "3");
    QVInitColorIn("Tint", well);
    EXPECT_EQ(popup.selectedRow(), 2);
    EXPECT_EQ(matrix.selectedTag(), 3);
    EXPECT_EQ(button.cell()->state(), Cell::OffState);
    // The colour comes back in its device cyan form and is not turned into RGB on the way.
    EXPECT_EQ(well.color(), Color::colorWithDeviceCyan(0, 1, 0, 0, 1));
    QVRegisterString("Tint", "no colour");  // the missing colour reaches the well
    QVInitColorIn("Tint", well);
    EXPECT_EQ(well.color(), std::nullopt);
}

TEST_F(QVDefaultsTest, SaversStoreAndAnswerWhatTheyRead) {
    Control field, button;
    Matrix popup(3, 1), matrix(4, 1);
    tag(matrix);
    QVColorWell well;
    field.setDoubleValue(0.1);
    button.cell()->setState(2);  // any non-zero state is on
    popup.selectCellAtRow(2, 0);
    matrix.selectCellWithTag(4);
    well.setColor(Color::colorWithCalibratedRed(0, 0.5f, 1, 1));
    // The answer is the full double from the field; only the stored copy loses precision, as the
    // read after the restart shows.
    EXPECT_EQ(QVRegisterDoubleFrom("Real", field), 0.1);
    EXPECT_EQ(QVRegisterIntFrom("Int", field), 0);
    EXPECT_EQ(QVRegisterStringFrom("Text", field), "0.1");
    EXPECT_TRUE(QVRegisterBoolFrom("Switch", button));
    // Saving mirrors loading: the row index for the pop-up and the cell's tag for the matrix.
    EXPECT_EQ(QVRegisterPopupFrom("Index", popup), 2);
    EXPECT_EQ(QVRegisterTagFrom("Tag", matrix), 4);
    EXPECT_EQ(QVRegisterColorFrom("Tint", well), Color::colorWithCalibratedRed(0, 0.5f, 1, 1));
    restart();
    EXPECT_EQ(QVDoubleForKey("Real"), static_cast<double>(0.1f));
    EXPECT_EQ(QVIntForKey("Int"), 0);
    EXPECT_EQ(QVStringForKey("Text"), "0.1");
    EXPECT_TRUE(QVBoolForKey("Switch"));
    EXPECT_EQ(QVIntForKey("Index"), 2);
    EXPECT_EQ(QVIntForKey("Tag"), 4);
    // An opaque colour is written without an alpha part.
    EXPECT_EQ(QVStringForKey("Tint"), "RGB 0.000 0.500 1.000");
}

TEST_F(QVDefaultsTest, MatrixCellsTravelUnderRowAndColumnKeys) {
    Matrix saved(2, 3);
    // Each text encodes its place as row * 10 + column, so "12" can only come from row 1, column
    // 2, and swapped indices would show.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            saved.cellAtRow(row, column)->setStringValue(std::to_string(row * 10 + column));
    QVRegisterMatrix("Grid", saved);
    restart();
    // Keys are the name, the row and the column joined by stops, both counted from 0.
    EXPECT_EQ(QVStringForKey("Grid.0.2"), "2");
    EXPECT_EQ(QVStringForKey("Grid.1.0"), "10");

    Matrix loaded(3, 3);  // a row more than was stored: it keeps its values
    loaded.cellAtRow(2, 1)->setStringValue("kept");
    QVInitMatrixIn("Grid", loaded);
    EXPECT_EQ(loaded.cellAtRow(1, 2)->stringValue(), "12");
    EXPECT_EQ(loaded.cellAtRow(0, 0)->stringValue(), "0");
    EXPECT_EQ(loaded.cellAtRow(2, 1)->stringValue(), "kept");
}
