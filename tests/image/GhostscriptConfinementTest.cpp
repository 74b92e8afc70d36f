// What a PostScript program handed to gs can and cannot make us do: the page it draws on, the
// output it writes and the names of our folders stay ours.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "ImageTestSupport.h"
#include "platform/foundation/Log.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/EPSImageRep.h"

namespace {

Data text(const std::string& s) { return Data(s.begin(), s.end()); }

std::shared_ptr<EPSImageRep> eps(const std::string& body, const std::string& box = "0 0 40 30") {
    return EPSImageRep::initWithData(
        text("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: " + box + "\n%%EndComments\n" + body));
}

// Sets TMPDIR for the life of the object.
class TemporaryFolderVariable {
public:
    explicit TemporaryFolderVariable(const std::string& value) {
        if (const char* previous = getenv("TMPDIR")) saved_ = previous, had_ = true;
        setenv("TMPDIR", value.c_str(), 1);
    }
    ~TemporaryFolderVariable() {
        if (had_) setenv("TMPDIR", saved_.c_str(), 1);
        else unsetenv("TMPDIR");
    }

private:
    std::string saved_;
    bool had_ = false;
};

TEST(GhostscriptConfinement, AProgramCannotEnlargeItsPage) {
    // Asked for a 3000-point page, gs would write 27 MB and more for a 40 x 30 picture.
    const auto rep = eps("<< /PageSize [3000 3000] >> setpagedevice\n"
                         "1 0 0 setrgbcolor 0 0 3000 3000 rectfill showpage\n");
    ASSERT_TRUE(rep);
    LogCapture capture;
    const auto bitmap = rep->render();
    ASSERT_TRUE(bitmap) << (capture.lines().empty() ? "" : capture.lines()[0]);
    EXPECT_EQ(bitmap->pixelsWide(), 40);
    EXPECT_EQ(bitmap->pixelsHigh(), 30);
    EXPECT_EQ(sampleAt(*bitmap, 20, 15, 0), 255u);
    EXPECT_EQ(sampleAt(*bitmap, 20, 15, 1), 0u);
}

TEST(GhostscriptConfinement, WhatAProgramPrintsIsKeptShort) {
    // Two megabytes on standard output, then an error: the log line tells the start of it.
    const auto rep = eps("0 1 200000 { pop (xxxxxxxxxx) print } for\nundefinedname\n");
    ASSERT_TRUE(rep);
    LogCapture capture;
    EXPECT_FALSE(rep->render());
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("gs failed: xxxxxxxxxx")) << capture.lines()[0].substr(0, 200);
    EXPECT_LT(capture.lines()[0].size(), 2000u);
}

TEST(GhostscriptConfinement, APercentSignInTheTemporaryFolderIsNoPageNumber) {
    ScratchFolder scratch;
    const std::string folder = scratch.file("a%d%s");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    TemporaryFolderVariable variable(folder);
    const auto rep = eps("0 0 1 setrgbcolor 0 0 40 30 rectfill showpage\n");
    ASSERT_TRUE(rep);
    LogCapture capture;
    const auto bitmap = rep->render();
    ASSERT_TRUE(bitmap) << (capture.lines().empty() ? "" : capture.lines()[0]);
    EXPECT_EQ(sampleAt(*bitmap, 5, 5, 2), 255u);
}

TEST(GhostscriptConfinement, APicturePastTheBufferLimitIsRefusedBeforeGsRuns) {
    const auto rep = eps("showpage\n", "0 0 999000 999000");
    ASSERT_TRUE(rep);
    LogCapture capture;
    EXPECT_FALSE(rep->render());
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("picture of 999000 x 999000 pixels is too large")) << capture.lines()[0];
}

}  // namespace
