// Vector pictures rendered while a run loop goes on, and the gs runs behind them: the page or
// the reason it failed, the time limit on the loop's clock, and no gs left behind.
#include <signal.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "ImageTestSupport.h"
#include "foundation/TemporaryFolder.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ManualRunLoop.h"
#include "platform/image/BitmapImageRep.h"
#include "platform/image/EPSImageRep.h"
#include "platform/image/EPSRendering.h"
#include "platform/image/GhostscriptJob.h"

namespace {

Data text(const std::string& s) { return Data(s.begin(), s.end()); }

// The header gives each program a 20 x 10 point box, the same measures the GhostscriptJob tests
// pass to start.
Data program(const std::string& body) {
    return text("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 20 10\n%%EndComments\n" + body);
}

const char* const neverEnds = "{ } loop\n";

// Signal 0 delivers nothing and just asks whether the group can be signalled; ESRCH says that no
// process of it is left. Another error, such as a missing permission, counts as still there.
bool processGroupIsGone(pid_t group) { return kill(-group, 0) != 0 && errno == ESRCH; }

size_t entries(const std::string& folder) {
    return size_t(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
}

// Gives each test its own loop with a clock moved by hand, installed as the current one before the
// body runs and taken out before the loop is destroyed.
class EPSRenderingTest : public ::testing::Test {
protected:
    void SetUp() override { RunLoop::setCurrent(&loop_); }
    void TearDown() override { RunLoop::setCurrent(nullptr); }

    // Runs the loop's descriptors, the clock standing still, until the renderings have ended.
    void finish() {
        // The bound of 120 rounds makes a rendering that does not end fail the caller's checks
        // instead of hanging the test run.
        for (int i = 0; i < 120 && EPSRendering::runningCount() > 0; ++i) loop_.runReadable(1.0);
        loop_.advanceBy(0);
    }

    ManualRunLoop loop_;
};

TEST_F(EPSRenderingTest, ThePageArrivesThroughTheLoopWhileTheCallerGoesOn) {
    const auto picture = EPSImageRep::initWithData(
        program("1 0 0 setrgbcolor 0 0 10 10 rectfill 0 0 1 setrgbcolor 10 0 10 10 rectfill showpage\n"));
    ASSERT_TRUE(picture);
    std::shared_ptr<BitmapImageRep> page;
    int calls = 0;
    EPSRendering::start(picture, [&](std::shared_ptr<BitmapImageRep> rendered) {
        ++calls;
        page = std::move(rendered);
    });
    // The callback must not run inside start: the caller gets control back first and the page
    // comes once the loop turns.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(EPSRendering::runningCount(), 1u);
    finish();
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(EPSRendering::runningCount(), 0u);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->pixelsWide(), 20);
    EXPECT_EQ(page->size(), (Size{20, 10}));
    EXPECT_EQ(sampleAt(*page, 2, 5, 0), 255u);
    EXPECT_EQ(sampleAt(*page, 17, 5, 2), 255u);
    // The page is marked for LZW, number 5 in TIFF's numbering, with factor 0, so a later TIFF of
    // it is compressed without loss.
    int compression = 0;
    float factor = 1;
    page->getCompression(&compression, &factor);
    EXPECT_EQ(compression, 5);
    EXPECT_EQ(factor, 0);
}

TEST_F(EPSRenderingTest, ThePicturesTimeLimitRunsOnTheLoopsClock) {
    auto picture = EPSImageRep::initWithData(program(neverEnds));
    ASSERT_TRUE(picture);
    picture->setTimeLimit(5);
    LogCapture capture;
    int calls = 0;
    std::shared_ptr<BitmapImageRep> page;
    EPSRendering::start(picture, [&](std::shared_ptr<BitmapImageRep> rendered) {
        ++calls;
        page = std::move(rendered);
    });
    // Waiting on descriptors leaves the clock alone. It then stands at 4.9, short of the limit of
    // 5, and at 5.1 after the next step, which must end the rendering.
    loop_.runReadable(0.2);
    loop_.advanceBy(4.9);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(EPSRendering::runningCount(), 1u);
    loop_.advanceBy(0.2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(page);
    EXPECT_EQ(EPSRendering::runningCount(), 0u);
    // The descriptor watch has to go with the rendering, or the loop would keep watching for a gs
    // that has ended.
    EXPECT_EQ(loop_.watchCount(), 0u);
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"EPS picture not rendered: gs was stopped after 5 seconds"});
}

TEST_F(EPSRenderingTest, AFailureLogsGhostscriptsReasonOnce) {
    // Each body is paired with its whole log line. In the second, the text before the newline is
    // dropped, and "more" has no newline after it, so gs's own message joins it as moreError. In
    // the third, the escape and bell bytes turn into spaces. The last quits without showpage: no
    // error, but no page either.
    const struct {
        const char* body;
        const char* line;
    } cases[] = {
        {"undefinedname\n", "EPS picture not rendered: gs failed: Error: /undefined in undefinedname"},
        // What the program printed before the error is not the reason; control bytes never
        // reach the log.
        {"(\\033[31mred\\nmore) print flush 1 0 div\n",
         "EPS picture not rendered: gs failed: moreError: /undefinedresult in --div--"},
        {"(\\033]0;title\\007) print flush nosuchname\n",
         "EPS picture not rendered: gs failed:  ]0;title Error: /undefined in nosuchname"},
        {"quit\n", "EPS picture not rendered: gs made no page"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const auto picture = EPSImageRep::initWithData(program(c.body));
        ASSERT_TRUE(picture);
        LogCapture capture;
        bool called = false;
        EPSRendering::start(picture, [&](std::shared_ptr<BitmapImageRep> page) {
            // The flag shows that the callback ran; without it the check inside could be skipped
            // unnoticed.
            called = true;
            EXPECT_FALSE(page);
        });
        finish();
        EXPECT_TRUE(called);
        EXPECT_EQ(capture.lines(), std::vector<std::string>{c.line});
    }
}

TEST(GhostscriptJob, GsAndItsFolderGoWithTheJobHoweverItEnds) {
    TemporaryFolder temporary;
    // The job's private folder is made under TMPDIR, so in this empty folder one entry means the
    // job's folder exists and none that it was removed.
    ScopedEnvironment variable("TMPDIR", temporary.path.c_str());
    for (const bool stopped : {true, false}) {
        SCOPED_TRACE(stopped ? "stopped" : "dropped");
        std::unique_ptr<GhostscriptJob> job = GhostscriptJob::start(program(neverEnds), false, 20, 10);
        // Taken now because the second pass destroys the job before the group is checked.
        const pid_t group = job->processGroup();
        ASSERT_GT(group, 0) << job->failure();
        EXPECT_FALSE(job->poll());
        EXPECT_EQ(entries(temporary.path), 1u);
        if (stopped) {
            // The 30 turns up in the failure text as the number of seconds.
            job->stop(30);
            EXPECT_TRUE(job->isFinished());
            EXPECT_EQ(job->failure(), "EPS picture not rendered: gs was stopped after 30 seconds");
            EXPECT_EQ(job->descriptor(), -1);
        } else {
            // Dropping an unfinished job has to end gs and remove the folder just as stop does.
            job.reset();
        }
        EXPECT_TRUE(processGroupIsGone(group));
        EXPECT_EQ(entries(temporary.path), 0u);
    }
}

TEST(GhostscriptJob, WaitingStopsAtTheTimeLimit) {
    std::unique_ptr<GhostscriptJob> job = GhostscriptJob::start(program(neverEnds), false, 20, 10);
    const pid_t group = job->processGroup();
    // No run loop is involved here: wait blocks the caller and stops gs itself when the limit
    // passes.
    job->wait(0.3);
    EXPECT_TRUE(job->isFinished());
    EXPECT_FALSE(job->succeeded());
    EXPECT_EQ(job->failure(), "EPS picture not rendered: gs was stopped after 0.3 seconds");
    EXPECT_TRUE(processGroupIsGone(group));
}

}  // namespace
