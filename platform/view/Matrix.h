#pragma once

#include <memory>
#include <vector>

#include "platform/view/Control.h"

// A control made of a grid of cells, such as a column of text fields or the items of a
// pop-up list. One cell (or none) is selected; the control's values are the selected cell's.
class Matrix : public Control {
public:
    // A grid of new cells; nothing selected. Without columns it has no rows.
    Matrix(int rows, int columns);
    ~Matrix() override;

    int numberOfRows() const { return rows_; }
    int numberOfColumns() const { return columns_; }

    Cell* cellAtRow(int row, int column) const override;
    // The first cell, row by row, with the tag; nullptr when none has it.
    Cell* cellWithTag(int tag) const;
    // Replaces the cell at a place; nothing happens outside the grid or for no cell.
    void putCell(std::shared_ptr<Cell> cell, int row, int column);

    // Selects the cell with the tag; false (and the selection unchanged) when none has it.
    bool selectCellWithTag(int tag);
    // A place outside the grid (-1, -1 for instance) selects nothing.
    void selectCellAtRow(int row, int column) override;
    int selectedRow() const { return selectedRow_; }
    int selectedColumn() const { return selectedColumn_; }
    Cell* selectedCell() const override;

    // Rows of new cells. An insert at a row outside 0 ... numberOfRows adds at the end; a
    // selection below the change moves with its cell, a removed selected cell leaves none.
    void addRow() { insertRow(rows_); }
    void insertRow(int row);
    void removeRow(int row);

    // The matrix's own flag, and that of every cell.
    bool isEnabled() const override { return enabled_; }
    void setEnabled(bool flag) override;

private:
    size_t index(int row, int column) const {
        return static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column);
    }
    bool contains(int row, int column) const {
        return row >= 0 && row < rows_ && column >= 0 && column < columns_;
    }

    int rows_;
    int columns_;
    std::vector<std::shared_ptr<Cell>> cells_;  // row by row
    int selectedRow_ = -1;
    int selectedColumn_ = -1;
    bool enabled_ = true;
};
