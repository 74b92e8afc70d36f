/*
 * Checks the colour helpers and the way a colour well starts a drag: lighter and darker shades,
 * swatch images, and the wait that tells a drag from a click. They meet in the last test, where a
 * well's press and movement end in a drag that carries its colour and a swatch. The drag goes to
 * one current QVColorDrag for the whole process. RecordingDrag installs itself there while it
 * lives, so what happens depends on whether one exists at that moment.
 */
#include "toolkit/QVColorHelpers.h"
#include "toolkit/QVColorDrag.h"
#include "toolkit/QVColorWell.h"
#include "toolkit/QVDragWait.h"

#include "platform/image/ColorSpaceNames.h"

#include <gtest/gtest.h>

#include "Mouse.h"

namespace {

// Records the drags it is asked to run.
class RecordingDrag : public QVColorDrag {
public:
    RecordingDrag() { setCurrent(this); }
    // Takes itself out again, so a drag started after this object is gone does not reach it.
    ~RecordingDrag() override { setCurrent(nullptr); }

    struct Drag { Point at; int width; std::string key; bool slideBack; };
    std::vector<Drag> drags;

protected:
    void dragImage(const Raster& image, Point at, View&, const Color& color, bool slideBack) override {
        // Stores values and not the references, which need not outlive the call.
        drags.push_back({at, image.width, color.keyString(), slideBack});
    }
};

}  // namespace

TEST(QVColorHelpers, LighterAndDarkerClampEachComponentAndKeepAlpha) {
    // 1 + 0.3 is cut to 1, so white stays white; black stays black in the same way at 0.
    const Color white = lighterColor(Color::whiteColor(), 0.3);
    EXPECT_EQ(white, Color::colorWithCalibratedRed(1, 1, 1, 1));
    EXPECT_EQ(darkerColor(Color::blackColor(), 0.4), Color::colorWithCalibratedRed(0, 0, 0, 1));
    // Red gives 0.9 + 0.3 = 1.2, cut to 1, while green and blue simply gain 0.3. The alpha is not
    // lightened, and the result is calibrated although the input is a device colour.
    const Color c = lighterColor(Color::colorWithDeviceRed(0.9f, 0.5f, 0.0f, 0.25f), 0.3);
    EXPECT_EQ(c.colorSpaceName(), NSCalibratedRGBColorSpace);
    EXPECT_FLOAT_EQ(c.redComponent(), 1);
    EXPECT_FLOAT_EQ(c.greenComponent(), 0.8f);
    EXPECT_FLOAT_EQ(c.blueComponent(), 0.3f);
    EXPECT_FLOAT_EQ(c.alphaComponent(), 0.25f);
    // Half black without inks is a grey of 0.5, and taking off 0.4 leaves 0.1.
    const Color d = darkerColor(Color::colorWithDeviceCyan(0, 0, 0, 0.5f, 1), 0.4);
    EXPECT_NEAR(d.redComponent(), 0.1, 1e-6);
}

TEST(QVColorHelpers, SwatchIsBlackFramedAndSharedByKeyString) {
    EXPECT_EQ(colorSwatchSize(), (Size{12, 12}));
    const auto swatch = colorSwatchImage(Color::colorWithCalibratedRed(1, 0.5f, 0, 1));
    ASSERT_EQ(swatch->width, 12);
    ASSERT_EQ(swatch->height, 12);
    // One point on each edge and a corner: the frame is one pixel wide.
    for (auto [x, y] : {std::pair{0, 0}, {11, 5}, {6, 11}, {0, 11}})
        EXPECT_EQ(std::vector<uint8_t>(swatch->pixelAt(x, y), swatch->pixelAt(x, y) + 4),
                  (std::vector<uint8_t>{0, 0, 0, 255}));
    // The inside runs from 1 to 10 on both axes. Green 0.5 is stored as 128, that is 127.5 rounded
    // up.
    for (auto [x, y] : {std::pair{1, 1}, {10, 10}, {5, 6}})
        EXPECT_EQ(std::vector<uint8_t>(swatch->pixelAt(x, y), swatch->pixelAt(x, y) + 4),
                  (std::vector<uint8_t>{255, 128, 0, 255}));

    // A device colour with the same key as a calibrated one shares its swatch.
    const auto a = sharedColorSwatchImage(Color::colorWithCalibratedRed(0, 0, 1, 1));
    const auto b = sharedColorSwatchImage(Color::colorWithDeviceRed(0, 0, 1, 1));
    const auto c = sharedColorSwatchImage(Color::colorWithCalibratedRed(0, 0, 1, 0.5f));
    // This compares identity, not pixels: both colours get the very same image. The alpha is part
    // of the key, so the half-transparent blue gets another.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(a, colorSwatchImage(Color::colorWithCalibratedRed(0, 0, 1, 1)));  // always new
}

TEST(QVDragWait, ThreeUnitsOfTheSameButtonMakeADragAReleaseFirstAClick) {
    // No value means the wait goes on or the event does not concern it, true means a drag and
    // false a click.
    struct Step { Event event; std::optional<bool> want; };
    struct Case { const char* name; Event press; std::vector<Step> steps; };
    const Case cases[] = {
        {"2 units then release", mouse(Event::LeftMouseDown, 10, 10),
         {{mouse(Event::LeftMouseDragged, 12, 8), std::nullopt},
          {mouse(Event::LeftMouseUp, 12, 12), false}}},
        {"3 units across", mouse(Event::LeftMouseDown, 10, 10),
         {{mouse(Event::LeftMouseDragged, 13, 10), true}}},
        {"3 units down", mouse(Event::LeftMouseDown, 10, 10),
         {{mouse(Event::LeftMouseDragged, 11, 7), true}}},
        {"right press ignores left drags", mouse(Event::RightMouseDown, 0, 0),
         {{mouse(Event::LeftMouseDragged, 30, 30), std::nullopt},
          {mouse(Event::LeftMouseUp, 30, 30), std::nullopt},
          {mouse(Event::RightMouseDragged, -3, 0), true}}},
    };
    for (const Case& c : cases) {
        QVDragWait wait;
        wait.press(c.press);
        for (const Step& step : c.steps) EXPECT_EQ(wait.next(step.event), step.want) << c.name;
        EXPECT_FALSE(wait.isWaiting()) << c.name;
        // Once decided, the wait is over, and even a long movement gives no second answer until
        // the next press.
        EXPECT_EQ(wait.next(mouse(Event::LeftMouseDragged, 99, 99)), std::nullopt) << c.name;
    }
}

TEST(QVColorWell, DraggingThreeUnitsStartsAColourDragCentredOnThePress) {
    QVColorWell well(Rect(100, 50, 40, 30));
    well.mouseDown(mouse(Event::LeftMouseDown, 120, 60));
    well.mouseDragged(mouse(Event::LeftMouseDragged, 121, 61));
    well.mouseUp(mouse(Event::LeftMouseUp, 121, 61));
    // With no current drag object the call does nothing and says so by returning false.
    EXPECT_FALSE(QVColorDrag::dragColor(Color::whiteColor(), Event(), well, false)) << "none installed";

    RecordingDrag drag;
    well.mouseDown(mouse(Event::LeftMouseDown, 120, 60));
    // Five units would be enough for a drag, so the missing colour alone is what stops it.
    well.mouseDragged(mouse(Event::LeftMouseDragged, 125, 60));
    EXPECT_TRUE(drag.drags.empty()) << "an empty well drags nothing";

    well.setColor(Color::colorWithCalibratedRed(1, 0, 0, 1));
    well.mouseDown(mouse(Event::LeftMouseDown, 120, 60));
    well.mouseDragged(mouse(Event::LeftMouseDragged, 121, 61));
    well.mouseUp(mouse(Event::LeftMouseUp, 121, 61));
    EXPECT_TRUE(drag.drags.empty()) << "a click";
    well.mouseDown(mouse(Event::LeftMouseDown, 120, 60));
    well.mouseDragged(mouse(Event::LeftMouseDragged, 120, 63));
    well.mouseDragged(mouse(Event::LeftMouseDragged, 120, 70));  // one drag only
    ASSERT_EQ(drag.drags.size(), 1u);
    // In the well's coordinates the press is at (120 - 100, 60 - 50) = (20, 10), and half of the
    // 12-unit swatch is 6, which gives (14, 4).
    EXPECT_EQ(drag.drags[0].at, (Point{14, 4}));  // (120, 60) less half the swatch, in the well
    EXPECT_EQ(drag.drags[0].width, 12);
    EXPECT_EQ(drag.drags[0].key, "RGB 1.000 0.000 0.000");
    EXPECT_FALSE(drag.drags[0].slideBack);
    // A direct call passes its own slideBack through, whereas the well asked for none.
    EXPECT_TRUE(QVColorDrag::dragColor(Color::whiteColor(), mouse(Event::LeftMouseDown, 120, 60), well, true));
    ASSERT_EQ(drag.drags.size(), 2u);
    EXPECT_TRUE(drag.drags[1].slideBack);
}
