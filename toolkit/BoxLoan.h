#pragma once

#include <utility>

// The bookkeeping of a host view that shows one box at a time: the box is borrowed from the
// view it was in (its mother) and handed back there when another box replaces it, so it can be
// shown in the host and later again in its own window. View is the view system's handle of a
// view; a handle whose view is gone answers null.
template <class View>
class BoxLoan {
public:
    // The view system's part.
    class Views {
    public:
        virtual ~Views() = default;
        virtual View superview(const View& view) const = 0;
        // Makes the view a subview of the other; a null one takes it off screen.
        virtual void moveInto(const View& view, const View& superview) = 0;
    };

    BoxLoan(View host, Views& views) : host_(std::move(host)), views_(views) {}

    // Takes the box into the host in place of the current one, which goes back to its mother.
    // The box keeps the mother it had when it is in the host already. Nothing for no box or
    // for the current one again; false then.
    bool lend(const View& box) {
        if (!box || box == current_) return false;
        giveBack();
        const View from = views_.superview(box);
        if (!(from == host_)) mother_ = from;
        views_.moveInto(box, host_);
        current_ = box;
        return true;
    }
    // Puts the current box back into its mother when the host still has it; it stays current.
    void giveBack() {
        if (current_ && views_.superview(current_) == host_) views_.moveInto(current_, mother_);
    }

    const View& current() const { return current_; }
    const View& mother() const { return mother_; }

private:
    View host_;
    Views& views_;
    View current_{};
    View mother_{};
};
