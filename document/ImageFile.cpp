/*
 * Builds a document around one picture and looks after it until its window closes. Pictures from
 * files and pasteboards become a pixel store in bitmapForRepresentation, and initWithBitmapNamed
 * puts that store on screen. A large JPEG first shows a reduced preview; fullPictureArrived swaps
 * in the full store later, and fullDecoding_ is set only in between. The active tool may hold the
 * same store as the document, so opening, that swap, undo and redo also hand the store to the
 * tool. The divider methods measure against the visible part of the view.
 */
#include "document/ImageFile.h"

#include <utility>

#include "document/BitmapView.h"
#include "document/BitmapWindow.h"
#include "document/DisplayPreferences.h"
#include "document/Z7SView.h"
#include "engine/AppReq.h"
#include "engine/CompactBitmap.h"
#include "engine/Module.h"
#include "platform/foundation/Pasteboard.h"
#include "platform/foundation/Log.h"
#include "platform/image/BitmapDecoding.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/Decoders.h"
#include "platform/image/ImageMetadata.h"
#include "platform/image/EPSImageRep.h"
#include "platform/image/EPSRendering.h"
#include "platform/image/ImageRep.h"
#include "platform/image/UprightBitmap.h"

namespace {

// A local static is built at first use, so a loader can be installed even while other static
// objects are being initialized.
ImageFile::InterfaceLoader& interfaceLoader() {
    static ImageFile::InterfaceLoader loader;
    return loader;
}

// What a picture on a pasteboard may come as, in order of preference.
const std::vector<std::string>& pictureTypes() {
    static const std::vector<std::string> types = {
        Z7SView::TIFFType, "image/png", "image/jpeg", "image/gif", "image/bmp", "image/x-bmp",
        "image/x-ms-bmp", "image/x-portable-anymap", "image/x-portable-pixmap", "image/x-portable-graymap",
        "image/x-portable-bitmap"};
    return types;
}

}  // namespace

void ImageFile::setInterfaceLoader(InterfaceLoader loader) { interfaceLoader() = std::move(loader); }

// A decoding still running has no document left to deliver to.
ImageFile::~ImageFile() {
    if (fullDecoding_) fullDecoding_->cancel();
}

// The private constructor is out of reach of std::make_shared. self_ is weak, so init can hand the
// loader a share without the document keeping itself alive.
std::shared_ptr<ImageFile> ImageFile::make() {
    std::shared_ptr<ImageFile> document(new ImageFile);
    document->self_ = document;
    return document;
}

std::shared_ptr<ImageFile> ImageFile::initWithContentsOfFile(const std::string& path) {
    return fileDocument(path, ImageRep::imageRepWithContentsOfFile(path));
}

// A null representation gives a null store, which initWithBitmapNamed refuses before it touches a
// window. revertable_ is set last because initWithBitmapNamed clears it.
std::shared_ptr<ImageFile> ImageFile::fileDocument(const std::string& path, std::shared_ptr<ImageRep> rep) {
    std::shared_ptr<ImageFile> document = make();
    if (!document->initWithBitmapNamed(document->bitmapForRepresentation(std::move(rep)), path)) return nullptr;
    document->revertable_ = true;
    return document;
}

// A TIFF is read from its path. Other files are loaded whole, because their first bytes decide on
// the JPEG route and the same data is then decoded.
bool ImageFile::openContentsOfFile(const std::string& path, std::function<void(ImageFile& document)> opened) {
    std::shared_ptr<ImageRep> rep;
    if (isTIFFFile(path)) {
        rep = ImageRep::imageRepWithContentsOfFile(path);
    } else {
        auto data = std::make_shared<Data>();
        if (!readFileContents(path, data.get())) {
            logLine("Cannot read the file " + path);
            return false;
        }
        if (hasJPEGSignature(*data)) {
            std::shared_ptr<ImageFile> document = jpegDocument(path, std::move(data));
            if (document && opened) opened(*document);
            return document != nullptr;
        }
        rep = ImageRep::imageRepWithData(*data);
    }
    if (auto vector = std::dynamic_pointer_cast<EPSImageRep>(rep)) {
        // The page arrives in a later call, so the callback keeps its own path and takes opened
        // over. True here means only that rendering has started; a null page opens nothing.
        EPSRendering::start(vector, [path, opened = std::move(opened)](std::shared_ptr<BitmapImageRep> page) {
            if (!page) return;
            std::shared_ptr<ImageFile> document = fileDocument(path, std::move(page));
            if (document && opened) opened(*document);
        });
        return true;
    }
    std::shared_ptr<ImageFile> document = fileDocument(path, std::move(rep));
    if (document && opened) opened(*document);
    return document != nullptr;
}

// Takes size and metadata from the description first, since they decide the scale to decode at.
// The second, full decoding is started only for a zoom of 1/2 or less.
std::shared_ptr<ImageFile> ImageFile::jpegDocument(const std::string& path, std::shared_ptr<const Data> data) {
    std::shared_ptr<BitmapImageRep> described = describeJPEG(*data);
    if (!described) return nullptr;
    // The camera metadata is read once, here, and given to every bitmap of the file; it is what
    // decodeBitmap gives the picture.
    ImageMetadata::readInto(*described, *data);
    const std::shared_ptr<const ImageMetadata> metadata = described->metadata();
    const auto withMetadata = [metadata](std::shared_ptr<BitmapImageRep> bitmap) {
        if (bitmap) bitmap->setMetadata(metadata);
        return bitmap;
    };
    // The window is made first: the scale of the preview is the zoom it will show it at.
    std::shared_ptr<ImageFile> document = make();
    if (!document->init()) return nullptr;
    // Orientations 5 to 8 include a quarter turn, so the upright picture has its sides swapped:
    // 4000 by 3000 is measured as 3000 by 4000. Without metadata the picture counts as upright.
    const int orientation = metadata ? metadata->orientation() : 1;
    const Size points = described->size();
    const double zoom = document->autozoomFactor(orientation >= 5 ? Size{points.height, points.width} : points);
    // The reduction is the inverse of the zoom, rounded: 1/2 gives 2, 1/4 gives 4, 1/8 gives 8. At
    // zoom 1 this is already the full picture.
    std::shared_ptr<BitmapImageRep> picture = withMetadata(decodeJPEGAtScale(*data, zoom > 0.5 ? 1 : int(1 / zoom + 0.5)));
    if (!document->initWithBitmapNamed(document->bitmapForRepresentation(std::move(picture)), path)) {
        // init has already made the window, so a failure from here on has to close it as well.
        document->close();
        return nullptr;
    }
    document->revertable_ = true;
    if (zoom > 0.5) return document;
    // The job shares the file's data but holds the document weakly, so it cannot keep a closed
    // document alive. The locked owner lasts through the call, which may itself close the window
    // that owns the document.
    std::weak_ptr<ImageFile> weak = document;
    document->fullDecoding_ = BitmapDecoding::start(
        [data, withMetadata] { return uprightBitmap(withMetadata(decodeJPEG(*data))); },
        [weak](std::shared_ptr<BitmapImageRep> full) {
            if (std::shared_ptr<ImageFile> owner = weak.lock()) owner->fullPictureArrived(std::move(full));
        });
    return document;
}

// fullDecoding_ is dropped first, so isComplete is already true for whatever documentDidComplete
// sets off. A failed decoding arrives as null and closes the document.
void ImageFile::fullPictureArrived(std::shared_ptr<BitmapImageRep> picture) {
    fullDecoding_.reset();
    std::shared_ptr<CompactBitmap> full = bitmapForRepresentation(std::move(picture));
    if (!full) {
        close();
        return;
    }
    // Kept before the field changes: comparing with it shows whether the active tool works on this
    // document's picture or on another one, which must stay untouched.
    const std::shared_ptr<CompactBitmap> preview = bitmap();
    setBitmapField(full);
    view()->setBitmap(full);
    AppReq* requests = AppReq::current();
    if (Module* module = requests ? requests->activeModule() : nullptr; module && module->currentBitmap() == preview)
        module->setCurrentBitmap(full);
    if (requests) requests->documentDidComplete(*this);
    view()->display();
}

// revertable_ stays false here, as there is no file to go back to.
std::shared_ptr<ImageFile> ImageFile::initWithContentsOfPasteboard(Pasteboard& pasteboard) {
    std::shared_ptr<ImageFile> document = make();
    AppReq* requests = AppReq::current();
    const std::string name = requests ? requests->localizedString("ServicesDocument") : "ServicesDocument";
    if (!document->initWithBitmapNamed(document->bitmapForPasteboard(pasteboard), name)) return nullptr;
    return document;
}

std::shared_ptr<ImageFile> ImageFile::initWithBitmap(std::shared_ptr<CompactBitmap> bitmap,
                                                     const std::string& name) {
    std::shared_ptr<ImageFile> document = make();
    if (!document->initWithBitmapNamed(std::move(bitmap), name)) return nullptr;
    return document;
}

// The common last part of every opening. It leaves revertable_ false, so callers that read a file
// set it after this returns, not before.
bool ImageFile::initWithBitmapNamed(std::shared_ptr<CompactBitmap> bitmap, const std::string& name) {
    fname_ = orig_ = name;
    if (!bitmap) return false;
    AppReq* requests = AppReq::current();
    if (Module* module = requests ? requests->activeModule() : nullptr) module->setCurrentBitmap(bitmap);
    if (!initBitmap(bitmap)) return false;
    window()->setTitleWithRepresentedFilename(name);
    window()->center();
    auto* documentView = dynamic_cast<Z7SView*>(view());
    // Display is held while the window comes forward, so the picture is drawn by the one display
    // call below.
    if (documentView) documentView->disableDisplay();
    window()->makeKeyAndOrderFront();
    if (documentView) documentView->reenableDisplay();
    view()->display();
    revertable_ = false;
    return true;
}

std::shared_ptr<CompactBitmap> ImageFile::bitmapForFile(const std::string& path) {
    return bitmapForRepresentation(ImageRep::imageRepWithContentsOfFile(path));
}

// Only the first type the pasteboard offers is tried; when its data is missing or unreadable the
// answer is nullptr, without a second attempt.
std::shared_ptr<CompactBitmap> ImageFile::bitmapForPasteboard(Pasteboard& pasteboard) {
    std::shared_ptr<ImageRep> rep;
    if (const std::optional<std::string> type = pasteboard.availableTypeFromArray(pictureTypes()))
        if (const std::optional<Data> data = pasteboard.dataForType(*type))
            rep = BitmapImageRep::initWithData(*data);
    return bitmapForRepresentation(rep);
}

// A vector picture is rendered on the spot, so the caller waits; openContentsOfFile avoids that by
// passing a finished page. The compression is noted before the bitmap is given away, and a null
// representation leaves the noted values as they were.
std::shared_ptr<CompactBitmap> ImageFile::bitmapForRepresentation(std::shared_ptr<ImageRep> rep) {
    if (auto vector = std::dynamic_pointer_cast<EPSImageRep>(rep)) rep = vector->render();
    auto bitmap = std::dynamic_pointer_cast<BitmapImageRep>(rep);
    if (!bitmap) return nullptr;
    bitmap->getCompression(&orgCompression_, &orgFactor_);
    rep.reset();  // the store may take the decoded pixels over instead of copying them
    return CompactBitmap::initTakingBitmap(uprightBitmap(std::move(bitmap)));
}

bool ImageFile::init() {
    if (!BitmapController::init()) return false;
    // The interface is made once, by the first init.
    const InterfaceLoader& loader = interfaceLoader();
    // The loader receives a share through self_, so the document must come from make(). A second
    // init finds the window and skips the loader.
    if (!window() && (!loader || !loader(self_.lock()))) return false;
    if (!view() || !window()) return false;
    view()->setOwner(this);
    revertable_ = false;
    // The switch starts on when either preference is on; after that only toggleDivider changes it.
    showsDividerSwitch_ = DisplayPreferences::currentShowsDivider() || DisplayPreferences::currentShowsLabels();
    return true;
}

// The base class must take the store first, because autozoomFactor reads the size from bitmap().
bool ImageFile::initBitmap(std::shared_ptr<CompactBitmap> bitmap) {
    if (!BitmapController::initBitmap(std::move(bitmap))) return false;
    zoomToFactor(autozoomFactor(), true);
    view()->display();
    return true;
}

// origFilename keeps the name the document was opened with.
void ImageFile::setFilename(const std::string& name) {
    fname_ = name;
    window()->setTitleWithRepresentedFilename(fname_);
    window()->setDocumentEdited(true);
}

// The saved mark set here is what takeStep compares with to decide whether the window counts as
// edited.
void ImageFile::makeRevertable() {
    revertable_ = true;
    history_.markSaved();
    window()->setDocumentEdited(false);
}

void ImageFile::getCompression(int* compression, float* factor) const {
    *compression = orgCompression_;
    *factor = orgFactor_;
}

double ImageFile::autozoomFactor() { return autozoomFactor(bitmap()->frame().size); }

// Measures the whole window frame, not just the picture, against the screen. Needs a window but no
// store, so jpegDocument can ask before decoding.
double ImageFile::autozoomFactor(Size frame) {
    const Size doc{static_cast<float>(static_cast<int>(frame.width)),
                   static_cast<float>(static_cast<int>(frame.height))};
    const Size f = window()->getFrameSize(doc);
    const Size screen = window()->screenSize();
    double r = std::max(f.width / double(screen.width), f.height / double(screen.height));
    double z = 1;
    // Halves until the frame fits, but stops at 1/8. A frame 3 times the screen goes to 1.5, then
    // 0.75, giving 1/4; one 20 times the screen stops at 1/8 and still does not fit.
    while (r > 1) {
        r /= 2;
        z /= 2;
        if (z <= 0.125) break;
    }
    return z;
}

// Given the store it already has, it only redraws, which serves a caller that changed the pixels
// in place.
void ImageFile::replaceBitmap(std::shared_ptr<CompactBitmap> bitmap) {
    if (bitmap != this->bitmap()) {
        setBitmapField(bitmap);
        view()->setBitmap(std::move(bitmap));
    }
    view()->display();
}

// The window goes last: it owns the document, so no member is used after that call.
void ImageFile::close() {
    if (fullDecoding_) fullDecoding_->cancel();
    history_.clear();
    window()->setDocumentEdited(false);
    window()->close();
}

bool ImageFile::undo() { return takeStep(&CommitHistory::undo); }

bool ImageFile::redo() { return takeStep(&CommitHistory::redo); }

// Undo and redo differ only in the history method passed in. When there is no store or no step to
// take, the edited mark and the tool are left alone.
bool ImageFile::takeStep(bool (CommitHistory::*step)(CompactBitmap&)) {
    if (!bitmap() || !(history_.*step)(*bitmap())) return false;
    window()->setDocumentEdited(!history_.isAtSavedState());
    // The store is the same object with other pixels: the tool drops its preview and what it
    // derived from the picture, and keeps its settings.
    AppReq* requests = AppReq::current();
    if (Module* module = requests ? requests->activeModule() : nullptr; module && module->currentBitmap() == bitmap()) {
        module->setCurrentBitmap(bitmap());
        module->currentBitmapChanged(this);
    }
    view()->display();
    return true;
}

Size ImageFile::visibleSize() const {
    return view() ? view()->visibleRect().size : Size{};
}

void ImageFile::redraw() {
    if (AppReq* requests = AppReq::current()) requests->drawMainWindow();
}

// The coefficients are read after normalizing, so a, b and d asked for one after another describe
// the line in the same form.
double ImageFile::dividerA() {
    divider_.normalize();
    return divider_.a();
}

double ImageFile::dividerB() {
    divider_.normalize();
    return divider_.b();
}

// cornerD works in view units; the backing scale turns them into pixels, so 100 units at a scale
// of 2 give 200.
double ImageFile::dividerD() {
    divider_.normalize();
    const Size v = visibleSize();
    const double scale = view() ? view()->backingScaleFactor() : 1;
    return scale * divider_.cornerD(v.width, v.height);
}

bool ImageFile::isRotationMode(Point p) {
    const Size v = visibleSize();
    return divider_.isRotationMode(p, v.width, v.height);
}

Point ImageFile::rotationAnchor() {
    const Size v = visibleSize();
    return divider_.rotationAnchor(v.width, v.height);
}

void ImageFile::moveDividerTo(Point p) {
    const Size v = visibleSize();
    divider_.moveTo(p, v.width, v.height);
    redraw();
}

// Redraws only when rotateTo reports a change, while moveDividerTo redraws each time.
void ImageFile::rotateDividerTo(Point p, Point anchor) {
    const Size v = visibleSize();
    if (divider_.rotateTo(p, anchor, v.width, v.height)) redraw();
}

// With both preferences off the switch alone decides, so toggling still shows something: divider
// and labels together. With only the divider preference on, a switch that is on shows the divider
// and no labels.
bool ImageFile::showsDivider() {
    const bool pDiv = DisplayPreferences::currentShowsDivider();
    const bool pLab = DisplayPreferences::currentShowsLabels();
    if (!(pDiv || pLab)) return showsDividerSwitch_;
    return showsDividerSwitch_ && pDiv;
}

// The counterpart of showsDivider; the case of both preferences off must stay the same in the two.
bool ImageFile::showsLabels() {
    const bool pDiv = DisplayPreferences::currentShowsDivider();
    const bool pLab = DisplayPreferences::currentShowsLabels();
    if (!(pDiv || pLab)) return showsDividerSwitch_;
    return showsDividerSwitch_ && pLab;
}
