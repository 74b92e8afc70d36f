#pragma once

#include <string>
#include <vector>

// The numbers handed out under one root name for frame-saving names ("Doc.0", "Doc.1", …):
// the smallest number given back is reused first, else the next new one. Together the taken
// and free numbers are always 0 … N − 1, so no number is in use twice.
class Occupancy {
public:
    static Occupancy occupancyWithRootNamed(const std::string& rootName) { return Occupancy(rootName); }

    // The number to use next, now taken.
    int takeNextFree();
    // Gives a taken number back; other numbers change nothing.
    void freeNumber(int number);
    // Both lists ascending.
    void sort();

    const std::string& rootName() const { return rootName_; }
    const std::vector<int>& taken() const { return taken_; }
    const std::vector<int>& free() const { return free_; }
    bool operator==(const Occupancy& other) const { return rootName_ == other.rootName_; }

    // The process-wide occupancy of the root, made on first use.
    static Occupancy& named(const std::string& rootName);
    // "root.n" with the root's next free number.
    static std::string takeFrameName(const std::string& rootName);
    // Gives back the number of a name made by takeFrameName; a name without a number after
    // its last full stop, or of a root never used, changes nothing.
    static void freeFrameName(const std::string& name);

private:
    explicit Occupancy(std::string rootName) : rootName_(std::move(rootName)) {}

    std::vector<int> taken_;
    std::vector<int> free_;
    std::string rootName_;
};
