#pragma once

#include "platform/foundation/Data.h"

#include <cstdint>
#include <string>
#include <vector>

// The type codes that precede each value in an archive.
enum class ArchiveType : uint8_t {
    UnsignedInt = 'I',
    Int = 'i',
    Float = 'f',
    Double = 'd',
    String = '*',
    Array = '[',  // followed by the element type and a count
};

// The first bytes of every archive.
inline constexpr char kArchiveSignature[] = "CVA1";

// Writes typed values one after another into a byte archive, for Unarchiver to read back in
// the same order. Each value carries its type, so a reader that expects another type, or an
// archive cut short, is detected rather than misread. Numbers are stored little-endian; counts
// and string lengths in 32 bits (more throws std::length_error).
class Archiver {
public:
    Archiver();

    void encodeUnsignedInt(uint32_t value);
    void encodeInt(int32_t value);
    void encodeFloat(float value);
    void encodeDouble(double value);
    void encodeString(const std::string& value);
    void encodeArray(const std::vector<int32_t>& values);
    void encodeArray(const std::vector<float>& values);
    void encodeArray(const std::vector<double>& values);
    void encodeArray(const std::vector<std::string>& values);

    const Data& archivedData() const { return data_; }

private:
    void appendType(ArchiveType type) { data_.push_back(static_cast<uint8_t>(type)); }
    void appendArrayHeader(ArchiveType element, size_t count);
    void appendWord(uint64_t bits, int bytes);
    void appendCount(size_t count);
    void appendText(const std::string& text);

    Data data_;
};
