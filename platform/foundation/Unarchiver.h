#pragma once

#include "platform/foundation/Archiver.h"

#include <memory>
#include <string>
#include <vector>

// Reads back, in the order written, the values of an archive made by Archiver. A value of
// another type than asked for, or an archive that ends too soon, fails the read: the answer is
// false, the output is untouched, error() says what and where, and every later read fails too.
// Nothing is read past the end of the archive, and counts are checked against the bytes left
// before anything is allocated.
class Unarchiver {
public:
    // nullptr when the data does not begin like an archive.
    static std::unique_ptr<Unarchiver> initForReadingWithData(Data data);

    bool decodeUnsignedInt(uint32_t* value);
    bool decodeInt(int32_t* value);
    bool decodeFloat(float* value);
    bool decodeDouble(double* value);
    bool decodeString(std::string* value);
    bool decodeArray(std::vector<int32_t>* values);
    bool decodeArray(std::vector<float>* values);
    bool decodeArray(std::vector<double>* values);
    bool decodeArray(std::vector<std::string>* values);

    bool isAtEnd() const { return position_ >= data_.size(); }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

private:
    explicit Unarchiver(Data data) : data_(std::move(data)), position_(4) {}

    bool fail(const char* reason);
    bool expectType(ArchiveType type);
    bool expectArray(ArchiveType element, size_t elementBytes, uint32_t* count);
    bool readWord(int bytes, uint64_t* bits);
    bool readText(std::string* text);
    size_t remaining() const { return data_.size() - position_; }

    template <typename T, typename Convert>
    bool decodeWords(std::vector<T>* values, ArchiveType element, int bytes, Convert convert);

    Data data_;
    size_t position_;
    std::string error_;
};
