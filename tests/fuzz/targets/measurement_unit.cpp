// Typed lengths: read, converted to every unit (and one beyond), rounded and written.
#include "FuzzInput.h"
#include "utilities/QVMeasurementUnit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QVMeasurementUnit length = QVMeasurementUnit::initWithStringValue(textOf(data, size));
    for (int32_t unit = -1; unit <= 7; ++unit) {
        length.stringValueInUnit(unit);
        length.valueInUnit(unit, 300);
        QVMeasurementUnit converted = length;
        converted.setMeasurementUnit(unit, 150);
        converted.roundToDigits();
        converted.stringValue();
        converted.fullStringValue();
    }
    return 0;
}
