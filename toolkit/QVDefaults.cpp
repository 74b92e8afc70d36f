/*
 * Stores and reads typed preferences and moves them between the database and controls. Reads and
 * writes pass through defaultsFor, which turns an empty key or a missing QVInitDefaults into a
 * null pointer that callers treat as "do nothing" or "empty result". Savers read the control, hand
 * the value to the matching register function and return it even when nothing was stored. Loaders
 * first ask for the key's string, since its absence tells them to leave the control alone.
 */
#include "toolkit/QVDefaults.h"

#include "platform/foundation/Format.h"
#include "platform/foundation/Scanner.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/view/Control.h"
#include "platform/view/Matrix.h"
#include "toolkit/QVColorWell.h"

namespace {

// Set by QVInitDefaults and never cleared, so one call serves for the rest of the program.
bool initialised = false;

// The database for a call with this key; nullptr for no key or before QVInitDefaults. The
// shared database is looked up at every call, as tests may replace it.
UserDefaults* defaultsFor(const std::string& key) {
    if (key.empty() || !initialised) return nullptr;
    return &UserDefaults::standardUserDefaults();
}

std::string cellKey(const std::string& key, int row, int column) {
    // Key "Grid" at row 2, column 0 becomes "Grid.2.0". Saving and loading a matrix both build
    // their keys here and so must agree on this form.
    return format("%s.%d.%d", key.c_str(), row, column);
}

}  // namespace

void QVInitDefaults() {
    UserDefaults::standardUserDefaults();
    initialised = true;
}

void QVFlushDefaults() {
    // There is no key to pass to defaultsFor here, so the flag is tested directly.
    if (initialised) UserDefaults::standardUserDefaults().synchronize();
}

void QVRegisterInt(const std::string& key, int value) {
    if (UserDefaults* defaults = defaultsFor(key)) defaults->setInteger(value, key);
}

void QVRegisterString(const std::string& key, const std::optional<std::string>& value) {
    UserDefaults* defaults = defaultsFor(key);
    if (defaults && value) defaults->setString(*value, key);
}

void QVRegisterColor(const std::string& key, const std::optional<Color>& value) {
    // No value means no write, not a removal: a colour stored earlier stays in the database.
    if (value) QVRegisterString(key, value->keyString());
}

void QVRegisterMatrix(const std::string& key, const Matrix& matrix) {
    // The bare key has to be tested here. The cell keys built below are never empty, so an empty
    // key would otherwise write entries such as ".0.0".
    if (!defaultsFor(key)) return;
    for (int row = 0; row < matrix.numberOfRows(); ++row)
        for (int column = 0; column < matrix.numberOfColumns(); ++column)
            if (const Cell* cell = matrix.cellAtRow(row, column))
                QVRegisterString(cellKey(key, row, column), cell->stringValue());
}

void QVRegisterDouble(const std::string& key, double value) {
    if (UserDefaults* defaults = defaultsFor(key)) defaults->setFloat(static_cast<float>(value), key);
}

void QVRegisterBool(const std::string& key, bool value) {
    if (UserDefaults* defaults = defaultsFor(key)) defaults->setBool(value, key);
}

int QVIntForKey(const std::string& key) {
    const UserDefaults* defaults = defaultsFor(key);
    return defaults ? defaults->integerForKey(key) : 0;
}

double QVDoubleForKey(const std::string& key) {
    const UserDefaults* defaults = defaultsFor(key);
    return defaults ? defaults->floatForKey(key) : 0.0;
}

std::optional<std::string> QVStringForKey(const std::string& key) {
    const UserDefaults* defaults = defaultsFor(key);
    return defaults ? defaults->stringForKey(key) : std::nullopt;
}

std::optional<Color> QVColorForKey(const std::string& key) {
    // Tells the two empty cases apart: no usable key gives the clear colour, while a usable key
    // with nothing stored goes on to the parser as an absent text.
    if (!defaultsFor(key)) return Color::clearColor();
    return Color::colorFromKeyString(QVStringForKey(key));
}

bool QVBoolForKey(const std::string& key) {
    const UserDefaults* defaults = defaultsFor(key);
    return defaults && defaults->boolForKey(key);
}

void QVInitIntIn(const std::string& key, Control& control) {
    // The string is read instead of QVIntForKey because a plain 0 could not distinguish a stored
    // zero from a missing entry. This relies on the database answering numbers as text too.
    if (const auto text = QVStringForKey(key)) control.setIntValue(intValue(*text));
}

void QVInitPopupIn(const std::string& key, Matrix& popup) {
    // The stored index is a row in column 0, the counterpart of selectedRow in
    // QVRegisterPopupFrom.
    if (const auto text = QVStringForKey(key)) popup.selectCellAtRow(intValue(*text), 0);
}

void QVInitTagIn(const std::string& key, Matrix& matrix) {
    // Goes by tag, not position, so a stored choice still finds its cell after the cells are
    // rearranged, as long as the tags stay.
    if (const auto text = QVStringForKey(key)) matrix.selectCellWithTag(intValue(*text));
}

void QVInitBoolIn(const std::string& key, Control& button) {
    // The string serves only to show that something is stored; the truth value itself is read by
    // QVBoolForKey, which leaves its text form to the database.
    if (!QVStringForKey(key)) return;
    if (Cell* cell = button.selectedCell()) cell->setState(QVBoolForKey(key) ? Cell::OnState : Cell::OffState);
}

void QVInitDoubleIn(const std::string& key, Control& control) {
    if (const auto text = QVStringForKey(key)) control.setDoubleValue(doubleValue(*text));
}

void QVInitStringIn(const std::string& key, Control& control) {
    if (const auto text = QVStringForKey(key)) control.setStringValue(*text);
}

void QVInitColorIn(const std::string& key, QVColorWell& well) {
    if (const auto text = QVStringForKey(key)) well.setColor(Color::colorFromKeyString(text));
}

void QVInitMatrixIn(const std::string& key, Matrix& matrix) {
    // Same reason as in QVRegisterMatrix: the derived cell keys would hide an empty key.
    if (!defaultsFor(key)) return;
    for (int row = 0; row < matrix.numberOfRows(); ++row)
        for (int column = 0; column < matrix.numberOfColumns(); ++column) {
            Cell* cell = matrix.cellAtRow(row, column);
            // Each cell is looked up by itself, so a matrix that has grown since it was saved
            // fills its old positions and keeps the new cells as they are.
            const auto text = QVStringForKey(cellKey(key, row, column));
            if (cell && text) cell->setStringValue(*text);
        }
}

int QVRegisterIntFrom(const std::string& key, const Control& control) {
    const int value = control.intValue();
    QVRegisterInt(key, value);
    return value;
}

int QVRegisterTagFrom(const std::string& key, const Control& matrix) {
    const int value = matrix.selectedTag();
    QVRegisterInt(key, value);
    return value;
}

int QVRegisterPopupFrom(const std::string& key, const Matrix& popup) {
    const int value = popup.selectedRow();
    QVRegisterInt(key, value);
    return value;
}

bool QVRegisterBoolFrom(const std::string& key, const Control& button) {
    // A button's value is its cell's state.
    const Cell* cell = button.selectedCell();
    // A control without a selected cell counts as off, and that false is stored.
    const bool value = cell && cell->state() != 0;
    QVRegisterBool(key, value);
    return value;
}

std::string QVRegisterStringFrom(const std::string& key, const Control& control) {
    std::string value = control.stringValue();
    // An empty text is still a value, so it is stored and replaces the earlier string.
    QVRegisterString(key, value);
    return value;
}

std::optional<Color> QVRegisterColorFrom(const std::string& key, const QVColorWell& well) {
    std::optional<Color> value = well.color();
    // An empty well writes nothing, so the colour saved before remains and comes back at the next
    // load.
    QVRegisterColor(key, value);
    return value;
}

double QVRegisterDoubleFrom(const std::string& key, const Control& control) {
    const double value = control.doubleValue();
    QVRegisterDouble(key, value);
    return value;
}
