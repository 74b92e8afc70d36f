/*
 * Binds the tone tool's six colour parameters to labelled slider and field rows.
 */
#include "engine/gui/ToneBox.h"

#include "engine/ToneModule.h"
#include "platform/view/Matrix.h"

#include <iterator>

namespace {
// In the rows of the tool's matrices.
constexpr SliderFieldBox::Row rows[] = {
    {"Red", "Red (%)", -100, 100},   {"Yellow", "Yellow (%)", -100, 100},
    {"Green", "Green (%)", -100, 100}, {"Cyan", "Cyan (%)", -100, 100},
    {"Blue", "Blue (%)", -100, 100},  {"Magenta", "Magenta (%)", -100, 100},
};
// Catches a missing or extra row, but not a wrong order: the entries must still follow
// ToneModule::Row by hand.
static_assert(std::size(rows) == ToneModule::RowCount);
}  // namespace

ToneBox::ToneBox(ToneModule& owner, QWidget* parent)
    : SliderFieldBox(owner.sliderMatrix(), owner.fieldMatrix(), rows, parent) {}
