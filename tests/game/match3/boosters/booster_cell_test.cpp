/*
 * Checks the booster cell prefab and the button that drives it, from object states up to drawn
 * pixels. The fixture loads a fresh cell and an offer; Init applies the offer and chooses between
 * the usable group, named Hammer, and the Inactive one. Later calls switch the amount, the shop
 * sign and the selection within that choice. The drawing tests need a resolution and an offscreen
 * context first, and a parent screen to be laid out in.
 */
#include "engine/assets/resources.h"
#include "engine/picture/picture.h"
#include "engine/render/graphics.h"
#include "engine/render/material/material.h"
#include "engine/render/screen.h"
#include "engine/render/texture/sprite.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/window/offscreen_context.h"
#include "framework/ui/control/text/tq_text.h"
#include "game/match3/hud/boosters/booster_button.h"
#include "game/match3/hud/boosters/booster_item_cell.h"
#include "game/match3/hud/boosters/glove_booster.h"
#include "game/match3/hud/item_counter.h"
#include "game/meta/economy/store/store_items.h"
#include "support/engine_test.h"

using namespace Velder;
using Tessaro::GUIControl::TQText;

namespace {

class BoosterCellTest : public Testing::EngineTest {
protected:
    BoosterCellTest() {
        cell = Instantiate(Resources::Load<VelderEntity>("Match3/BoosterCell"))->GetComponent<BoosterItemCell>();
        offer = Make<BoosterItem>();
        offer->Id = "hammer_3";
        offer->BoosterType = BoostersManager::BoosterType::HAMMER;
        offer->ResourceImageName = "Icons/booster_hammer";
        cell->Entity()->SetName("Hammer");
    }

    // Paths start below the cell, so "Hammer/Amount" means the child group Hammer, not the cell's
    // own entity, which carries the same name at first.
    Ref<VelderEntity> Child(const std::string& path) const { return cell->GetTransform()->Find(path)->Entity(); }
    // Looks only at the object's own flag: a child can count as shown here while its parent is
    // hidden. Use IsActiveInHierarchy where real visibility matters.
    bool Shown(const std::string& path) const { return Child(path)->IsActiveSelf(); }

    Ref<BoosterItemCell> cell;
    Ref<BoosterItem> offer;
};

TEST_F(BoosterCellTest, AnAvailableBoosterShowsItsAmountOrTheShopAndFollowsTheSelection) {
    cell->Init(nullptr, offer, false);
    EXPECT_EQ(cell->Entity()->Name(), "Hammer_container");
    EXPECT_EQ(cell->BoosterId(), "hammer_3");
    EXPECT_TRUE(Shown("Hammer"));
    EXPECT_TRUE(Shown("Hammer/Amount"));
    EXPECT_FALSE(Shown("Hammer/Shop"));
    const Ref<Image> icon = Child("Hammer/Icon")->GetComponent<Image>();
    EXPECT_EQ(icon->GetSprite(), Resources::Load<Sprite>("Icons/booster_hammer"));

    // With none left, the shop sign takes the place of the amount.
    cell->UpdateBoosterState(0);
    EXPECT_FALSE(Shown("Hammer/Amount"));
    EXPECT_TRUE(Shown("Hammer/Shop"));

    cell->UpdateSelectedState(true);
    EXPECT_TRUE(cell->IsSelected());
    EXPECT_TRUE(Shown("Selected"));
    EXPECT_EQ(cell->Entity()->GetComponent<Image>()->GetSprite(), Resources::Load<Sprite>("Ui/round_gold"));
    cell->UpdateSelectedState(false);
    EXPECT_FALSE(Shown("Selected"));

    std::vector<std::string> clicked;
    Object owner;
    cell->OnBoosterClicked.Add(&owner, [&](const std::string& id) { clicked.push_back(id); });
    cell->OnBoosterClick();
    EXPECT_EQ(clicked, std::vector<std::string>{"hammer_3"});
}

TEST_F(BoosterCellTest, ALockedBoosterIsGreyInItsInactiveGroupAndIgnoresSelection) {
    cell->Init(nullptr, offer, true);
    EXPECT_TRUE(Shown("Inactive"));
    EXPECT_FALSE(Shown("Hammer"));
    const Ref<Image> icon = Child("Inactive/Icon")->GetComponent<Image>();
    EXPECT_EQ(icon->GetMaterial(), Resources::Load<Material>("Materials/Grey"));
    // The count and the plus belong to a booster that can be used: beside the padlock neither shows.
    EXPECT_FALSE(Child("Hammer/Amount")->IsActiveInHierarchy());
    EXPECT_FALSE(Child("Hammer/Shop")->IsActiveInHierarchy());
    // The request is dropped, not stored for later: IsSelected stays false as well.
    cell->UpdateSelectedState(true);
    EXPECT_FALSE(cell->IsSelected());
    EXPECT_FALSE(Shown("Selected"));
}

// What is drawn, not only which material is set: a grey icon on the bright blue button would still look like a
// booster to take. Apart from its padlock a locked cell is grey all over; the same cell available is in colour.
TEST_F(BoosterCellTest, ALockedBoosterIsDrawnGreyAllOverApartFromItsPadlock) {
    Screen::SetResolution(1280, 720);
    OffscreenContext::Ensure();
    const Ref<VelderEntity> screen = Spawn("base: Widgets/Screen");
    for (const bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "locked" : "available");
        const Ref<BoosterItemCell> drawn =
            Instantiate(Resources::Load<VelderEntity>("Match3/BoosterCell"))->GetComponent<BoosterItemCell>();
        drawn->GetTransform()->SetParent(screen->GetTransform(), false);
        drawn->Init(nullptr, offer, locked);
        // The padlock keeps its colour, so it is hidden before colours are counted.
        drawn->GetTransform()->Find("Inactive/Lock")->Entity()->SetActive(false);
        RunFrames(1);
        const Picture picture = Graphics::CaptureFrame();
        // The corner pixel serves as background, which holds only while the cell does not reach
        // that corner.
        const Pixel background = picture.At(0, 0);
        int shown = 0;
        int coloured = 0;
        for (int y = 0; y < picture.Height(); ++y) {
            for (int x = 0; x < picture.Width(); ++x) {
                const Pixel pixel = picture.At(x, y);
                shown += pixel != background;
                // A pixel counts as coloured when its strongest and weakest channels differ by
                // more than 12: (200, 195, 190) passes for grey with 10, (200, 195, 180) is
                // coloured with 20.
                coloured += std::max({pixel.r, pixel.g, pixel.b}) - std::min({pixel.r, pixel.g, pixel.b}) > 12;
            }
        }
        // Without this an empty picture would pass the locked case, having no coloured pixels
        // either.
        EXPECT_GT(shown, 8000);
        if (locked) {
            EXPECT_EQ(coloured, 0);
        } else {
            EXPECT_GT(coloured, shown / 2);
        }
        // Removed at once, so that this cell does not appear in the picture of the next pass.
        DestroyImmediate(drawn->Entity());
    }
}

// The count is shown whole at its own size: a long one widens the badge into a pill rather than spilling over its
// edge or shrinking, and the round badge of a short count stays exactly as it was.
TEST_F(BoosterCellTest, TheBadgeWidensForALongCountAndKeepsItsRoundSizeForAShortOne) {
    Screen::SetResolution(1280, 720);
    OffscreenContext::Ensure();
    const Ref<VelderEntity> screen = Spawn("base: Widgets/Screen");
    cell->GetTransform()->SetParent(screen->GetTransform(), false);
    cell->Init(nullptr, offer, false);
    const Ref<RectTransform> badge = Child("Hammer/Amount")->GetComponent<RectTransform>();
    const Ref<TQText> label = Child("Hammer/Amount/Label")->GetComponent<TQText>();
    for (const int amount : {7, 99, 999, 1234, 12345}) {
        SCOPED_TRACE(amount);
        cell->ShowAmount(amount);
        // The badge and its label are measured after a frame, once the new text has been laid out.
        RunFrames(1);
        const Rect inside = label->GetRectTransform()->GetRect();
        EXPECT_EQ(label->Text(), std::to_string(amount));
        EXPECT_EQ(badge->Size().y, 44);
        if (amount < 100) {
            EXPECT_EQ(badge->Size().x, 44);
            // The label is 10 units narrower than the badge: 44 leaves 34.
            EXPECT_EQ(inside.width, 34);
        } else {
            EXPECT_GT(badge->Size().x, 44);
            // From three digits on the width follows the text with the same margin of 10: a text
            // 52 wide gives a badge of 62.
            EXPECT_EQ(badge->Size().x, label->PreferredWidth() + 10);
        }
        EXPECT_GE(inside.width, label->PreferredWidth());
        EXPECT_EQ(inside.height, 38);
    }
}

TEST_F(BoosterCellTest, ALockedButtonStillCountsTheBoostersItHoldsAndStaysLocked) {
    const Ref<BoosterButton> button = VelderEntity::Create("Button")->AddComponent<BoosterButton>();
    button->boosterItemCell = cell;
    button->prefab = VelderEntity::Create("Hammer")->AddComponent<GloveBooster>();
    // The amount is written even though its group is hidden, and writing it must not bring the
    // usable group back.
    button->SetPrefab(nullptr, offer, true);
    // Without the player's boosters the button counts as holding plenty.
    EXPECT_EQ(Child("Hammer/Amount/Label")->GetComponent<TQText>()->Text(), "99");
    EXPECT_TRUE(Shown("Inactive"));
    EXPECT_FALSE(Shown("Hammer"));
}

TEST_F(BoosterCellTest, AHiddenButtonCatchesUpWithTheRefreshesItMissedWhenShownAgain) {
    const Ref<BoosterButton> button = VelderEntity::Create("Button")->AddComponent<BoosterButton>();
    button->boosterItemCell = cell;
    button->prefab = VelderEntity::Create("Hammer")->AddComponent<GloveBooster>();
    button->SetPrefab(nullptr, offer, false);
    ASSERT_TRUE(Shown("Hammer/Amount"));

    // The badge went stale, and the refresh came while the panel was hidden.
    cell->UpdateBoosterState(0);
    button->Entity()->SetActive(false);
    // The hidden button does not act on the refresh, so the cell still shows the shop sign. Being
    // shown again is what makes it read the amount anew.
    ItemCounter::refresh.Raise();
    EXPECT_TRUE(Shown("Hammer/Shop"));

    button->Entity()->SetActive(true);
    EXPECT_TRUE(Shown("Hammer/Amount"));
    EXPECT_FALSE(Shown("Hammer/Shop"));
}

} // namespace
