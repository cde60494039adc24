#include "../../gui_test.h"
#include "../../languages.h"
#include "engine/assets/resources.h"
#include "engine/core/text/strings.h"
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
#include "framework/ui/control/text/zarn_text_pro.h"

#include <string>
#include <vector>

using namespace Velder;
using Tessaro::Dependency::Services;

namespace {

using PopupTitlesTest = Testing::GuiTest;

/// A popup's title: where it stands, its key, the texts that fill its places (keys, or texts as they stand) and the
/// pixels that its letters keep at the least.
struct Title {
    const char* popup;
    const char* path;
    const char* key;
    std::vector<std::string> parameters;
    float smallest;
};

constexpr const char* kRibbon = "Frame/Ribbon/Title";

/// The longest titles that the ribbons and the offers carry, the islands' names and a duration put in their places.
const Title kTitles[] = {
    {"DragonEggObtainedPopupCore", kRibbon, "LID_ISLAND_UNLOCKED_TITLE", {"LID_ISLAND_1_CORE_NAME"}, 24},
    {"DragonEggObtainedPopupCore", kRibbon, "LID_ISLAND_UNLOCKED_TITLE", {"LID_ISLAND_2_CORE_NAME"}, 24},
    {"DragonEggObtainedPopupCore", kRibbon, "LID_ISLAND_UNLOCKED_TITLE", {"LID_ISLAND_3_CORE_NAME"}, 24},
    {"DragonEggObtainedPopupCore", kRibbon, "LID_ISLAND_EGG_ARRIVED_TITLE", {"LID_ISLAND_3_CORE_NAME"}, 24},
    {"DragonEggObtainedPopup", kRibbon, "LID_DRAGON_EGG_OBTAINED_TITLE", {}, 24},
    {"HatchingScreen/RenameDragonPopup", kRibbon, "LID_RENAME_DRAGON_TITLE", {}, 24},
    {"HatchingScreen/DragonDuplicatedPopup", kRibbon, "LID_DRAGON_DUPLICATED_TITLE", {}, 24},
    {"RequiredDragonPopup", kRibbon, "LID_DRAGON_REQUIRED_TITLE", {}, 24},
    {"Missions/IslandCompletePopup", kRibbon, "LID_ISLAND_COMPLETE_TITLE", {}, 24},
    {"Semidurables/InfiniteLivesPopup", kRibbon, "LID_MATCH3_UNLIMITED_LIVES", {}, 24},
    {"NotEnoughPopups/NotEnoughLives",
     "Frame/Content/Offer/Purchase/Title",
     "LID_UNLIMITED_LIVES_TITLE_POPUP",
     {"1h"},
     19},
};

// In English and in Spanish, at every shape of screen, the longest titles of the popups read at their size or more,
// within their boxes: a ribbon's title that a single line would shrink too far takes two lines on a taller ribbon, as
// the Spanish names of the later islands do, while every English one keeps the ribbon that the template draws.
TEST_F(PopupTitlesTest, TheLongestSpanishTitlesReadWithinTheirBoxesAtEveryShape) {
    const auto languages = Services::Resolve<Tessaro::Locale::ILocalizationManager>();
    Testing::InEachLanguage([&](const std::string& language) {
        for (const Title& title : kTitles) {
            const Ref<VelderEntity> popup = Instantiate(Resources::Load<VelderEntity>(title.popup));
            ASSERT_TRUE(popup) << title.popup;
            const Ref<Transform> found = popup->GetTransform()->Find(title.path);
            ASSERT_TRUE(found) << title.popup;
            const Ref<RectTransform> holder = found->Parent().As<RectTransform>();
            const Vector2 drawn = holder->Size();
            std::vector<std::string> parameters;
            // An island's name is kept whole in its popup's title, as the popup gives it.
            for (const std::string& parameter : title.parameters) {
                const std::string text = languages->Localization()->Get(parameter, parameter);
                parameters.push_back(parameter.ends_with("_CORE_NAME") ? Strings::Replace(text, " ", "\u00A0") : text);
            }
            if (const auto tq = found->Entity()->GetComponent<Tessaro::GUIControl::TQText>()) {
                tq->SetKey(title.key, parameters);
            } else {
                found->Entity()->GetComponent<Tessaro::GUIControl::ZarnTextPro>()->SetKey(title.key, parameters);
            }
            const Ref<Label> label = found->Entity()->GetComponent<Label>();
            const Ref<RectTransform> box = label->GetComponent<RectTransform>();
            for (const auto& [width, height] :
                 {std::pair{1280, 720}, {720, 1280}, {1080, 1920}, {1024, 768}, {2560, 1080}}) {
                Screen::SetResolution(width, height);
                RunFrames(2);
                const std::string shown =
                    language + ": " + label->Text() + " at " + std::to_string(width) + "x" + std::to_string(height);
                const TextLayout layout = label->Layout();
                const float pixelsPerUnit = RectTransformUtility::ScreenRect(*box).height / box->Size().y;
                EXPECT_GE(layout.FontSize() * pixelsPerUnit, title.smallest) << shown;
                EXPECT_LE(layout.Size().x, box->Size().x + 0.5f) << shown;
                EXPECT_LE(layout.Size().y, box->Size().y + 0.5f) << shown;
                EXPECT_EQ(holder->Size().x, drawn.x) << shown;
                if (language == "en") {
                    EXPECT_EQ(holder->Size().y, drawn.y) << shown;
                }
            }
            Shoot("title_" + language + "_" + title.key + "_" + std::to_string(&title - kTitles),
                  {{1280, 720}, {720, 1280}});
            Destroy(popup);
            RunFrames(1);
        }
    });
    Screen::SetResolution(1280, 720);
}

// A title that needed two lines gives the ribbon back its own height once a shorter one takes its place, and the
// ribbon's lower edge stays over the frame throughout.
TEST_F(PopupTitlesTest, ARibbonGrownForALongTitleGoesBackForAShortOne) {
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
