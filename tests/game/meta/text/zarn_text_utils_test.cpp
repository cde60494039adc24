/*
 * Checks how text utilities turn placeholders and level templates into what the player reads. The
 * first tests call the pure helpers directly, with no fixture. The later ones share a fixture that
 * writes its own entries into the game's localization table and builds a small dragon
 * configuration and collection. A line under test is stored in that table under a key, and the
 * expansion looks it up by that key and fills in names from the two models.
 */
#include "game/meta/text/zarn_text_utils.h"

#include "../../gui_test.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/owned/dragons_model.h"

#include <gtest/gtest.h>

using namespace Velder;

namespace {

TEST(ZarnTextUtilsTest, FindsADragonPlaceholderUpToItsTerminator) {
    const std::string text = "Meet $$DRAGON_NAME_12’s egg";
    const auto found = ZarnTextUtils::ExtractDragonIdFromPattern(text, ZarnTextUtils::kDragonNamePattern);
    ASSERT_TRUE(found);
    // The id is read from the digits alone, and the range is half open: here it starts at 5, after
    // "Meet ", and ends at 21, the index of the first byte of the apostrophe.
    EXPECT_EQ(found->DragonId, 12);
    // The terminator stays in the text.
    EXPECT_EQ(text.substr(found->StartIdx, found->EndIdx - found->StartIdx), "$$DRAGON_NAME_12");
}

TEST(ZarnTextUtilsTest, APlaceholderWithoutANumberIsNone) {
    EXPECT_FALSE(ZarnTextUtils::ExtractDragonIdFromPattern("$$DRAGON_NAME_x’", ZarnTextUtils::kDragonNamePattern));
}

TEST(ZarnTextUtilsTest, ResourcesAndElementsHaveTheirPicturesAndOnlyTheFirstLetterRises) {
    EXPECT_EQ(ZarnTextUtils::ResolveResourceEmojiID("c"), ZarnTextUtils::kGoldEmojiID);
    EXPECT_EQ(ZarnTextUtils::ResolveResourceEmojiID("f"), ZarnTextUtils::kFoodEmojiID);
    EXPECT_EQ(ZarnTextUtils::ResolveResourceEmojiID("s"), ZarnTextUtils::kStarEmojiID);
    // A code without a picture falls back to gold rather than to an empty id.
    EXPECT_EQ(ZarnTextUtils::ResolveResourceEmojiID("l"), ZarnTextUtils::kGoldEmojiID) << "lives have no picture";

    const std::pair<Element, int> pictures[] = {{Element::Nature, 3}, {Element::Fire, 2},  {Element::Water, 4},
                                                {Element::Ice, 5},    {Element::Light, 7}, {Element::Electric, 6}};
    for (const auto& [element, picture] : pictures) {
        EXPECT_EQ(ZarnTextUtils::ResolveElementEmojiID(element), picture);
    }
    // A value outside the six elements above gives picture 0 and an empty name, so callers get a
    // result and not a failure.
    EXPECT_EQ(ZarnTextUtils::ResolveElementEmojiID(static_cast<Element>(6)), 0);
    EXPECT_EQ(ZarnTextUtils::GetElementName(static_cast<Element>(6)), "");

    EXPECT_EQ(ZarnTextUtils::ToUpperFirst(""), "");
    EXPECT_EQ(ZarnTextUtils::ToUpperFirst("e"), "E");
    EXPECT_EQ(ZarnTextUtils::ToUpperFirst("ember of the isles"), "Ember of the isles");
}

/// Texts of our own in the game's table, and a dragon configuration and collection that they name.
class ZarnTextExpansionTest : public Testing::GuiTest {
protected:
    ZarnTextExpansionTest() {
        texts->Set("LID_TEST_EMBER", "Ember");
        texts->Set("LID_TEST_CORAL", "Coral");
        const auto type = [](int id, const char* name) {
            const auto row = Make<DragonTypeModel>();
            row->Id = id;
            row->DragonName = name;
            row->ParentRequirement = 4;
            return row;
        };
        types = Make<DragonsTypeModel>(
            DragonsTypeModel::Table{{7, type(7, "LID_TEST_EMBER")}, {12, type(12, "LID_TEST_CORAL")}});
        owned = Make<DragonsModel>();
        // The dragon's own name differs from its type's name, Coral, so a test can tell which of
        // the two was used.
        const auto dragon =
            Make<DragonModel>(types->GetDragonTypeById(12), "Bubbles", Vector3(), Vector3(), 1, 5, 0, 3);
        // Only dragon 12 is owned. Type 7 is configured without a dragon, which lets a test ask
        // for a name that nobody bears.
        owned->Dragons.Set(12, dragon);
    }

    // Each call overwrites the same key, so a line must be expanded before the next is set.
    std::string Expanded(const std::string& line) {
        texts->Set("LID_TEST_LINE", line);
        return ZarnTextUtils::GetZarnText(types, owned, "LID_TEST_LINE");
    }

    // Initialized before the constructor's body runs, which already writes to it.
    Ref<Tessaro::Locale::Localization> texts = ZarnTextUtils::Localization();
    Ref<DragonsTypeModel> types;
    Ref<DragonsModel> owned;
};

TEST_F(ZarnTextExpansionTest, PlaceholdersBecomeTheNamesOfTypesAndOfThePlayersDragons) {
    // An id that is not found leaves nothing behind, as with type 99 and the unowned dragon 7. A
    // plus sign is read as part of the number, but a space before the digit leaves the placeholder
    // as it stands.
    const std::pair<const char*, const char*> cases[] = {
        {"Look after $$DRAGON_NAME_12", "Look after Bubbles"},
        {"$$DRAGON_TYPE_7. Then $$DRAGON_TYPE_12!", "Ember. Then Coral!"},
        {"($$DRAGON_TYPE_+7)", "(Ember)"},
        {"Nobody: $$DRAGON_TYPE_99, $$DRAGON_NAME_7.", "Nobody: , ."},
        // The first name placeholder without a number stops the names; the types were done before.
        {"$$DRAGON_NAME_abc and $$DRAGON_NAME_12, $$DRAGON_TYPE_7", "$$DRAGON_NAME_abc and $$DRAGON_NAME_12, Ember"},
        {"$$DRAGON_TYPE_ 7", "$$DRAGON_TYPE_ 7"},
    };
    for (const auto& [line, shown] : cases) {
        EXPECT_EQ(Expanded(line), shown) << line;
    }
}

TEST_F(ZarnTextExpansionTest, ANameThatThePlayerTypedAsAPlaceholderIsShownOnce) {
    // The name expands to itself, so a search that went over inserted text again would find the
    // same placeholder without end.
    owned->GetDragonById(12)->SetName("$$DRAGON_NAME_12");
    EXPECT_EQ(Expanded("Hi $$DRAGON_NAME_12!"), "Hi $$DRAGON_NAME_12!");
}

TEST_F(ZarnTextExpansionTest, LevelTextsTakeTheirNumber) {
    texts->Set("LID_FEED_LEVEL_DRAGON", "Level {0}");
    texts->Set("LID_FEED_MIN_LEVEL_DRAGON", "From level {0}");
    texts->Set("LID_PARENT_LEVEL_REQUIRED", "Parents need level {0}");
    EXPECT_EQ(ZarnTextUtils::GetLevelFormatted(3), "Level 3");
    EXPECT_EQ(ZarnTextUtils::GetMinRequiredLevelFormatted(5), "From level 5");
    EXPECT_EQ(ZarnTextUtils::GetParentLevelRequired(types->GetDragonTypeById(7)), "Parents need level 4");
    // The default name comes from the type, even though the player's dragon of that type is called
    // Bubbles.
    EXPECT_EQ(ZarnTextUtils::GetDefaultDragonName(types->GetDragonTypeById(12)), "Coral");
    EXPECT_EQ(ZarnTextUtils::Localization(), texts) << "the table is taken once";
}

} // namespace
