// Splines from parameter dictionaries in property-list text, evaluated and written back.
#include <vector>

#include "FuzzInput.h"
#include "numeric/QVConstantSpline.h"
#include "platform/foundation/InternalInconsistencyException.h"
#include "platform/foundation/PropertyListParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LogCapture quiet;
    auto list = parsePropertyList(textOf(data, size));
    if (!list || !list->dictionary()) return 0;
    try {
        auto spline = QVConstantSpline::splineFromParameterDictionary(*list);
        if (!spline) return 0;
        std::vector<double> vector(spline->dimension());
        for (double x : {-1.0, 0.25, 1.0, 1e9}) {
            vector[0] = x;
            spline->getVector(vector.data());
            spline->getVector(vector.data(), x);
        }
        spline->parameterDictionary();
    } catch (const InternalInconsistencyException&) {
        // Misuse is refused this way: a dictionary without a dimension, say.
    }
    return 0;
}
