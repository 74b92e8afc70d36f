/*
 * Checks that windows sharing a root name get numbered autosave names, each with the smallest
 * number free in that root. The steps build on each other within one test: numbers are given out,
 * one is released, and later windows show which were still held.
 */
#include "toolkit/gui/WindowFrameNames.h"

#include <QWidget>

#include <gtest/gtest.h>

#include "support/TemporaryDefaults.h"
#include "platform/gui/FrameAutosave.h"

namespace {

class WindowFrameNamesTest : public ::testing::Test {
protected:
    static std::string name(const QWidget& window) { return FrameAutosave::frameAutosaveName(&window); }

    TemporaryDefaults defaults_{"window-frame-names"};
};

}  // namespace

TEST_F(WindowFrameNamesTest, WindowsOfARootGetTheSmallestFreeNumber) {
    QWidget a, b, c;
    EXPECT_TRUE(setFrameAutosaveNameRoot(&a, "Doc"));
    EXPECT_TRUE(setFrameAutosaveNameRoot(&b, "Doc"));
    EXPECT_TRUE(setFrameAutosaveNameRoot(&c, "Doc"));
    EXPECT_EQ(name(a), "Doc.0");
    EXPECT_EQ(name(b), "Doc.1");
    EXPECT_EQ(name(c), "Doc.2");
    {
        QWidget other;
        EXPECT_TRUE(setFrameAutosaveNameRoot(&other, "Insp"));  // its own count
        EXPECT_EQ(name(other), "Insp.0");
    }
    // Together these two calls release number 1 and the name. The next window fills that gap, and
    // the one after it gets 3, because 2 is still held.
    unsetFrameAutosave(&b);
    FrameAutosave::removeFrameAutosaveName(&b);
    QWidget d, e, plain;
    EXPECT_TRUE(setFrameAutosaveNameRoot(&d, "Doc"));
    EXPECT_TRUE(setFrameAutosaveNameRoot(&e, "Doc"));
    EXPECT_EQ(name(d), "Doc.1");
    EXPECT_EQ(name(e), "Doc.3");

    // Neither call on this window may release a number. Doc.0 to Doc.3 are all held, so the next
    // one must be 4.
    unsetFrameAutosave(&plain);  // never had a name
    ASSERT_TRUE(FrameAutosave::setFrameAutosaveName(&plain, "Prefs"));
    unsetFrameAutosave(&plain);  // a name without a number
    QWidget f;
    EXPECT_TRUE(setFrameAutosaveNameRoot(&f, "Doc"));
    EXPECT_EQ(name(f), "Doc.4");
}
