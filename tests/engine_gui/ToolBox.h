#pragma once

// A tool's box of controls as the inspector builds it, and a user's typing into its fields.
#include "engine/Module.h"
#include "engine/gui/ToolBoxes.h"
#include "platform/gui/InterfaceRegistry.h"

#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

inline std::unique_ptr<QWidget> buildBox(Module& tool) {
    registerToolBoxes();
    return std::unique_ptr<QWidget>(InterfaceRegistry::build<Module>(tool.nibName(), tool));
}

// Replaces the field's text key by key.
inline void retype(QLineEdit* field, const QString& text) {
    field->selectAll();
    QTest::keyClicks(field, text);
}
