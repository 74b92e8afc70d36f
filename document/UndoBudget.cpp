/*
 * Keeps the undo steps of all documents within one shared limit. The limit is fixed when shared()
 * first runs, from the environment or the physical memory. makeRoom then drops steps by age across
 * the registered histories, whose sizes are added up afresh each time.
 */
#include "document/UndoBudget.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "document/CommitHistory.h"
#include "platform/foundation/Log.h"

namespace {

// sysconf answers -1 when it does not know; the resulting 0 makes the default budget 0 as well.
uint64_t physicalMemory() {
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? uint64_t(pages) * uint64_t(pageSize) : 0;
}

}  // namespace

UndoBudget& UndoBudget::shared() {
    static UndoBudget budget([] {
        const char* text = std::getenv("CLARIVO_UNDO_MIB");
        if (text) {
            if (const std::optional<uint64_t> bytes = bytesFromMebibytes(text)) return *bytes;
            log("CLARIVO_UNDO_MIB=%s is not a whole number of mebibytes; undo keeps its default", text);
        }
        return defaultBytes(physicalMemory());
    }());
    return budget;
}

// 4 GiB of memory gives 1 GiB; 16 GiB would give 4 and is cut to 2.
uint64_t UndoBudget::defaultBytes(uint64_t physicalMemory) {
    return std::min(physicalMemory / 4, 2048 * mebibyte);
}

std::optional<uint64_t> UndoBudget::bytesFromMebibytes(const char* text) {
    // Digits only: no sign, no blanks, no unit; at most a mebibyte less than 2^64 bytes.
    if (!text || !*text || !std::all_of(text, text + std::char_traits<char>::length(text),
                                        [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // strtoull reports overflow only through errno and never clears it. The division then guards
    // the multiplication below.
    errno = 0;
    const unsigned long long mib = std::strtoull(text, nullptr, 10);
    if (errno == ERANGE || mib > UINT64_MAX / mebibyte) return std::nullopt;
    return uint64_t(mib) * mebibyte;
}

uint64_t UndoBudget::held() const {
    uint64_t total = 0;
    for (const CommitHistory* history : histories_) total += history->heldBytes();
    return total;
}

// The first test also keeps bytes_ - size from wrapping below zero. With a budget of 100 and a
// size of 30, steps go until at most 70 is held. A history that holds bytes must have an oldest
// stamp, or oldest stays null.
bool UndoBudget::makeRoom(uint64_t size, HistoryStep::Memory& reusable) {
    if (size > bytes_) return false;
    for (uint64_t total = held(); total > bytes_ - size; total = held()) {
        CommitHistory* oldest = nullptr;
        for (CommitHistory* history : histories_)
            if (const std::optional<uint64_t> stamp = history->oldestStamp())
                if (!oldest || *stamp < *oldest->oldestStamp()) oldest = history;
        std::unique_ptr<HistoryStep> dropped = oldest->dropOldest();
        // Only an exact size match is kept; a later match replaces and frees the earlier one.
        if (dropped->bytes() == size) reusable = HistoryStep::memoryOf(std::move(dropped));
    }
    return true;
}

// The list holds plain pointers, so a history must be removed before it is destroyed.
void UndoBudget::remove(CommitHistory* history) { std::erase(histories_, history); }
