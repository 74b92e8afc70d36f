/*
 * The grid lies row by row in one vector, and overriding selectedCell() makes the inherited value
 * methods work on the selected cell. The base class is given no cell, so the matrix watches its
 * cells itself and must watch or unwatch each one that enters or leaves. No slot is ever null,
 * which the loops rely on. Changes are announced once grid and selection agree again, because an
 * observer may read both.
 */
#include "platform/view/Matrix.h"

// Columns are kept without rows, but not the reverse: 0 by 4 keeps four columns for a later
// insertRow(), while 3 by 0 becomes 0 by 0.
Matrix::Matrix(int rows, int columns)
    : Control(nullptr), rows_(rows > 0 && columns > 0 ? rows : 0), columns_(columns > 0 ? columns : 0) {
    cells_.resize(static_cast<size_t>(rows_) * static_cast<size_t>(columns_));
    for (auto& cell : cells_) {
        cell = std::make_shared<Cell>();
        watch(*cell);
    }
}

Matrix::~Matrix() {
    for (auto& cell : cells_) unwatch(*cell);
}

Cell* Matrix::cellAtRow(int row, int column) const {
    return contains(row, column) ? cells_[index(row, column)].get() : nullptr;
}

Cell* Matrix::cellWithTag(int tag) const {
    for (const auto& cell : cells_) {
        if (cell->tag() == tag) return cell.get();
    }
    return nullptr;
}

void Matrix::putCell(std::shared_ptr<Cell> cell, int row, int column) {
    if (!cell || !contains(row, column)) return;
    std::shared_ptr<Cell>& slot = cells_[index(row, column)];
    // Must come before the assignment, which may destroy the old cell.
    unwatch(*slot);
    slot = std::move(cell);
    watch(*slot);
    changed();
}

bool Matrix::selectCellWithTag(int tag) {
    for (size_t i = 0; i < cells_.size(); ++i) {
        if (cells_[i]->tag() == tag) {
            // Turns the vector position back into a place: with 3 columns, position 7 is row 2,
            // column 1. Inside this loop there are cells, so columns_ is not 0.
            selectCellAtRow(static_cast<int>(i / static_cast<size_t>(columns_)),
                            static_cast<int>(i % static_cast<size_t>(columns_)));
            return true;
        }
    }
    return false;
}

void Matrix::selectCellAtRow(int row, int column) {
    // Every outside place becomes -1, -1, so clearing an already empty selection notifies nobody.
    if (!contains(row, column)) row = column = -1;
    if (row == selectedRow_ && column == selectedColumn_) return;
    selectedRow_ = row;
    selectedColumn_ = column;
    changed();
}

Cell* Matrix::selectedCell() const { return cellAtRow(selectedRow_, selectedColumn_); }

void Matrix::insertRow(int row) {
    if (row < 0 || row > rows_) row = rows_;
    // Has to precede the sizing of the new row and the call of index(), which both use columns_.
    if (columns_ == 0) columns_ = 1;
    std::vector<std::shared_ptr<Cell>> added(static_cast<size_t>(columns_));
    for (auto& cell : added) {
        cell = std::make_shared<Cell>();
        cell->setEnabled(enabled_);
        watch(*cell);
    }
    cells_.insert(cells_.begin() + static_cast<std::ptrdiff_t>(index(row, 0)), added.begin(), added.end());
    ++rows_;
    // A selection in row 1 moves to 2 when a row is inserted at 1. Having none (-1) stays so,
    // since row is at least 0 here.
    if (selectedRow_ >= row) ++selectedRow_;
    changed();
}

void Matrix::removeRow(int row) {
    if (row < 0 || row >= rows_) return;
    auto first = cells_.begin() + static_cast<std::ptrdiff_t>(index(row, 0));
    auto last = first + columns_;
    for (auto it = first; it != last; ++it) unwatch(**it);
    cells_.erase(first, last);
    --rows_;
    if (selectedRow_ == row) {
        selectedRow_ = selectedColumn_ = -1;
    } else if (selectedRow_ > row) {
        --selectedRow_;
    }
    changed();
}

void Matrix::setEnabled(bool flag) {
    // Remembered for the cells that insertRow() creates later.
    enabled_ = flag;
    for (auto& cell : cells_) cell->setEnabled(flag);
    changed();
}
