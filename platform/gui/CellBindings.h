#pragma once

#include <memory>

class Control;
class Matrix;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSlider;

// Two-way bindings of Qt widgets to the cells of core controls. A program change of a cell
// (value, title, state, enabled) shows in its widget and sends nothing; a user change is
// written into the cell, makes that cell the control's selected one, and then reaches the
// program: a text edit posts NSControlTextDidChangeNotification with the control as object
// (Return sends the action), every other widget sends the control's action. A binding lives
// as long as its widget and keeps its control alive.

// The text field shows the cell's string value.
void bindLineEdit(QLineEdit* field, std::shared_ptr<Control> control, int row = 0, int column = 0);
// The slider's position is the cell's double value times the scale, rounded; the slider's
// own range limits it. A zero or non-finite scale counts as 1.
void bindSlider(QSlider* slider, std::shared_ptr<Control> control, double scale, int row = 0,
                int column = 0);
// Checked is the on state. The cell's title is the text; a cell without one takes the widget's.
void bindCheckBox(QCheckBox* box, std::shared_ptr<Control> control, int row = 0, int column = 0);
// The title as for check boxes; a checkable button also shows and sets the state.
void bindPushButton(QPushButton* button, std::shared_ptr<Control> control, int row = 0,
                    int column = 0);
// The items are the titles of the matrix's first column, the current item its selected row.
// A matrix without rows first takes the widget's items (tags from integer item data, else
// the index).
void bindComboBox(QComboBox* popup, std::shared_ptr<Matrix> matrix);
