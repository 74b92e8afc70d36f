#pragma once

#include <string>

#include "document/ImageWindow.h"

// The document window: an image window that asks before an edited document closes. Which
// prompt, with which buttons, what each answer does and whether the window closes are decided
// here; the window system shows the alert and closes the window.
class Z7SWindow : public ImageWindow {
public:
    // The close prompt's texts; an empty button is not shown.
    struct ClosePrompt {
        std::string title, message, defaultButton, alternateButton, otherButton;
    };
    // The button chosen: the default (Save), the alternate (Don't Save), the other (Cancel).
    enum class PromptAnswer { Default, Alternate, Other };

    // Whether the close prompt offers Cancel, for every document window; off while the
    // application quits.
    static void setCanCancel(bool flag) { cancel_ = flag; }
    static bool canCancel() { return cancel_; }

    // The prompt for this window's document: "CLOSE1" to "CLOSE5" of "Main", the document's
    // file name (its full path) in the message, Cancel only while cancelling is allowed.
    ClosePrompt closePrompt() const;
    // Closes at once when not edited. Otherwise asks: Save saves this window's document as the
    // application's Save does and closes once it is saved (a save that did not happen, a full
    // disk or a Save As given up, keeps the work open); Don't Save closes; Cancel stays.
    void close() override;

protected:
    // Shows the prompt and answers the button chosen.
    virtual PromptAnswer runClosePrompt(const ClosePrompt& prompt) = 0;
    // Closes the window, asking nothing.
    virtual void closeNow() = 0;

private:
    static inline bool cancel_ = true;
};
