#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/ManualRunLoop.h"
#include "platform/foundation/Workspace.h"

// A test on a manual clock whose application's open-file path only records the files.
class OpenedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        RunLoop::setCurrent(&loop);
        Workspace::setOpenFileHandler([this](const std::string& path) {
            opened.push_back(path);
            return true;
        });
    }
    void TearDown() override {
        Workspace::setOpenFileHandler(nullptr);
        RunLoop::setCurrent(nullptr);
    }
    ManualRunLoop loop;
    std::vector<std::string> opened;
};
