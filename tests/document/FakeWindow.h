/*
 * Stands in for the window, the scroll view and the view's host with one object, so that document
 * code runs without a screen and tests read its effects from public fields. The loader set by
 * install() builds a window and a Z7SView for a document, wires them to each other and enters the
 * window in a static list that owns it. Resizing, scrolling and a change of the view's frame all
 * end in clampOrigin(), which settles the clip origin that visibleRectOfView() reports. A test
 * that calls install() ends with uninstall(), because the loader and the list outlive it.
 */
#pragma once

#include <memory>
#include <vector>

#include "document/BitmapScroll.h"
#include "document/ImageFile.h"
#include "document/Z7SWindow.h"
#include "document/Z7SView.h"
#include "platform/view/Matrix.h"
#include "platform/view/ViewHostInterface.h"

// A window system in miniature for documents: a window with a 22-point title bar, a scroll
// view with 15-point scrollers and a 1-point border filling the window, on a screen of a
// chosen size. The clip origin is kept within the document as the real one is. Close prompts
// are kept and answered with promptAnswer (Don't Save unless a test says otherwise).
class FakeWindow : public Z7SWindow, public BitmapScroll, public ViewHostInterface {
public:
    static constexpr float titleBar = 22, scroller = 15, border = 1;
    static inline Size screen{1120, 832};
    static inline Size minimum{120, 100};
    static inline std::vector<ClosePrompt> prompts;
    static inline PromptAnswer promptAnswer = PromptAnswer::Alternate;

    // Every window made; closing one drops it (and its document).
    static std::vector<std::unique_ptr<FakeWindow>>& windows() {
        // The list is the owner. The raw window pointers given to the document and the view hold
        // only while the entry is here.
        static std::vector<std::unique_ptr<FakeWindow>> all;
        return all;
    }
    static void install() {
        ImageFile::setInterfaceLoader([](const std::shared_ptr<ImageFile>& owner) {
            auto window = std::make_unique<FakeWindow>();
            auto view = std::make_shared<Z7SView>();
            view->setHost(window.get());
            window->setImage(view.get());
            window->setOwner(owner.get());
            window->setScroll(window.get());
            window->setDocument(owner);
            owner->setWindow(window.get());
            owner->setScroll(window.get());
            owner->setView(view);
            owner->setZoomPopup(BitmapController::zoomItems());
            // The pointers handed out above outlast this move: only the unique_ptr changes place,
            // not the window it points to.
            windows().push_back(std::move(window));
            return true;
        });
    }
    static void uninstall() {
        // Static state would otherwise reach the next test. screen and minimum are not reset here
        // and keep what a test gave them.
        ImageFile::setInterfaceLoader(nullptr);
        windows().clear();
        prompts.clear();
        promptAnswer = PromptAnswer::Alternate;
    }

    // BitmapWindow
    Rect frame() const override { return frame_; }
    Size minSize() const override { return minimum; }
    Size maxSize() const override { return max_; }
    void setMaxSize(Size size) override { max_ = size; }
    void setContentSize(Size size) override {
        // The origin is the lower-left corner and stays put, so a new height moves the top edge.
        // To hold the top, set the top-left point after the resize, since setFrameTopLeftPoint()
        // subtracts the height of that moment.
        frame_.size = {size.width, size.height + titleBar};
        clampOrigin();
    }
    void setFrameTopLeftPoint(Point p) override { frame_.origin = {p.x, p.y - frame_.height()}; }
    Rect frameRectForContentRect(Rect c) const override {
        return {c.origin, Size{c.width(), c.height() + titleBar}};
    }
    Rect contentRectForFrameRect(Rect f) const override {
        return {f.origin, Size{f.width(), f.height() - titleBar}};
    }
    Size scrollFrameSizeForContentSize(Size c) const override {
        // A 600 × 400 picture takes 617 × 417 here, and 617 × 439 as a frame once the title bar is
        // added.
        return {c.width + scroller + 2 * border, c.height + scroller + 2 * border};
    }
    float scrollViewOriginY() const override { return 0; }
    Size screenSize() const override { return screen; }
    void disableFlushWindow() override { ++flushSuspensions; }
    void enableFlushWindow() override {}
    void flushWindow() override { ++flushes; }
    void setTitle(const std::string& title) override { this->title = title; }
    void setTitleWithRepresentedFilename(const std::string& path) override { title = path; }
    void setDocumentEdited(bool flag) override { edited = flag; }
    bool isDocumentEdited() const override { return edited; }
    void center() override {
        frame_.origin = {(screen.width - frame_.width()) / 2, (screen.height - frame_.height()) / 2};
    }
    void makeKeyAndOrderFront() override { ordered = true; }
    PromptAnswer runClosePrompt(const ClosePrompt& prompt) override {
        prompts.push_back(prompt);
        return promptAnswer;
    }
    void closeNow() override {
        auto& all = windows();
        for (auto it = all.begin(); it != all.end(); ++it)
            if (it->get() == this) {
                // Taken out of the list first, so the list is whole again when the window is
                // destroyed on leaving this block. After that neither the iterator nor a member
                // may be used, hence the return.
                std::unique_ptr<FakeWindow> gone = std::move(*it);
                all.erase(it);
                return;
            }
    }

    // BitmapScroll
    BitmapWindow* window() const override { return const_cast<FakeWindow*>(this); }
    void scrollToPoint(Point origin) override {
        clip_ = origin;
        clampOrigin();
    }
    void setScrollsDynamically(bool flag) override { live = flag; }

    // ViewHostInterface
    void viewNeedsDisplay(View&) override {}
    void displayView(View&) override { ++displays; }
    Rect visibleRectOfView(const View& view) const override {
        // A document smaller than the clip view is visible at its own size, not the clip view's.
        const Size v = viewport(), d = view.frame().size;
        return {clip_, Size{std::min(v.width, d.width), std::min(v.height, d.height)}};
    }
    void viewFrameDidChange(View&) override { clampOrigin(); }

    // The clip view's size: the content less scrollers and border.
    Size viewport() const {
        return {frame_.width() - scroller - 2 * border, frame_.height() - titleBar - scroller - 2 * border};
    }
    Point clipOrigin() const { return clip_; }

    std::string title;
    bool edited = false, ordered = false, live = false;
    int flushSuspensions = 0, flushes = 0, displays = 0;

private:
    void clampOrigin() {
        if (!image()) return;
        const Size d = image()->frame().size, v = viewport();
        // The outer max must come last. A 3000-wide view in a 750-wide viewport keeps x within 0
        // to 2250; a view narrower than the viewport makes the difference negative, and max turns
        // that into 0.
        clip_.x = std::max(0.0f, std::min(clip_.x, d.width - v.width));
        clip_.y = std::max(0.0f, std::min(clip_.y, d.height - v.height));
    }

    Rect frame_{0, 0, 400, 300};
    Size max_{1e6f, 1e6f};
    Point clip_;
};
