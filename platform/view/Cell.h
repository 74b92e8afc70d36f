#pragma once

#include <optional>
#include <string>

#include "platform/view/ObserverList.h"

// The value behind a text field, slider, switch or button. The value is a text or a number:
// a number set as such reads back exactly; a text reads as a number by the platform's rules
// ("12abc" is 12, "abc" is 0), and a number reads as its shortest exact text.
class Cell {
public:
    enum { OffState = 0, OnState = 1, MixedState = -1 };

    Cell() = default;
    explicit Cell(std::string stringValue) : string_(std::move(stringValue)) {}
    virtual ~Cell() = default;
    Cell(const Cell&) = delete;
    Cell& operator=(const Cell&) = delete;

    const std::string& stringValue() const { return string_; }
    double doubleValue() const;
    float floatValue() const;
    // A number is truncated toward zero and limited to the range of int.
    int intValue() const;
    void setStringValue(const std::string& value);
    void setDoubleValue(double value);
    void setFloatValue(float value) { setDoubleValue(value); }
    void setIntValue(int value);

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    int state() const { return state_; }
    void setState(int state);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool flag);

    // Called after every change of value, title, state or enabled, however it was made.
    void addObserver(const void* key, std::function<void()> callback) {
        observers_.add(key, std::move(callback));
    }
    void removeObserver(const void* key) { observers_.remove(key); }

private:
    std::string string_;
    std::optional<double> number_;
    std::string title_;
    int tag_ = 0;
    int state_ = OffState;
    bool enabled_ = true;
    ObserverList observers_;
};
