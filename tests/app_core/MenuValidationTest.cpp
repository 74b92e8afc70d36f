#include "app/core/MenuValidation.h"

#include <gtest/gtest.h>

TEST(MenuValidation, TagsFollowTheActiveDocument) {
    struct Case {
        int tag;
        bool none, document, revertable;  // enabled without a document, with one, with a revertable one
    };
    const Case cases[] = {
        {10, false, false, true}, {11, false, true, true}, {12, false, true, true},
        {13, false, false, true}, {0, true, true, true},   {9, true, true, true},  {14, true, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(validateMenuTag(c.tag, false, false), c.none) << c.tag;
        EXPECT_EQ(validateMenuTag(c.tag, false, true), c.none) << c.tag;  // no document, whatever else
        EXPECT_EQ(validateMenuTag(c.tag, true, false), c.document) << c.tag;
        EXPECT_EQ(validateMenuTag(c.tag, true, true), c.revertable) << c.tag;
    }
}
