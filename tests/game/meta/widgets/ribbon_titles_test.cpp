#include "../../gui_test.h"
#include "engine/assets/resources.h"
#include "engine/render/screen.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/velder_entity.h"
#include "engine/text/layout/text_layout.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "framework/core/dependency/services.h"
#include "framework/device/locale/i_localization_manager.h"
#include "framework/ui/control/text/tq_text.h"

#include <string>
#include <vector>

using namespace Velder;
using Tessaro::Dependency::Services;

namespace {

using RibbonTitlesTest = Testing::GuiTest;

/// A popup's ribbon title: its key, and the keys of the texts that fill its places.
struct Title {
    const char* popup;
    const char* key;
    std::vector<std::string> parameterKeys;
};

/// The longest titles that the ribbons carry, the islands' names put in their places.
const Title kTitles[] = {
    {"DragonEggObtainedPopupCore", "LID_ISLAND_UNLOCKED_TITLE", {"LID_ISLAND_1_CORE_NAME"}},
    {"DragonEggObtainedPopupCore", "LID_ISLAND_UNLOCKED_TITLE", {"LID_ISLAND_2_CORE_NAME"}},
    {"DragonEggObtainedPopupCore", "LID_ISLAND_UNLOCKED_TITLE", {"LID_ISLAND_3_CORE_NAME"}},
    {"DragonEggObtainedPopupCore", "LID_ISLAND_EGG_ARRIVED_TITLE", {"LID_ISLAND_3_CORE_NAME"}},
    {"DragonEggObtainedPopup", "LID_DRAGON_EGG_OBTAINED_TITLE", {}},
    {"HatchingScreen/RenameDragonPopup", "LID_RENAME_DRAGON_TITLE", {}},
    {"HatchingScreen/DragonDuplicatedPopup", "LID_DRAGON_DUPLICATED_TITLE", {}},
    {"RequiredDragonPopup", "LID_DRAGON_REQUIRED_TITLE", {}},
    {"Missions/IslandCompletePopup", "LID_ISLAND_COMPLETE_TITLE", {}},
    {"Semidurables/InfiniteLivesPopup", "LID_MATCH3_UNLIMITED_LIVES", {}},
};

// In English and in Spanish, at every shape of screen, the longest titles of the popups' ribbons read at 24 pixels or
// more, within their ribbons: one that a single line would shrink too far takes two lines on a taller ribbon, as the
// Spanish names of the later islands do, while every English one keeps the ribbon that the template draws.
TEST_F(RibbonTitlesTest, TheLongestSpanishTitlesReadWithinTheirRibbonsAtEveryShape) {
    const auto languages = Services::Resolve<Tessaro::Locale::ILocalizationManager>();
    for (const char* language : {"en", "es"}) {
        languages->SetCurrentLanguage(language);
        for (const Title& title : kTitles) {
            const Ref<VelderEntity> popup = Instantiate(Resources::Load<VelderEntity>(title.popup));
            ASSERT_TRUE(popup) << title.popup;
            const Ref<Transform> found = popup->GetTransform()->Find("Frame/Ribbon/Title");
            ASSERT_TRUE(found) << title.popup;
            const Ref<RectTransform> ribbon = found->Parent().As<RectTransform>();
            const Vector2 drawn = ribbon->Size();
            std::vector<std::string> parameters;
            for (const std::string& key : title.parameterKeys) {
                parameters.push_back(languages->Localization()->Get(key));
            }
            found->Entity()->GetComponent<Tessaro::GUIControl::TQText>()->SetKey(title.key, parameters);
            const Ref<Label> label = found->Entity()->GetComponent<Label>();
            const Ref<RectTransform> box = label->GetComponent<RectTransform>();
            for (const auto& [width, height] :
                 {std::pair{1280, 720}, {720, 1280}, {1080, 1920}, {1024, 768}, {2560, 1080}}) {
                Screen::SetResolution(width, height);
                RunFrames(2);
                const std::string shown = std::string(language) + ": " + label->Text() + " at " +
                                          std::to_string(width) + "x" + std::to_string(height);
                const TextLayout layout = label->Layout();
                const float pixelsPerUnit = RectTransformUtility::ScreenRect(*box).height / box->Size().y;
                EXPECT_GE(layout.FontSize() * pixelsPerUnit, 24) << shown;
                EXPECT_LE(layout.Size().x, box->Size().x + 0.5f) << shown;
                EXPECT_LE(layout.Size().y, box->Size().y + 0.5f) << shown;
                EXPECT_EQ(ribbon->Size().x, drawn.x) << shown;
                if (std::string(language) == "en") {
                    EXPECT_EQ(ribbon->Size().y, drawn.y) << shown;
                }
            }
            Shoot(std::string("ribbon_") + language + "_" + title.key + "_" + std::to_string(&title - kTitles),
                  {{1280, 720}, {720, 1280}});
            Destroy(popup);
            RunFrames(1);
        }
    }
    languages->SetCurrentLanguage("en");
    Screen::SetResolution(1280, 720);
}

// A title that needed two lines gives the ribbon back its own height once a shorter one takes its place, and the
// ribbon's lower edge stays over the frame throughout.
TEST_F(RibbonTitlesTest, ARibbonGrownForALongTitleGoesBackForAShortOne) {
    const Ref<VelderEntity> popup = Instantiate(Resources::Load<VelderEntity>("DragonEggObtainedPopupCore"));
    const Ref<Transform> title = popup->GetTransform()->Find("Frame/Ribbon/Title");
    const Ref<RectTransform> ribbon = title->Parent().As<RectTransform>();
    const auto label = title->Entity()->GetComponent<Tessaro::GUIControl::TQText>();
    RunFrames(1);
    const float height = ribbon->Size().y;
    const float bottom = ribbon->OffsetMin().y;

    label->SetText("A title far too long for a single line of this ribbon");
    RunFrames(1);
    EXPECT_GT(ribbon->Size().y, height);
    EXPECT_FLOAT_EQ(ribbon->OffsetMin().y, bottom);
    EXPECT_EQ(label->Layout().LineCount(), 2);

    label->SetText("Short");
    RunFrames(1);
    EXPECT_FLOAT_EQ(ribbon->Size().y, height);
    EXPECT_FLOAT_EQ(ribbon->OffsetMin().y, bottom);
    EXPECT_EQ(label->Layout().LineCount(), 1);
    Destroy(popup);
    RunFrames(1);
}

} // namespace
