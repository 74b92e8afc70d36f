/*
 * Checks a round slider whose value is an angle in degrees on an arc from min to max. Values set
 * in code are normalised onto the arc, text typed into the field is kept as it stands, and mouse
 * events that begin on the ring turn their angle into a value. The Slider helper joins the control
 * to a counter of its actions and builds events from an angle and a distance. The radius and the
 * width that reacts to a press follow from the sizes of the image resources.
 */
#include "toolkit/QVCircularSlider.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/view/Raster.h"
#include "platform/view/RecordingGraphics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Mouse.h"

using Op = RecordingGraphics::Operation;

namespace {

// A slider of 120 × 120: centre (60, 60); the ring's images give the radius.
struct Slider {
    QVCircularSlider slider{Rect(0, 0, 120, 120)};
    int actions = 0;
    Slider() {
        // The action keeps a pointer to this helper, so a Slider must stay where it was built and
        // not be copied or moved.
        slider.setAction([this](QVCircularSlider&) { ++actions; });
    }
    // The point at the angle and distance from the centre.
    Event at(Event::Type type, double degrees, double distance) const {
        // The angle starts at the positive x axis, so 90 degrees at distance r is the point (60,
        // 60 + r).
        const double a = degrees * M_PI / 180;
        return mouse(type, static_cast<float>(60 + distance * std::cos(a)),
                     static_cast<float>(60 + distance * std::sin(a)));
    }
};

}  // namespace

TEST(QVCircularSlider, ValuesAreNormalisedOntoTheArcTheNearerEndTakingTheRest) {
    struct Case { double min, max, value, want; };
    // Full turns are added or removed first: -100 becomes 260, which lies between 180 and 270, and
    // 270 becomes -90, the min of its arc. What is still off the arc goes to the nearer end, so
    // 100 goes to 90, 10 away, and not to -90.
    const Case cases[] = {
        {0, 360, 370, 10},   {0, 360, -90, 270}, {0, 360, 360, 0}, {0, 360, 720, 0},
        {0, 90, 200, 90},    // 110 from 90, 160 from 0
        {0, 90, 300, 0},     // 60 from 0
        {0, 90, 225, 90},    // a tie (135 each way) goes to max
        {0, 90, 45, 45},     {-90, 90, 270, -90}, {-90, 90, 100, 90}, {180, 270, -100, 260},
    };
    for (const Case& c : cases) {
        Slider s;
        s.slider.setMaxValue(c.max);
        s.slider.setMinValue(c.min);
        // Set after both ends, because changing an end moves the current value onto the new arc.
        s.slider.setDoubleValue(c.value);
        EXPECT_DOUBLE_EQ(s.slider.doubleValue(), c.want) << c.min << ".." << c.max << " " << c.value;
    }
}

TEST(QVCircularSlider, TheFieldShowsOneDecimalAndTypedValuesAreTakenAsTyped) {
    Slider s;
    EXPECT_EQ(s.slider.field()->stringValue(), "0.0");
    // The field is centred on the slider: 38 + 44 / 2 = 60 and 52 + 16 / 2 = 60.
    EXPECT_EQ(s.slider.fieldFrame(), Rect(38, 52, 44, 16));
    s.slider.setDoubleValue(44.5);
    EXPECT_EQ(s.slider.field()->stringValue(), "44.5");
    // The integer value is rounded, not cut off: 44.5 gives 45.
    EXPECT_EQ(s.slider.intValue(), 45);
    EXPECT_FLOAT_EQ(s.slider.floatValue(), 44.5f);
    s.slider.setIntValue(-1);
    EXPECT_EQ(s.slider.field()->stringValue(), "359.0");

    s.slider.setMaxValue(90);  // 359 snaps to 0
    EXPECT_EQ(s.slider.doubleValue(), 0);
    s.slider.field()->setStringValue("500");
    // Plays the field's notice that its text has changed during typing. The value follows at once,
    // but the action waits until the typing ends.
    NotificationCenter::defaultCenter().postNotification(NSControlTextDidChangeNotification,
                                                         s.slider.field().get());
    EXPECT_EQ(s.slider.doubleValue(), 500);  // outside the arc, kept as typed
    EXPECT_EQ(s.actions, 0);
    s.slider.field()->setStringValue("-20");
    s.slider.field()->sendAction();  // typing ends
    EXPECT_EQ(s.slider.doubleValue(), -20);
    EXPECT_EQ(s.actions, 1);
}

TEST(QVCircularSlider, TracksOnlyOnTheRingAndSendsAnActionPerEvent) {
    Slider s;
    ASSERT_NE(QVCircularSlider::outlineImage(), nullptr) << "the CircularSliderOutline resource";
    ASSERT_NE(QVCircularSlider::knobImage(), nullptr) << "the CircularSliderKnob resource";
    const Raster& outline = *QVCircularSlider::outlineImage();
    const Raster& knob = *QVCircularSlider::knobImage();
    // (width + height) / 4 is the mean half-size of the outline, and the ring runs at three
    // quarters of that: an image of 100 x 100 would give 37.5.
    EXPECT_DOUBLE_EQ(s.slider.radius(), (outline.width + outline.height) * 0.75 / 4);
    // The knob's diagonal is the reach of a press to either side of the radius.
    const double r = s.slider.radius(), k = std::hypot(knob.width, knob.height);

    s.slider.setDoubleValue(30);
    for (double distance : {0.0, r - k - 0.5, r + k + 0.5}) {  // inside and outside the ring
        // The press misses, so the drag and release must do nothing although both lie on the ring:
        // only a press on it starts tracking.
        s.slider.mouseDown(s.at(Event::LeftMouseDown, 100, distance));
        s.slider.mouseDragged(s.at(Event::LeftMouseDragged, 120, r));
        s.slider.mouseUp(s.at(Event::LeftMouseUp, 120, r));
    }
    EXPECT_EQ(s.slider.doubleValue(), 30);
    EXPECT_EQ(s.actions, 0);

    s.slider.mouseDown(s.at(Event::LeftMouseDown, 90, r - k + 0.5));
    // The tolerance allows for event points being floats, which shifts the recovered angle
    // slightly.
    EXPECT_NEAR(s.slider.doubleValue(), 90, 1e-3);
    s.slider.mouseDragged(s.at(Event::LeftMouseDragged, 200, r + 30));  // anywhere once tracking
    EXPECT_NEAR(s.slider.doubleValue(), 200, 1e-3);
    // An angle below 0 comes back as its equal on the arc, -45 + 360 = 315.
    s.slider.mouseDragged(s.at(Event::LeftMouseDragged, -45, r));
    EXPECT_NEAR(s.slider.doubleValue(), 315, 1e-3);
    s.slider.mouseUp(s.at(Event::LeftMouseUp, 10, r));  // the release changes nothing
    EXPECT_NEAR(s.slider.doubleValue(), 315, 1e-3);
    // One action for the press and one for each of the two drags; the release sends none.
    EXPECT_EQ(s.actions, 3);

    // Disabling reaches the text field too, and a press on the ring no longer moves the value.
    s.slider.setEnabled(false);
    EXPECT_FALSE(s.slider.field()->isEnabled());
    s.slider.mouseDown(s.at(Event::LeftMouseDown, 90, r));
    EXPECT_NEAR(s.slider.doubleValue(), 315, 1e-3);
}

TEST(QVCircularSlider, DrawsTheRingCentredAndTheKnobAtTheAngle) {
    Slider s;
    s.slider.setDoubleValue(90);
    RecordingGraphics g;
    s.slider.drawInContext(g, s.slider.bounds());
    const auto& ops = g.operations();
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0].kind, Op::FillRect);
    EXPECT_EQ(ops[0].rect, Rect(0, 0, 120, 120));
    ASSERT_EQ(ops[1].kind, Op::Composite);
    // Images are placed by their corner, so the centre less half the size puts the ring in the
    // middle.
    EXPECT_EQ(ops[1].point, (Point{60 - ops[1].width / 2.0f, 60 - ops[1].height / 2.0f}));
    ASSERT_EQ(ops[2].kind, Op::Composite);
    EXPECT_NEAR(ops[2].point.x, 60 - ops[2].width / 2.0, 1e-4);
    // At 90 degrees the knob's centre is straight along y from the middle, one radius away, with x
    // unchanged.
    EXPECT_NEAR(ops[2].point.y, 60 + s.slider.radius() - ops[2].height / 2.0, 1e-4);
}
