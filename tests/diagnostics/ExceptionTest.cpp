/*
 * Checks how exceptions are reported and raised: the log lines, the alert that follows them, and
 * the class a handler finally catches. The fixture replaces the alert panel with one that records
 * its texts and may run a callback, which lets tests act while a report is still in progress.
 * Messages, panel and the switch for reporting every exception are static, so they are set before
 * and reset after each test.
 */
#include "diagnostics/QVError.h"
#include "diagnostics/QVException.h"
#include "diagnostics/SavedSignalActions.h"
#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The four texts of one alert, in the order the panel receives them.
struct Alert {
    std::string title, message, defaultButton, alternateButton;
};

class ExceptionReport : public ::testing::Test {
protected:
    void SetUp() override {
        QVError::setExceptionMessages("Clarivo crashed", "Please report it.", "Continue");
        QVException::setAlertPanel([this](const std::string& title, const std::string& message,
                                          const std::string& defaultButton, const std::string& alternate) {
            alerts_.push_back({title, message, defaultButton, alternate});
            // Runs after the alert is recorded, so an alert whose callback throws is still
            // counted.
            if (duringAlert_) duringAlert_();
            // False stands for the default button, so reportException returns to its caller
            // instead of ending the process.
            return false;
        });
    }
    void TearDown() override {
        // The panel holds this fixture's address and must not outlive it.
        QVException::setAlertPanel(nullptr);
        QVError::setExceptionMessages(std::nullopt, std::nullopt, std::nullopt);
        QVError::catchAllExceptions(false);
    }
    int reportsIn(const LogCapture& capture) const {
        int count = 0;
        // Adds one for each line that begins with the heading; a match further along a line does
        // not count.
        for (const std::string& line : capture.lines()) count += line.rfind("Caught Exception: ", 0) == 0;
        return count;
    }

    SavedSignalActions savedActions_;  // a report turns the crash handlers on
    std::vector<Alert> alerts_;
    // Called while the alert is up; when empty, the alert just returns.
    std::function<void()> duringAlert_;
};

}  // namespace

TEST_F(ExceptionReport, LogsNameAndDescriptionWithABacktraceThenShowsTheAlert) {
    LogCapture capture;
    QVError::reportException(std::out_of_range("index 7 beyond bounds"));
    const std::vector<std::string>& lines = capture.lines();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "Caught Exception: std::out_of_range -- index 7 beyond bounds");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "+[QVError printBacktrace]");
    // The number of backtrace lines varies with the stack, so the closing blank line is looked up
    // from the end.
    EXPECT_EQ(lines.back(), "");
    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_EQ(alerts_[0].title, "Clarivo crashed");
    EXPECT_EQ(alerts_[0].message, "Please report it.");
    EXPECT_EQ(alerts_[0].defaultButton, "Continue");
    EXPECT_EQ(alerts_[0].alternateButton, "Exit");
}

TEST_F(ExceptionReport, WithoutATitleThereIsNoAlert) {
    // The other two texts stay set, which shows that the title alone decides whether an alert
    // appears.
    QVError::setExceptionMessages(std::nullopt, "Please report it.", "Continue");
    LogCapture capture;
    QVError::reportException(std::runtime_error("disk on fire"));
    EXPECT_TRUE(capture.contains("Caught Exception: std::runtime_error -- disk on fire"));
    EXPECT_TRUE(capture.contains("+[QVError printBacktrace]"));
    EXPECT_TRUE(alerts_.empty());
}

TEST_F(ExceptionReport, AReportDuringTheAlertIsSuppressedAndLaterReportsAreNot) {
    // Reports from inside the alert of the first report. Without the suppression each alert would
    // open another one, with no end.
    duringAlert_ = [] { QVError::reportException(std::logic_error("second")); };
    LogCapture capture;
    QVError::reportException(std::logic_error("first"));
    EXPECT_EQ(reportsIn(capture), 1);
    EXPECT_FALSE(capture.contains("second"));
    EXPECT_EQ(alerts_.size(), 1u);

    duringAlert_ = nullptr;
    // Suppression must end with the alert, or this report would be lost and the count would stay
    // at 1.
    QVError::reportException(std::logic_error("third"));
    EXPECT_EQ(reportsIn(capture), 2);
}

TEST_F(ExceptionReport, AnAlertThatThrowsDoesNotSilenceLaterReports) {
    duringAlert_ = [] { throw std::runtime_error("panel failed"); };
    LogCapture capture;
    // The panel's own exception passes through reportException, so the mark that a report is in
    // progress has to be cleared on this way out too.
    EXPECT_THROW(QVError::reportException(std::logic_error("first")), std::runtime_error);
    duringAlert_ = nullptr;
    QVError::reportException(std::logic_error("second"));
    EXPECT_EQ(reportsIn(capture), 2);
}

TEST_F(ExceptionReport, RaiseReportsWhenEveryExceptionIsReportedAndContinuesToTheHandler) {
    LogCapture capture;
    QVException exception("NSRangeException", "index 3 beyond bounds");

    QVError::catchAllExceptions(false);
    // Raises a copy, so the object itself goes unraised into the second half.
    EXPECT_THROW(QVException(exception).raise(), QVException);
    EXPECT_EQ(reportsIn(capture), 0);

    QVError::catchAllExceptions(true);
    try {
        exception.raise();
        ADD_FAILURE() << "raise returned";
    } catch (const QVException& caught) {
        // The report and the alert came first; the default button returned to the raise.
        EXPECT_TRUE(capture.contains("Caught Exception: NSRangeException -- index 3 beyond bounds"));
        EXPECT_EQ(alerts_.size(), 1u);
        EXPECT_EQ(caught.name(), "NSRangeException");
        EXPECT_STREQ(caught.what(), "index 3 beyond bounds");
        EXPECT_TRUE(caught.wasReported());
    }
    EXPECT_EQ(reportsIn(capture), 1);
}

namespace {

// A class derived from QVException with state of its own.
class IndexException : public QVExceptionOf<IndexException> {
public:
    explicit IndexException(int index) : QVExceptionOf("NSRangeException", "index beyond bounds"), index_(index) {}
    int index() const { return index_; }

private:
    // Lost if the object were thrown as a plain QVException, so reading it in a handler proves the
    // whole object was thrown.
    int index_;
};

// One derived without QVExceptionOf.
class SlicedException : public QVException {
public:
    SlicedException() : QVException("NSGenericException", "sliced") {}
};

}  // namespace

TEST_F(ExceptionReport, RaiseThrowsTheObjectsOwnClass) {
    for (bool all : {false, true}) {
        LogCapture capture;
        QVError::catchAllExceptions(all);
        IndexException exception(3);
        // Raised through a base reference, so a throw inside raise that went by the static type
        // would cut the object down to QVException.
        QVException& raised = exception;
        try {
            raised.raise();
            ADD_FAILURE() << "raise returned";
        } catch (const IndexException& caught) {
            EXPECT_EQ(caught.index(), 3);
            EXPECT_EQ(caught.name(), "NSRangeException");
            // With the switch off nothing is logged and the caught object is not marked; with it
            // on, both happen, whatever the class.
            EXPECT_EQ(caught.wasReported(), all);
        } catch (const QVException&) {
            ADD_FAILURE() << "caught as QVException only";
        }
        EXPECT_EQ(reportsIn(capture), all ? 1 : 0);
    }
}

TEST_F(ExceptionReport, AClassWithoutThrowSelfIsThrownAsQVExceptionWithAnErrorNamingIt) {
    LogCapture capture;
    try {
        // The handler for the derived class stands first, because a QVException handler before it
        // would catch both.
        SlicedException().raise();
    } catch (const SlicedException&) {
        ADD_FAILURE() << "a class without throwSelf caught as itself";
    } catch (const QVException& caught) {
        EXPECT_EQ(caught.name(), "NSGenericException");
    }
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("Error: (anonymous namespace)::SlicedException has no throwSelf")) << capture.lines()[0];

    // Neither a plain QVException nor a class built on QVExceptionOf loses anything when thrown,
    // so no error is logged for them.
    LogCapture quiet;
    EXPECT_THROW(QVException("NSGenericException", "plain").raise(), QVException);
    EXPECT_THROW(IndexException(1).raise(), IndexException);
    EXPECT_TRUE(quiet.lines().empty());
}
