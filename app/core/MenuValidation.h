#pragma once

#include <string>

class CommitHistory;

// Whether a menu entry is enabled, by its tag: 10 and 13 act on the active document's own file
// (a document that is revertable), 11 and 12 need only an active document (12 is Save To);
// all four wait for the document's full picture. Every other tag is always enabled.
bool validateMenuTag(int tag, bool hasActiveDocument, bool activeDocumentIsRevertable,
                     bool activeDocumentIsComplete = true);

// The Undo and Redo entries for the active document's history (nullptr without a document):
// titled by the step they take ("Undo Sharpness", "Redo Levels"), greyed without one, and a
// greyed Undo telling why when the last commit could not be kept.
struct HistoryMenuItem {
    std::string title;
    bool enabled = false;
    std::string toolTip;
};
HistoryMenuItem validateUndoItem(const CommitHistory* history);
HistoryMenuItem validateRedoItem(const CommitHistory* history);
