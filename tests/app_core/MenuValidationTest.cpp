#include "app/core/MenuValidation.h"

#include <gtest/gtest.h>

TEST(MenuValidation, TagsFollowTheActiveDocument) {
    struct Case {
        int tag;
        // enabled without a document, with one, with a revertable one, with a revertable one
        // whose full picture is still being decoded
        bool none, document, revertable, decoding;
    };
    const Case cases[] = {
        {10, false, false, true, false}, {11, false, true, true, false}, {12, false, true, true, false},
        {13, false, false, true, false}, {0, true, true, true, true},    {9, true, true, true, true},
        {14, true, true, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(validateMenuTag(c.tag, false, false), c.none) << c.tag;
        EXPECT_EQ(validateMenuTag(c.tag, false, true), c.none) << c.tag;  // no document, whatever else
        EXPECT_EQ(validateMenuTag(c.tag, true, false), c.document) << c.tag;
        EXPECT_EQ(validateMenuTag(c.tag, true, true), c.revertable) << c.tag;
        EXPECT_EQ(validateMenuTag(c.tag, true, true, false), c.decoding) << c.tag;
        EXPECT_EQ(validateMenuTag(c.tag, true, false, false), c.decoding && c.document) << c.tag;
    }
}
