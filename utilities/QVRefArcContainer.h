#pragma once

#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"
#include "utilities/ObjectRegistry.h"

// A container that archives its members by reference: the archive holds each member's number
// in the process's ObjectRegistry, not the member, so it can be read back only within the same
// run and only while the members live. Reading skips numbers that name no live member.
template <class T>
class QVRefArcContainer {
public:
    void addObject(std::shared_ptr<T> object) {
        if (object) objects_.push_back(std::move(object));
    }
    void addObjectsFromArray(const std::vector<std::shared_ptr<T>>& objects) {
        for (const auto& object : objects) addObject(object);
    }
    const std::vector<std::shared_ptr<T>>& allObjects() const { return objects_; }

    // One array of texts, each a member's registry number in decimal.
    void encodeWithCoder(Archiver& coder) const {
        std::vector<std::string> numbers;
        numbers.reserve(objects_.size());
        for (const auto& object : objects_)
            numbers.push_back(std::to_string(ObjectRegistry::shared().numberFor(object)));
        coder.encodeArray(numbers);
    }

    // nullptr when the archive holds no array of texts at this point.
    static std::unique_ptr<QVRefArcContainer> initWithCoder(Unarchiver& coder) {
        std::vector<std::string> numbers;
        if (!coder.decodeArray(&numbers)) return nullptr;
        auto container = std::make_unique<QVRefArcContainer>();
        for (const std::string& text : numbers) {
            uint64_t number = 0;
            const char* end = text.data() + text.size();
            auto [stop, error] = std::from_chars(text.data(), end, number);
            if (error != std::errc() || stop != end) continue;
            container->addObject(ObjectRegistry::shared().objectFor<T>(number));
        }
        return container;
    }

private:
    std::vector<std::shared_ptr<T>> objects_;
};
