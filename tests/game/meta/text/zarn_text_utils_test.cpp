#include "game/meta/text/zarn_text_utils.h"

#include <gtest/gtest.h>

TEST(ZarnTextUtilsTest, FindsADragonPlaceholderUpToItsTerminator) {
    const std::string text = "Meet $$DRAGON_NAME_12’s egg";
    const auto found = ZarnTextUtils::ExtractDragonIdFromPattern(text, ZarnTextUtils::kDragonNamePattern);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->DragonId, 12);
    // The terminator stays in the text.
    EXPECT_EQ(text.substr(found->StartIdx, found->EndIdx - found->StartIdx), "$$DRAGON_NAME_12");
}

TEST(ZarnTextUtilsTest, APlaceholderWithoutANumberIsNone) {
    EXPECT_FALSE(ZarnTextUtils::ExtractDragonIdFromPattern("$$DRAGON_NAME_x’", ZarnTextUtils::kDragonNamePattern));
}
