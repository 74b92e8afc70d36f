#include "app/core/MenuValidation.h"

bool validateMenuTag(int tag, bool hasActiveDocument, bool activeDocumentIsRevertable) {
    switch (tag) {
    case 10:
    case 13: return hasActiveDocument && activeDocumentIsRevertable;
    case 11:
    case 12: return hasActiveDocument;
    default: return true;
    }
}
