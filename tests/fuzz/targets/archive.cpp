// The archive reader, read value by value and as splines. The first byte says how many plan
// bytes follow (up to 8); each plan byte picks the kind of the next value to read, the plan
// repeating until a read fails or the archive ends. The rest is the archive.
#include <algorithm>
#include <vector>

#include "FuzzInput.h"
#include "numeric/QVCatmullRomSpline.h"
#include "numeric/QVConstantSpline.h"
#include "platform/foundation/Unarchiver.h"

namespace {

bool readOne(Unarchiver& coder, uint8_t kind) {
    uint32_t u;
    int32_t i;
    float f;
    double d;
    std::string s;
    std::vector<int32_t> ints;
    std::vector<float> floats;
    std::vector<double> doubles;
    std::vector<std::string> strings;
    switch (kind % 9) {
    case 0: return coder.decodeUnsignedInt(&u);
    case 1: return coder.decodeInt(&i);
    case 2: return coder.decodeFloat(&f);
    case 3: return coder.decodeDouble(&d);
    case 4: return coder.decodeString(&s);
    case 5: return coder.decodeArray(&ints);
    case 6: return coder.decodeArray(&floats);
    case 7: return coder.decodeArray(&doubles);
    default: return coder.decodeArray(&strings);
    }
}

// A spline read from an archive is used as its contract allows: a vector of its dimension.
template <class Spline>
void readSpline(const Data& archive) {
    auto coder = Unarchiver::initForReadingWithData(archive);
    if (!coder) return;
    auto spline = QVConstantSpline::initWithCoder<Spline>(*coder);
    if (!spline) return;
    std::vector<double> vector(spline->dimension());
    for (double x : {-1.0, 0.5, 2.0}) {
        vector[0] = x;
        spline->getVector(vector.data());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t planLength = std::min<size_t>(data[0] % 9, size - 1);
    const uint8_t* plan = data + 1;
    const Data archive = bytesOf(plan + planLength, size - 1 - planLength);

    if (auto coder = Unarchiver::initForReadingWithData(archive)) {
        for (size_t step = 0; planLength > 0 && !coder->isAtEnd(); ++step)
            if (!readOne(*coder, plan[step % planLength])) break;
        coder->error();
    }
    readSpline<QVConstantSpline>(archive);
    readSpline<QVCatmullRomSpline>(archive);
    return 0;
}
