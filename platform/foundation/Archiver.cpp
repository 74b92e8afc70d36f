/*
 * Builds an archive by appending to data_, behind the signature. A scalar is a type code and its
 * bytes, so encodeInt(5) adds 'i', 5, 0, 0, 0. An array has one header and then bare elements.
 */
#include "platform/foundation/Archiver.h"

#include <bit>
#include <stdexcept>

// The 4 leaves out the literal's terminating null.
Archiver::Archiver() : data_(kArchiveSignature, kArchiveSignature + 4) {}

// Shifting makes the byte order independent of the machine: 0x01020304 in 4 bytes becomes 04 03 02
// 01.
void Archiver::appendWord(uint64_t bits, int bytes) {
    for (int i = 0; i < bytes; ++i) data_.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

// By the time this throws, the caller's type code is already in data_, so the archive is left
// incomplete.
void Archiver::appendCount(size_t count) {
    if (count > UINT32_MAX) throw std::length_error("archive value too long");
    appendWord(count, 4);
}

// The element type is written once: three ints take 1 + 1 + 4 + 12 = 18 bytes.
void Archiver::appendArrayHeader(ArchiveType element, size_t count) {
    appendType(ArchiveType::Array);
    appendType(element);
    appendCount(count);
}

// The length counts bytes and no terminator follows, so embedded nulls are kept.
void Archiver::appendText(const std::string& text) {
    appendCount(text.size());
    data_.insert(data_.end(), text.begin(), text.end());
}

void Archiver::encodeUnsignedInt(uint32_t value) {
    appendType(ArchiveType::UnsignedInt);
    appendWord(value, 4);
}

void Archiver::encodeInt(int32_t value) {
    appendType(ArchiveType::Int);
    appendWord(static_cast<uint32_t>(value), 4);
}

void Archiver::encodeFloat(float value) {
    appendType(ArchiveType::Float);
    // Stores the bit pattern rather than a converted number, so −0.0 keeps its sign.
    appendWord(std::bit_cast<uint32_t>(value), 4);
}

void Archiver::encodeDouble(double value) {
    appendType(ArchiveType::Double);
    appendWord(std::bit_cast<uint64_t>(value), 8);
}

void Archiver::encodeString(const std::string& value) {
    appendType(ArchiveType::String);
    appendText(value);
}

void Archiver::encodeArray(const std::vector<int32_t>& values) {
    appendArrayHeader(ArchiveType::Int, values.size());
    for (int32_t value : values) appendWord(static_cast<uint32_t>(value), 4);
}

void Archiver::encodeArray(const std::vector<float>& values) {
    appendArrayHeader(ArchiveType::Float, values.size());
    for (float value : values) appendWord(std::bit_cast<uint32_t>(value), 4);
}

void Archiver::encodeArray(const std::vector<double>& values) {
    appendArrayHeader(ArchiveType::Double, values.size());
    for (double value : values) appendWord(std::bit_cast<uint64_t>(value), 8);
}

void Archiver::encodeArray(const std::vector<std::string>& values) {
    appendArrayHeader(ArchiveType::String, values.size());
    // Strings differ in size, so each element carries its own length.
    for (const std::string& value : values) appendText(value);
}
