/*
 * Hands out numbered frame names per root and takes the numbers back for reuse. Each root's
 * numbers move between a taken and a free list, and the roots live in one process-wide list built
 * on demand. takeFrameName and freeFrameName are the two ends of the cycle.
 */
#include "toolkit/Occupancy.h"

#include <algorithm>
#include <deque>
#include <memory>

#include "platform/foundation/Format.h"

namespace {

// One occupancy per root, never emptied (a deque: references stay valid as it grows);
// nullptr until the first name is handed out.
std::unique_ptr<std::deque<Occupancy>>& names() {
    static std::unique_ptr<std::deque<Occupancy>> list;
    return list;
}

}  // namespace

int Occupancy::takeNextFree() {
    // The front of free_ is its smallest number only after sorting, since freed numbers are
    // appended.
    sort();
    int number;
    if (free_.empty()) {
        // With nothing free, the taken numbers are exactly 0 to size - 1, so the size is the next
        // new one. After 0, 1, 2 are taken and 1 is freed, the next calls give 1, then 3.
        number = static_cast<int>(taken_.size());
    } else {
        number = free_.front();
        free_.erase(free_.begin());
    }
    taken_.push_back(number);
    return number;
}

void Occupancy::freeNumber(int number) {
    auto found = std::find(taken_.begin(), taken_.end(), number);
    // Keeps a number from entering free_ twice, which would later hand it out twice.
    if (found == taken_.end()) return;
    taken_.erase(found);
    free_.push_back(number);
}

void Occupancy::sort() {
    std::sort(taken_.begin(), taken_.end());
    std::sort(free_.begin(), free_.end());
}

Occupancy& Occupancy::named(const std::string& rootName) {
    if (!names()) names() = std::make_unique<std::deque<Occupancy>>();
    std::deque<Occupancy>& list = *names();
    const Occupancy wanted = occupancyWithRootNamed(rootName);
    auto found = std::find(list.begin(), list.end(), wanted);
    if (found != list.end()) return *found;
    list.push_back(wanted);
    return list.back();
}

std::string Occupancy::takeFrameName(const std::string& rootName) {
    return format("%s.%d", rootName.c_str(), named(rootName).takeNextFree());
}

void Occupancy::freeFrameName(const std::string& name) {
    if (!names()) return;
    // The last full stop counts, so "My.Doc.3" belongs to the root "My.Doc".
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return;
    const std::string digits = name.substr(dot + 1);
    // Only a number written as takeFrameName writes it counts: "Doc.x" is no window of "Doc".
    if (digits.empty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return;
    const std::string root = name.substr(0, dot);
    // Searches the list instead of calling named, which would create an occupancy for an unknown
    // root. At most nine digits reach stoi, so the value fits a 32-bit int.
    for (Occupancy& occupancy : *names())
        if (occupancy.rootName() == root) occupancy.freeNumber(std::stoi(digits));
}
