#pragma once

// While it lives, the pointer shows that the program is busy, over all of its windows: for
// work in the event loop's thread (opening, committing, saving) that can take more than a
// moment. The cursor is sent to the window system at once, as no events are handled meanwhile.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};
