#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "document/HistoryStep.h"

class CommitHistory;

// The memory the histories of all open documents hold together. When a new step would pass
// it, the oldest steps of any document go first; a step larger than the whole budget is not
// kept at all. A budget of 0 turns undo off.
class UndoBudget {
public:
    static constexpr uint64_t mebibyte = uint64_t(1) << 20;

    explicit UndoBudget(uint64_t bytes) : bytes_(bytes) {}
    UndoBudget(const UndoBudget&) = delete;
    UndoBudget& operator=(const UndoBudget&) = delete;

    // The program's budget: CLARIVO_UNDO_MIB mebibytes when it is a whole number (0 turns undo
    // off), otherwise defaultBytes(). A value that is not a number is logged and ignored.
    static UndoBudget& shared();
    // A quarter of the physical memory, at most 2 GiB.
    static uint64_t defaultBytes(uint64_t physicalMemory);
    // The budget a CLARIVO_UNDO_MIB text gives; nothing when the text is no whole number.
    static std::optional<uint64_t> bytesFromMebibytes(const char* text);

    uint64_t bytes() const { return bytes_; }
    // What all histories hold now.
    uint64_t held() const;

    // Drops the oldest steps until a step of `size` bytes fits beside what is held; the memory
    // of a dropped step of that size goes to `reusable`. False, and nothing dropped, when it can
    // never fit.
    bool makeRoom(uint64_t size, HistoryStep::Memory& reusable);
    // Steps are numbered in the order they are made, over all documents.
    uint64_t nextStamp() { return ++stamps_; }

    void add(CommitHistory* history) { histories_.push_back(history); }
    void remove(CommitHistory* history);

private:
    const uint64_t bytes_;
    uint64_t stamps_ = 0;
    std::vector<CommitHistory*> histories_;
};
