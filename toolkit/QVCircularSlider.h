#pragma once

#include <functional>
#include <memory>

#include "platform/view/Control.h"
#include "platform/view/View.h"

struct Raster;

// An angle control: a knob runs on a ring, and a small field in the middle shows the value
// with one decimal and takes typed values. Values are degrees; outside the arc [min, max]
// they snap to the nearer end. Tracking happens only on the ring, within a knob's diagonal.
class QVCircularSlider : public View {
public:
    using Action = std::function<void(QVCircularSlider& sender)>;

    explicit QVCircularSlider(Rect frame);
    ~QVCircularSlider() override;

    // Normalised onto the arc, shown in the field with "%.1f", redrawn at once.
    void setDoubleValue(double value);
    void setFloatValue(float value) { setDoubleValue(value); }
    void setIntValue(int value) { setDoubleValue(value); }
    double doubleValue() const { return angle_; }
    float floatValue() const { return static_cast<float>(angle_); }
    // Rounded: floor(angle + 0.5).
    int intValue() const;
    // Each stores the end and normalises the current value anew.
    void setMinValue(double value);
    void setMaxValue(double value);
    double minValue() const { return minValue_; }
    double maxValue() const { return maxValue_; }

    // Sent, when set, for every tracked mouse event and when typing ends.
    void setAction(Action action) { action_ = std::move(action); }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool flag);

    // The field in the middle (the value text), and where it sits: 44 × 16 around the centre.
    const std::shared_ptr<Control>& field() const { return field_; }
    Rect fieldFrame() const;
    double radius() const { return radius_; }
    Point center() const { return center_; }

    // The field's text while typed, and when typing ends; taken as typed, not normalised.
    void textDidChange();
    void textDidEndEditing();

    bool acceptsFirstMouse(const Event*) const override { return true; }
    void mouseDown(const Event& event) override;
    void mouseDragged(const Event& event) override;
    void mouseUp(const Event& event) override;
    void drawRect(Rect rect) override;

    // The ring and the knob, shared by all sliders; nullptr when a resource is missing.
    static const Raster* outlineImage();
    static const Raster* knobImage();

private:
    void track(Point p);
    void sendAction();

    double angle_ = 0;
    double minValue_ = 0;
    double maxValue_ = 360.0;
    double radius_;
    Point center_;
    std::shared_ptr<Control> field_;
    Action action_;
    bool enabled_ = true;
    bool tracking_ = false;
};
