#pragma once

// What a module asks of the document it works on: the divider as the line A·x + B·y = D in
// the pixel grid of the preview (x the column, y the row from the top; (A, B) never (0, 0))
// and whether the divider line and the labels are drawn, and whether it holds its picture.
class ModuleDocument {
public:
    virtual ~ModuleDocument() = default;
    virtual double dividerA() = 0;
    virtual double dividerB() = 0;
    virtual double dividerD() = 0;
    virtual bool showsDivider() = 0;
    virtual bool showsLabels() = 0;
    // False while the document shows a stand-in for its picture (a preview of a file still
    // being decoded): nothing is committed onto it.
    virtual bool isComplete() const { return true; }
};
