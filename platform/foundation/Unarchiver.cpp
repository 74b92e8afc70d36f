/*
 * Decodes typed values from a byte buffer behind one cursor, position_, which starts just after
 * the 4-byte signature. A decode checks the type byte first, then that enough bytes are left, and
 * only then reads. The first failure fills error_, and because expectType looks there before
 * anything else, later decodes stop at once. Results are built in locals and handed over at the
 * end, so a failed decode leaves the caller's variable as it was.
 */
#include "platform/foundation/Unarchiver.h"

#include "platform/foundation/Format.h"

#include <bit>
#include <cstring>

namespace {

// Makes a type byte readable in a message: 0x41 appears as 'A', while 0x07, which does not print,
// appears as 0x07.
std::string typeName(uint8_t code) {
    if (code >= 0x21 && code < 0x7F) return format("'%c'", code);
    return format("0x%02x", code);
}

}  // namespace

std::unique_ptr<Unarchiver> Unarchiver::initForReadingWithData(Data data) {
    // The size is tested first so that memcmp does not read past the end of short data.
    if (data.size() < 4 || std::memcmp(data.data(), kArchiveSignature, 4) != 0) return nullptr;
    // The constructor is private, which rules out make_unique.
    return std::unique_ptr<Unarchiver>(new Unarchiver(std::move(data)));
}

bool Unarchiver::fail(const char* reason) {
    // The first error is kept, since later ones would only follow from it. The answer is false in
    // either case, so a caller can return it directly.
    if (error_.empty()) error_ = format("%s at byte %zu", reason, position_);
    return false;
}

bool Unarchiver::readWord(int bytes, uint64_t* bits) {
    if (remaining() < static_cast<size_t>(bytes)) return fail("archive truncated");
    uint64_t word = 0;
    // The least significant byte comes first, whatever the machine's own order: 01 02 00 00 gives
    // 1 + 2 * 256 = 513. The cast must come before the shift, which reaches 56 for an 8-byte word.
    for (int i = 0; i < bytes; ++i) word |= static_cast<uint64_t>(data_[position_ + i]) << (8 * i);
    position_ += static_cast<size_t>(bytes);
    *bits = word;
    return true;
}

bool Unarchiver::expectType(ArchiveType type) {
    if (failed()) return false;
    if (remaining() < 1) return fail("archive truncated");
    uint8_t found = data_[position_];
    // The byte is consumed only on a match, so the position in the message is that of the
    // unexpected type.
    if (found != static_cast<uint8_t>(type)) {
        error_ = format("expected type %s, found %s at byte %zu",
                        typeName(static_cast<uint8_t>(type)).c_str(), typeName(found).c_str(), position_);
        return false;
    }
    ++position_;
    return true;
}

// An array has a type byte for itself, one for its elements and a 4-byte count. The elements
// follow without type bytes of their own.
bool Unarchiver::expectArray(ArchiveType element, size_t elementBytes, uint32_t* count) {
    if (!expectType(ArchiveType::Array) || !expectType(element)) return false;
    uint64_t bits;
    // The count is below 2^32 and elementBytes is at most 8, so their product fits in 64 bits.
    // With 20 bytes left, a count of 3 doubles needs 24 and fails.
    if (!readWord(4, &bits)) return false;
    // Each element takes at least elementBytes, so a larger count cannot be genuine.
    if (bits * elementBytes > remaining())
        return fail("archive truncated: the array is longer than the bytes left");
    *count = static_cast<uint32_t>(bits);
    return true;
}

bool Unarchiver::readText(std::string* text) {
    uint64_t length;
    if (!readWord(4, &length)) return false;
    if (length > remaining()) return fail("archive truncated");
    // The length is given explicitly, so NUL bytes inside the text are kept.
    text->assign(reinterpret_cast<const char*>(data_.data() + position_), length);
    position_ += length;
    return true;
}

bool Unarchiver::decodeUnsignedInt(uint32_t* value) {
    uint64_t bits;
    if (!expectType(ArchiveType::UnsignedInt) || !readWord(4, &bits)) return false;
    *value = static_cast<uint32_t>(bits);
    return true;
}

bool Unarchiver::decodeInt(int32_t* value) {
    uint64_t bits;
    if (!expectType(ArchiveType::Int) || !readWord(4, &bits)) return false;
    *value = static_cast<int32_t>(static_cast<uint32_t>(bits));
    return true;
}

bool Unarchiver::decodeFloat(float* value) {
    uint64_t bits;
    if (!expectType(ArchiveType::Float) || !readWord(4, &bits)) return false;
    *value = std::bit_cast<float>(static_cast<uint32_t>(bits));
    return true;
}

bool Unarchiver::decodeDouble(double* value) {
    uint64_t bits;
    if (!expectType(ArchiveType::Double) || !readWord(8, &bits)) return false;
    *value = std::bit_cast<double>(bits);
    return true;
}

bool Unarchiver::decodeString(std::string* value) {
    std::string text;
    if (!expectType(ArchiveType::String) || !readText(&text)) return false;
    *value = std::move(text);
    return true;
}

template <typename T, typename Convert>
bool Unarchiver::decodeWords(std::vector<T>* values, ArchiveType element, int bytes, Convert convert) {
    uint32_t count;
    if (!expectArray(element, static_cast<size_t>(bytes), &count)) return false;
    std::vector<T> read(count);
    for (T& value : read) {
        uint64_t bits = 0;
        readWord(bytes, &bits);  // cannot fail: the count was checked against the bytes left
        value = convert(bits);
    }
    *values = std::move(read);
    return true;
}

bool Unarchiver::decodeArray(std::vector<int32_t>* values) {
    return decodeWords(values, ArchiveType::Int, 4,
                       [](uint64_t bits) { return static_cast<int32_t>(static_cast<uint32_t>(bits)); });
}

bool Unarchiver::decodeArray(std::vector<float>* values) {
    return decodeWords(values, ArchiveType::Float, 4,
                       [](uint64_t bits) { return std::bit_cast<float>(static_cast<uint32_t>(bits)); });
}

bool Unarchiver::decodeArray(std::vector<double>* values) {
    return decodeWords(values, ArchiveType::Double, 8,
                       [](uint64_t bits) { return std::bit_cast<double>(bits); });
}

bool Unarchiver::decodeArray(std::vector<std::string>* values) {
    uint32_t count;
    // Even an empty string takes its 4-byte length, which bounds the count before the vector is
    // made. The characters are checked string by string in readText.
    if (!expectArray(ArchiveType::String, 4, &count)) return false;
    std::vector<std::string> read(count);
    for (std::string& text : read)
        if (!readText(&text)) return false;
    *values = std::move(read);
    return true;
}
