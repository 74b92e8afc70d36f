/*
 * Keeps the declared types, their data and one owner in memory, and fetches missing data lazily.
 * declareTypes starts afresh with a new change count; setData and dataForType then serve only the
 * types it listed.
 */
#include "platform/foundation/MemoryPasteboard.h"

#include <algorithm>

int MemoryPasteboard::declareTypes(const std::vector<std::string>& types, PasteboardOwner* owner) {
    PasteboardOwner* previous = owner_;
    types_.clear();
    for (const std::string& type : types)
        if (!isDeclared(type)) types_.push_back(type);
    data_.clear();
    asked_.clear();
    owner_ = owner;
    ++changeCount_;
    // Told only once the new state is complete, so a callback that looks at the pasteboard sees
    // the new types and owner.
    if (previous && previous != owner) previous->pasteboardChangedOwner(*this);
    return changeCount_;
}

bool MemoryPasteboard::isDeclared(const std::string& type) const {
    return std::find(types_.begin(), types_.end(), type) != types_.end();
}

bool MemoryPasteboard::setData(const Data& data, const std::string& type) {
    if (!isDeclared(type)) return false;
    data_[type] = data;
    return true;
}

std::optional<Data> MemoryPasteboard::dataForType(const std::string& type) {
    if (!isDeclared(type)) return std::nullopt;
    auto found = data_.find(type);
    if (found == data_.end() && owner_ && std::find(asked_.begin(), asked_.end(), type) == asked_.end()) {
        // Marked before asking, so an owner that reads the type back gets nothing, not a loop.
        asked_.push_back(type);
        int declaration = changeCount_;
        owner_->provideDataForType(*this, type);
        // The owner may have declared anew during the callback; the request then belongs to an
        // earlier declaration, so nothing is answered.
        if (changeCount_ != declaration) return std::nullopt;
        found = data_.find(type);
    }
    if (found == data_.end()) return std::nullopt;
    return found->second;
}
