#pragma once

#include "platform/foundation/Pasteboard.h"

#include <map>

// A pasteboard that lives in this process only: the clipboard of tests and headless runs.
class MemoryPasteboard : public Pasteboard {
public:
    int declareTypes(const std::vector<std::string>& types, PasteboardOwner* owner) override;
    std::vector<std::string> types() override { return types_; }
    int changeCount() const override { return changeCount_; }
    bool setData(const Data& data, const std::string& type) override;
    std::optional<Data> dataForType(const std::string& type) override;

private:
    bool isDeclared(const std::string& type) const;

    std::vector<std::string> types_;
    std::map<std::string, Data> data_;
    PasteboardOwner* owner_ = nullptr;
    int changeCount_ = 0;
    // Types whose owner was asked already, so a reader asks it at most once.
    std::vector<std::string> asked_;
};
