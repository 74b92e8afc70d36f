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

    // Shows the alert over the active window and answers the button chosen. Escape chooses
    // the other button when there is one (the alert's cancel); otherwise the alert stays until
    // a button is chosen, so that a stray key never picks an answer that loses work.
    static Answer run(const Request& request);

    // Replaces the person; an empty answerer brings the real alert back.
    static void setAnswerer(Answerer answerer);
};
