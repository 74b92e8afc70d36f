#pragma once

#include <functional>
#include <string>

// A modal alert with a default button and up to two more, as the old platform's alert panel.
// Tests and scripted runs put an answerer in place, which sees what would be shown and
// chooses instead of a person.
class AlertPanel {
public:
    enum class Answer { Default, Alternate, Other };

    struct Request {
        std::string title;
        std::string message;
        std::string defaultButton;
        std::string alternateButton;  // empty: no such button
        std::string otherButton;      // empty: no such button
    };
    using Answerer = std::function<Answer(const Request&)>;

    // Shows the alert over the active window and answers the button chosen. Escape or closing
    // the alert chooses the other button when there is one, else the alternate one, else the
    // default.
    static Answer run(const Request& request);

    // Replaces the person; an empty answerer brings the real alert back.
    static void setAnswerer(Answerer answerer);
};
