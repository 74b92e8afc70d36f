#pragma once

#include <optional>
#include <string>

#include "platform/image/Color.h"

class Control;
class Matrix;
class QVColorWell;

// Typed access by key to the user's defaults database, and pairs of functions that copy a
// value between the database and a control, so a preferences panel loads and saves with one
// call per control. Colours are stored as their key strings (Color::keyString); a matrix as
// one string per cell under "KEY.row.column".
//
// An empty key stands for no key: writes do nothing and reads give the empty result (0, 0.0,
// no string, false; the clear colour for QVColorForKey). Until QVInitDefaults is called every
// function behaves as if it had no key.

// Takes the standard user defaults for all later calls.
void QVInitDefaults();
// Writes pending changes to disk.
void QVFlushDefaults();

void QVRegisterInt(const std::string& key, int value);
// Nothing without a value.
void QVRegisterString(const std::string& key, const std::optional<std::string>& value);
void QVRegisterColor(const std::string& key, const std::optional<Color>& value);
void QVRegisterMatrix(const std::string& key, const Matrix& matrix);
// Stored as a float: 0.1 reads back as the float nearest to 0.1.
void QVRegisterDouble(const std::string& key, double value);
void QVRegisterBool(const std::string& key, bool value);

int QVIntForKey(const std::string& key);
double QVDoubleForKey(const std::string& key);
std::optional<std::string> QVStringForKey(const std::string& key);
// Nothing when nothing is stored or the text is no colour; the clear colour without a key.
std::optional<Color> QVColorForKey(const std::string& key);
bool QVBoolForKey(const std::string& key);

// Loaders: when the key holds nothing the control is left as it is.
void QVInitIntIn(const std::string& key, Control& control);
// Selects the item (row) at the stored index.
void QVInitPopupIn(const std::string& key, Matrix& popup);
void QVInitTagIn(const std::string& key, Matrix& matrix);
// The state of the control's cell.
void QVInitBoolIn(const std::string& key, Control& button);
void QVInitDoubleIn(const std::string& key, Control& control);
void QVInitStringIn(const std::string& key, Control& control);
// A stored text that is no colour empties the well.
void QVInitColorIn(const std::string& key, QVColorWell& well);
// Every cell whose key holds a string takes it; the others keep their values.
void QVInitMatrixIn(const std::string& key, Matrix& matrix);

// Savers: store the control's value and answer the value read.
int QVRegisterIntFrom(const std::string& key, const Control& control);
int QVRegisterTagFrom(const std::string& key, const Control& matrix);
int QVRegisterPopupFrom(const std::string& key, const Matrix& popup);
// Any non-zero value is true.
bool QVRegisterBoolFrom(const std::string& key, const Control& button);
std::string QVRegisterStringFrom(const std::string& key, const Control& control);
std::optional<Color> QVRegisterColorFrom(const std::string& key, const QVColorWell& well);
// Answers the value read, not the stored float.
double QVRegisterDoubleFrom(const std::string& key, const Control& control);
