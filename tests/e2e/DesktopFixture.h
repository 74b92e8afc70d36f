#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Process.h"
#include "Screenshot.h"
#include "XSession.h"

class CompactBitmap;

// One run of the desktop program on a private X server, with private runtime, configuration
// and defaults folders, driven only from outside. Every step has a name; when a step fails,
// the screenshot at that moment and the program's log stay in the output folder
// (e2e-output/<test> beside the test program) and the failure names the step.
class DesktopFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts clarivo with the arguments; its log goes to clarivo.log in the output folder.
    void launch(const std::vector<std::string>& arguments);
    // The windows of a program launched on one picture: its document window (titled by the
    // file's name) and the inspector; 0 where one did not come, with a failure added.
    struct Windows {
        unsigned long document = 0, inspector = 0;
    };
    Windows launchOn(const std::string& picture);
    // The environment every clarivo this test starts runs with.
    Process::Environment programEnvironment() const;

    // Runs clarivo-cli; fails the step when it does not exit 0.
    void cli(const std::vector<std::string>& arguments);
    // The preview arguments of the tool for a 160 × 120 picture, and more.
    static std::vector<std::string> tool(const std::string& name, std::vector<std::string> more = {});
    // clarivo-cli preview of `in` with the arguments, read back as a picture.
    Screenshot preview(const std::vector<std::string>& arguments, const std::string& in);
    // A picture whose every 8 × 8 block differs from its neighbours, so that any part of it is
    // found in a screenshot at one place only.
    static std::shared_ptr<CompactBitmap> pattern(int width, int height, int seed);
    // Writes the picture as an uncompressed TIFF in the work folder; its path.
    std::string writePicture(const std::string& name, const CompactBitmap& picture);

    // Marks the start of a step: later failures name it.
    void step(const std::string& name);
    // The part of the screen the window covers now.
    Screenshot windowShot(unsigned long window);
    // Waits (bounded) until the screen shows the picture pixel for pixel; where it is.
    std::optional<Location> waitForPicture(const Screenshot& picture,
                                           std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // Waits (bounded) until the condition holds.
    bool waitUntil(const std::function<bool()>& condition,
                   std::chrono::milliseconds timeout = std::chrono::seconds(20));

    // Leaves the screen and the log of the failing step behind.
    void keepEvidence();

    XSession x;
    Process program;
    std::filesystem::path work;    // fixtures and files the program writes
    std::filesystem::path output;  // evidence
    std::filesystem::path runtime;  // XDG_RUNTIME_DIR, mode 0700
    std::string currentStep = "start";
    bool started = false;

private:
    std::unique_ptr<testing::ScopedTrace> trace_;
    int evidence_ = 0;
};
