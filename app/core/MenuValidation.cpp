/*
 * Works out the state of menu entries from plain values, without touching a widget. Undo and Redo
 * share historyItem, where an empty step name means there is no step: the entry keeps the bare
 * verb and is disabled.
 */
#include "app/core/MenuValidation.h"

#include "document/CommitHistory.h"

namespace {

HistoryMenuItem historyItem(const std::string& verb, const std::string& step) {
    return {step.empty() ? verb : verb + " " + step, !step.empty(), {}};
}

}  // namespace

bool validateMenuTag(int tag, bool hasActiveDocument, bool activeDocumentIsRevertable,
                     bool activeDocumentIsComplete) {
    switch (tag) {
    case 10:
    case 13: return hasActiveDocument && activeDocumentIsRevertable && activeDocumentIsComplete;
    case 11:
    case 12: return hasActiveDocument && activeDocumentIsComplete;
    default: return true;
    }
}

HistoryMenuItem validateUndoItem(const CommitHistory* history) {
    if (!history) return historyItem("Undo", {});
    HistoryMenuItem item = historyItem("Undo", history->undoName());
    // Asked only for a disabled Undo; an enabled one keeps an empty tool tip.
    if (!item.enabled) item.toolTip = history->unavailableReason();
    return item;
}

HistoryMenuItem validateRedoItem(const CommitHistory* history) {
    return historyItem("Redo", history ? history->redoName() : std::string());
}
