#pragma once

#include <cstdint>
#include <memory>

#include "engine/LevelsView.h"
#include "engine/Module.h"

class Matrix;

// The "Levels" tool: a tonal curve through five (input, output) pairs — the marks of the
// levels view mapped to 0, 1/4, 1/2, 3/4 and 1 — sampled into one table applied to the red,
// green and blue value of every pixel alike. The marks are dragged on the histogram of the
// picture or typed in percent into a row of five fields.
class LevelsModule : public Module, public LevelsViewDelegate {
public:
    LevelsModule();
    ~LevelsModule() override;

    std::string nibName() const override { return "Levels"; }
    void resetInspector() override;
    void currentBitmapChanged(const void* sender) override;
    void parametersChanged(const void* sender) override;
    void processRowAt(int x, int y, int count) override;

    // The five fields changed: the marks take their values, put in order.
    void textDidChange();
    // A mark was dragged: the fields show the marks.
    void levelValuesUpdated(const LevelsView* sender) override;

    std::string lumoraActionRepresentation() const override;
    std::vector<std::string> fieldNames() const override;

    const uint8_t* transfer() const { return transfer_; }
    // One row of five fields (row 0, columns 0 … 4): the marks in percent.
    const std::shared_ptr<Matrix>& fieldMatrix() const { return fieldMatrix_; }
    const std::shared_ptr<LevelsView>& levelsView() const { return levelsView_; }

protected:
    Control* fieldControl() const override;

private:
    void buildTransfer();
    void showMarksInFields();

    uint8_t transfer_[256];
    std::shared_ptr<Matrix> fieldMatrix_;
    std::shared_ptr<LevelsView> levelsView_;
};
