/*
 * Runs the closing of a document window: an unedited one goes straight to closeNow, an edited one
 * only after runClosePrompt has returned an answer that allows it.
 */
#include "document/Z7SWindow.h"

#include "document/ImageFile.h"
#include "engine/AppReq.h"
#include "platform/foundation/Format.h"

namespace {

// Without a current AppReq the key itself serves as the text.
std::string text(const std::string& key) {
    AppReq* requests = AppReq::current();
    return requests ? requests->localizedString(key) : key;
}

}  // namespace

Z7SWindow::ClosePrompt Z7SWindow::closePrompt() const {
    const std::string path = document() ? document()->filename() : std::string();
    return {text("CLOSE1"), formatWithObject(text("CLOSE2"), path), text("CLOSE3"), text("CLOSE4"),
            cancel_ ? text("CLOSE5") : std::string()};
}

void Z7SWindow::close() {
    if (!isDocumentEdited()) return closeNow();
    switch (runClosePrompt(closePrompt())) {
    case PromptAnswer::Default: {
        AppReq* requests = AppReq::current();
        // Tested left to right, so nothing is saved without a document, and a failed save leaves
        // the window open.
        if (requests && document() && requests->autosaveImage(*document())) closeNow();
        break;
    }
    case PromptAnswer::Alternate: closeNow(); break;
    case PromptAnswer::Other: break;
    }
}
