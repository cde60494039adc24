/*
 * Opens the missions popup through the shared fixture and walks the images under it for any that
 * would draw as an untextured white rectangle. With an empty mission list, both popup variants are
 * tried on both tabs, and the thumbnail must also be switched off. With one open mission, the
 * thumbnail must be on and carry a sprite.
 */
#include "engine/scene/velder_entity.h"
#include "engine/ui/graphics/image.h"
#include "missions_popup_test.h"

#include <string>
#include <vector>

using namespace Velder;

namespace {

class MissionsPopupBlankTest : public MissionsPopupTests::MissionsPopupTest {
protected:
    /// The names of the images that draw a plain white box: shown, enabled and without a sprite.
    static std::vector<std::string> BlankImages(const Ref<BaseMissionsPopup>& popup) {
        std::vector<std::string> blank;
        for (const Ref<Image>& image : popup->Entity()->GetComponentsInChildren<Image>()) {
            const Color color = image->GetColor();
            // The match is exact, so a tinted image without a sprite passes as deliberate colour:
            // (1, 1, 1, 0.5) counts as white, (1, 1, 0.9, 1) and (1, 1, 1, 0) do not.
            const bool white = color.r == 1 && color.g == 1 && color.b == 1 && color.a > 0;
            if (image->IsActiveAndEnabled() && !image->OverrideSprite() && white) {
                blank.push_back(image->Entity()->Name());
            }
        }
        return blank;
    }
};

TEST_F(MissionsPopupBlankTest, WithNoMissionYetTheHeaderDrawsNoBlankPicture) {
    for (const std::string variant : {"narrative", "dragons"}) {
        for (const Tab tab : {Tab::MISSIONS, Tab::DRAGONS}) {
            SCOPED_TRACE(variant + " tab " + std::to_string(static_cast<int>(tab)));
            const Ref<BaseMissionsPopup> popup = Open(R"({"missions": []})", variant, tab);
            Shoot("missions_popup_empty_" + variant + "_" + std::to_string(static_cast<int>(tab)), {{1280, 720}});
            EXPECT_EQ(BlankImages(popup), std::vector<std::string>{});
            const Ref<Transform> thumbnail = popup->GetTransform()->Find("Frame/Content/Thumbnail");
            ASSERT_TRUE(thumbnail);
            // Stricter than the empty list above, which a tinted thumbnail left enabled would also
            // satisfy.
            EXPECT_FALSE(thumbnail->Entity()->GetComponent<Image>()->IsActiveAndEnabled());
            popup->OnClose();
            RunFrames(5);
        }
    }
}

TEST_F(MissionsPopupBlankTest, TheIslandsPictureShowsWhileItsMissionsAreOpen) {
    const Ref<BaseMissionsPopup> popup = Open(R"({"missions": [{"id": 1, "steps": 0}]})", "narrative", Tab::MISSIONS);
    const Ref<Image> thumbnail =
        popup->GetTransform()->Find("Frame/Content/Thumbnail")->Entity()->GetComponent<Image>();
    // A hidden thumbnail would also leave the blank list empty, so its visibility and sprite are
    // checked separately.
    EXPECT_TRUE(thumbnail->IsActiveAndEnabled());
    EXPECT_TRUE(thumbnail->GetSprite());
    EXPECT_EQ(BlankImages(popup), std::vector<std::string>{});
}

} // namespace
