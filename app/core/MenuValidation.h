#pragma once

// Whether a menu entry is enabled, by its tag: 10 and 13 act on the active document's own file
// (a document that is revertable), 11 and 12 need only an active document (12 is Save To);
// every other tag is always enabled.
bool validateMenuTag(int tag, bool hasActiveDocument, bool activeDocumentIsRevertable);
