#pragma once

// The two display settings every document reads at each redraw: whether the divider line and
// the "Current"/"Original" labels are shown. The preferences panel answers them while it
// exists; before that (and in clarivo-cli and the tests) both are on.
class DisplayPreferences {
public:
    virtual ~DisplayPreferences() = default;
    virtual bool showsDivider() const = 0;
    virtual bool showsLabels() const = 0;

    // The answerer in place; nullptr when none is.
    static const DisplayPreferences* current() { return current_; }
    static void setCurrent(const DisplayPreferences* preferences) { current_ = preferences; }

    static bool currentShowsDivider() { return current_ ? current_->showsDivider() : true; }
    static bool currentShowsLabels() { return current_ ? current_->showsLabels() : true; }

private:
    static inline const DisplayPreferences* current_ = nullptr;
};
