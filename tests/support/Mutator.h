#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

// Deterministic edits of a byte string for robustness tests: the same seed gives the same
// mutants on every run and machine (std::mt19937's sequence is fixed by the standard; only its
// raw output is used, never a distribution).
class Mutator {
public:
    explicit Mutator(uint32_t seed) : random_(seed) {}

    // One to four edits: bit flips, special byte and word values, inserted and erased runs,
    // a run copied elsewhere, a cut end. Inserted and replacing bytes come from the alphabet
    // when one is given (the characters a grammar reacts to), otherwise from all 256.
    template <typename Bytes>
    Bytes mutate(Bytes bytes, const std::string& alphabet = {}) {
        const size_t edits = 1 + below(4);
        for (size_t e = 0; e < edits; ++e) edit(bytes, alphabet);
        return bytes;
    }

    size_t below(size_t n) { return n == 0 ? 0 : size_t(random_() % n); }

private:
    template <typename Bytes>
    void edit(Bytes& b, const std::string& alphabet) {
        using Byte = typename Bytes::value_type;
        auto any = [&]() {
            return alphabet.empty() ? Byte(random_() & 0xff) : Byte(alphabet[below(alphabet.size())]);
        };
        const size_t size = b.size();
        const size_t choice = below(16);
        if (size == 0 && choice < 10) {
            b.push_back(any());
            return;
        }
        const size_t pos = below(size);
        if (choice < 5) {  // one bit
            b[pos] = Byte(b[pos] ^ (1u << below(8)));
        } else if (choice < 8) {  // a byte of a kind parsers trip over
            static const uint8_t special[] = {0x00, 0xff, 0x7f, 0x80, 0x01, 0x10, 0x40};
            b[pos] = below(4) == 0 || !alphabet.empty() ? any() : Byte(special[below(sizeof special)]);
        } else if (choice < 10) {  // a large 16- or 32-bit field, either byte order
            static const uint32_t words[] = {0xffffffff, 0x7fffffff, 0x80000000, 0x0000ffff,
                                             0x00008000, 0x00010000, 0x40000000};
            const uint32_t word = words[below(sizeof words / sizeof words[0])];
            const size_t width = below(2) ? 2 : 4;
            const bool big = below(2) != 0;
            for (size_t i = 0; i < width && pos + i < size; ++i)
                b[pos + i] = Byte(word >> (8 * (big ? width - 1 - i : i)));
        } else if (choice < 12) {  // insert a run
            const size_t count = 1 + below(16);
            Bytes run;
            for (size_t i = 0; i < count; ++i) run.push_back(any());
            b.insert(b.begin() + std::ptrdiff_t(pos), run.begin(), run.end());
        } else if (choice < 14) {  // erase a run
            const size_t count = std::min(size - pos, 1 + below(16));
            b.erase(b.begin() + std::ptrdiff_t(pos), b.begin() + std::ptrdiff_t(pos + count));
        } else if (choice < 15) {  // copy a run over another place
            const size_t from = below(size), count = std::min({size - from, size - pos, 1 + below(32)});
            const Bytes run(b.begin() + std::ptrdiff_t(from), b.begin() + std::ptrdiff_t(from + count));
            std::copy(run.begin(), run.end(), b.begin() + std::ptrdiff_t(pos));
        } else {  // cut the end
            b.resize(pos);
        }
    }

    std::mt19937 random_;
};
