/*
 * Reads the allocation count around three diagonal scroll steps with their redraws, for two tools
 * in turn, and expects no change.
 */
#include <gtest/gtest.h>

#include "DocumentFixture.h"
#include "engine/AllocationCount.h"
#include "engine/ModuleRegistry.h"

using Scrolling = DocumentTest;

// Once the preview stores exist, a scroll step and the redraw it causes allocate nothing.
TEST_F(Scrolling, OneStepAllocatesNothingOnceThePreviewStoresExist) {
    for (const char* name : {"Brightness", "Sharpness"}) {
        std::unique_ptr<Module> tool = ModuleRegistry::makeModule(name);
        context.setModule(tool.get());
        tool->inspectorDidChangeTo(nullptr, nullptr);
        std::shared_ptr<ImageFile> document = open(2000, 1500);
        document->zoomToFactor(1, false);
        BitmapView& view = *document->view();
        // Drawn before the count is read, so that the allocations of a first draw are not charged
        // to the steps.
        view.drawRect(view.visibleRect());
        const long before = allocationCount();
        for (int step = 0; step < 3; ++step) {
            const Rect v = view.visibleRect();
            document->scrollToCenterAt(v.midX() + 16, v.midY() - 16);
            view.drawRect(view.visibleRect());
        }
        EXPECT_EQ(allocationCount(), before) << name;
        // The fixture's module is put back before the tool is destroyed at the end of this pass.
        tool->moduleWillDeactivate();
        context.setModule(&module);
    }
}
