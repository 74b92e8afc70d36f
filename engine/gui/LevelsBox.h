#pragma once

#include <QWidget>

class LevelsModule;

// The "Levels" box: the levels view (histogram and marks) over a row of five fields that show
// and take the marks in percent.
class LevelsBox : public QWidget {
public:
    explicit LevelsBox(LevelsModule& owner, QWidget* parent = nullptr);
};
