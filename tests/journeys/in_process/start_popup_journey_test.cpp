#include "in_process_journey.h"
#include "screen_areas.h"

#include "engine/core/maths/geometry.h"
#include "engine/render/screen.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/graphics/label.h"
#include "framework/core/dependency/services.h"
#include "framework/device/locale/i_localization_manager.h"
#include "support/screen_extent.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Velder;

namespace {

using Testing::Describe;
using Testing::InProcessJourney;
using Testing::Only;
using Testing::OnScreen;

constexpr const char* kPopup = "LevelStartPopup(Clone)";

bool IsInside(const Ref<VelderEntity>& entity, const Ref<VelderEntity>& ancestor) {
    for (Ref<Transform> at = entity->GetTransform(); at; at = at->Parent()) {
        if (at == ancestor->GetTransform()) {
            return true;
        }
    }
    return false;
}

/// The popup's shown texts that the note stands over, each as "name "text" at area".
std::vector<std::string> TextsUnder(const Ref<VelderEntity>& note) {
    const Rect bubble = Testing::DrawnUiArea(note);
    std::vector<std::string> covered;
    for (const Ref<Label>& label : Only(kPopup)->GetComponentsInChildren<Label>()) {
        if (label->Text().empty() || !label->IsActiveAndEnabled() || IsInside(label->Entity(), note)) {
            continue;
        }
        if (const Rect area = OnScreen(label->Entity()); area.Overlaps(bubble)) {
            covered.push_back(label->Entity()->Name() + " \"" + label->Text() + "\" at " + Describe(area));
        }
    }
    return covered;
}

} // namespace

// On the level's start popup the note of a locked booster, "Unlocks at level 8", stands on the line of the boosters'
// caption, which gives way to it while it shows, rather than showing around the note, cut at its ends ("Llévate u"
// beside the note in Spanish). Whatever the language and the screen's shape, the note covers no text of the popup; once
// it is tapped away, the caption is back.
TEST_F(InProcessJourney, ALockedBoostersNoteStandsOverNoTextOfTheStartPopup) {
    GameDriver& game = Start("narrative", PastTheTutorials(R"("level": 5,)"));
    game.Tap("Accept");
    game.Wait("BattleButton");
    game.Run(2);
    const auto languages = Tessaro::Dependency::Services::Resolve<Tessaro::Locale::ILocalizationManager>();
    for (const char* language : {"en", "es"}) {
        languages->SetCurrentLanguage(language);
        for (const auto [width, height] : {std::pair{1280, 720}, {720, 1280}, {1536, 2048}}) {
            Screen::SetResolution(width, height);
            game.Run(0.5f);
            const std::string shape = std::string(language) + " at " + Testing::ShapeName(Screen::Size());
            game.Tap("BattleButton");
            game.Wait(std::string(kPopup) + "/Frame/Content/Play");
            game.Run(1);
            const Ref<VelderEntity> caption = Only(std::string(kPopup) + "/Frame/Content/BoostersCaption");
            ASSERT_TRUE(caption) << "the caption over the boosters " << shape;
            // Level 6 takes the colour bomb along; the double bomb unlocks at level 8.
            game.Tap("BoosterCell2_container");
            game.Run(0.5f);
            const Ref<VelderEntity> note = Only(std::string(kPopup) + "/Boosters/Tooltip");
            ASSERT_TRUE(note) << shape;
            EXPECT_EQ(TextsUnder(note), std::vector<std::string>{}) << shape;

            game.Tap(std::string(kPopup) + "/TooltipCatcher");
            game.Run(0.5f);
            EXPECT_FALSE(Only(std::string(kPopup) + "/Boosters/Tooltip")) << shape;
            EXPECT_TRUE(caption->IsActiveInHierarchy()) << "the caption back " << shape;
            game.Tap(std::string(kPopup) + "/Frame/Close");
            game.Run(1);
        }
    }
    languages->SetCurrentLanguage("en");
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}
