#pragma once

#include <QWidget>

#include <memory>

class QLineEdit;
class QVCircularSlider;

// Puts a circular slider on screen: the ring and knob in a view host, and a real text field
// bound to the slider's field over its middle.
class CircularSliderHost : public QWidget {
public:
    explicit CircularSliderHost(std::shared_ptr<QVCircularSlider> slider, QWidget* parent = nullptr);

    QLineEdit* field() const { return field_; }

private:
    QLineEdit* field_;
};
