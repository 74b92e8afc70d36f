#pragma once

#include <memory>

#include "document/BitmapWindow.h"

class ImageFile;

// The document window proper: it may become key and main, and it owns its document, which
// therefore lives exactly as long as the window.
class ImageWindow : public BitmapWindow {
public:
    ~ImageWindow() override;

    bool canBecomeKeyWindow() const override { return true; }
    bool canBecomeMainWindow() const override { return true; }

    // The document: the window's delegate and owner.
    ImageFile* document() const { return document_.get(); }
    void setDocument(std::shared_ptr<ImageFile> document) { document_ = std::move(document); }

private:
    std::shared_ptr<ImageFile> document_;
};
