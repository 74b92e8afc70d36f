/*
 * Raises one assertion failure and checks that its parts, its full message and the logged line
 * agree.
 */
#include "platform/foundation/InternalInconsistencyException.h"

#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

TEST(InternalInconsistencyException, TheHandlerLogsAndRaisesWithEveryPart) {
    LogCapture log;
    try {
        // The format takes the trailing arguments as printf does: 7 and 4 give "index 7 out of
        // range 0 to 4".
        handleFailureInMethod("getVector:at:", "<QVCatmullRomSpline: 0x1234>", "QVConstantSpline",
                              "index %d out of range 0 to %d", 7, 4);
        // Reached only if the handler returns instead of throwing.
        FAIL() << "no exception";
    } catch (const InternalInconsistencyException& exception) {
        EXPECT_EQ(exception.method(), "getVector:at:");
        EXPECT_EQ(exception.object(), "<QVCatmullRomSpline: 0x1234>");
        EXPECT_EQ(exception.file(), "QVConstantSpline");
        EXPECT_EQ(exception.description(), "index 7 out of range 0 to 4");
        EXPECT_STREQ(exception.what(),
                     "*** Assertion failure in getVector:at:, object <QVCatmullRomSpline: 0x1234>, file "
                     "QVConstantSpline: index 7 out of range 0 to 4");
        // Exactly one line is logged, the same text as what().
        EXPECT_EQ(log.lines(), std::vector<std::string>{exception.what()});
    }
}
