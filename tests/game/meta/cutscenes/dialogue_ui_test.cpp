#include "../../languages.h"
#include "engine/assets/resources.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/maths/geometry.h"
#include "engine/render/material/material.h"
#include "engine/render/screen.h"
#include "engine/render/texture/sprite.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/canvas/canvas_state.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/cutscenes/dialogue/dialogue_character.h"
#include "game/meta/cutscenes/dialogue/ui_mission_timeline_controller.h"
#include "game/meta/cutscenes/dialogue/ui_timeline_controller.h"
#include "game/meta/cutscenes/registry/timeline_character.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/owned/dragons_model.h"
#include "game/meta/economy/popups/not_enough_stars_popup.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/hud_tile_map.h"
#include "game/meta/map/buildings/buildings_core_manager.h"
#include "game/meta/map/buildings/feed_tutorial.h"
#include "game/meta/map/buildings/model/buildings_core_model.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/map/map_manager.h"
#include "game/meta/missions/model/missions_type_model.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "game/meta/scenery/velder_entity_utils.h"
#include "game/meta/text/zarn_text_utils.h"
#include "game/meta/tutorials/tutorial_manager.h"

#include "../buildings/core_map_fixture.h"
#include "support/screen_extent.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>

using namespace Velder;
using Tessaro::Dependency::Services;

namespace {

/// The narrative map's cutscene layer, driven as the dialogue track drives it.
class DialogueUITest : public Testing::CoreMapTest {
protected:
    DialogueUITest() {
        OpenNarrativeMap(R"({"level": 0, "features_unlocked": {}})");
        ui = hub->MapManager->UITimeline;
    }

    static Dialogue2DCharacter Entry(const std::string& name, Corner corner, std::string text = "") {
        Dialogue2DCharacter entry;
        entry.character = Resources::Load<DialogueCharacter>("Cutscenes/Portraits/" + name);
        entry.corner = corner;
        entry.text = std::move(text);
        return entry;
    }

    Ref<Transform> At(const std::string& path) const { return ui->GetTransform()->Find(path); }
    std::string LabelAt(const std::string& path) const { return At(path)->Entity()->GetComponent<Label>()->Text(); }
    Ref<VelderEntity> Portrait(const std::string& anchor, const std::string& name) const {
        const Ref<Transform> found = At("Characters/" + anchor + "/" + name);
        return found ? Ref<VelderEntity>(found->Entity()) : nullptr;
    }
    static bool IsGrey(const Ref<VelderEntity>& portrait) {
        return portrait->GetTransform()->Find("Pivot/Neutral")->Entity()->GetComponent<Image>()->GetMaterial() ==
               Resources::Load<Material>("Materials/Grey");
    }

    Ref<UITimelineController> ui;
};

TEST_F(DialogueUITest, TheFirstEntryWithALineSpeaksFromItsCornerAndTheOthersListenInGrey) {
    ui->SetDialogue({Entry("Orin", Corner::LeftLeft), Entry("Mira", Corner::LeftCenter),
                     Entry("Bram", Corner::RightRight, "LID_CS_CAMP_1"), Entry("Orin", Corner::LeftLeft, "LID_X")});
    RunSeconds(4);
    EXPECT_TRUE(At("Dialogue")->Entity()->IsActiveSelf());
    EXPECT_EQ(LabelAt("Characters/RightRight/NamePlate/Name"), ZarnTextUtils::GetText("LID_CHARACTER_BRAM_NAME"));
    EXPECT_EQ(LabelAt("Dialogue/Bubble/Text"), ZarnTextUtils::GetText("LID_CS_CAMP_1"));
    // A speaker on the right turns the bubble round, and its name stands on its inner side.
    EXPECT_EQ(At("Dialogue/Bubble")->LocalScale(), Vector3(-1, 1, 1));
    EXPECT_EQ(At("Dialogue/Bubble/Text")->LocalScale(), Vector3(-1, 1, 1));
    const Ref<Transform> namePlate = ui->GetTransform()->Find("Characters/RightRight/NamePlate");
    ASSERT_TRUE(namePlate);
    EXPECT_FLOAT_EQ(namePlate->LocalPosition().x, -UITimelineController::kCharacterNamePivotXPos);

    const Ref<VelderEntity> orin = Portrait("LeftLeft", "Orin");
    ASSERT_TRUE(orin && Portrait("LeftCenter", "Mira") && Portrait("RightRight", "Bram"));
    EXPECT_TRUE(IsGrey(orin));
    EXPECT_TRUE(IsGrey(Portrait("LeftCenter", "Mira")));
    EXPECT_FALSE(IsGrey(Portrait("RightRight", "Bram")));

    // The next clip drops Bram, keeps Orin's portrait and moves Mira.
    ui->SetDialogue({Entry("Orin", Corner::LeftLeft, "LID_CS_CAMP_2"), Entry("Mira", Corner::RightCenter)});
    RunFrames(1);
    EXPECT_FALSE(Portrait("RightRight", "Bram"));
    EXPECT_EQ(Portrait("LeftLeft", "Orin"), orin);
    EXPECT_FALSE(IsGrey(orin));
    ASSERT_TRUE(Portrait("RightCenter", "Mira"));
    EXPECT_TRUE(IsGrey(Portrait("RightCenter", "Mira")));
    EXPECT_EQ(At("Dialogue/Bubble")->LocalScale(), Vector3(1, 1, 1));
    EXPECT_FLOAT_EQ(ui->GetTransform()->Find("Characters/LeftLeft/NamePlate")->LocalPosition().x,
                    UITimelineController::kCharacterNamePivotXPos);
    EXPECT_EQ(LabelAt("Characters/LeftLeft/NamePlate/Name"), ZarnTextUtils::GetText("LID_CHARACTER_ORIN_NAME"));

    // A clip in which nobody speaks greys everyone and leaves the panel where it was.
    ui->SetDialogue({Entry("Orin", Corner::LeftLeft), Entry("Mira", Corner::RightCenter)});
    EXPECT_TRUE(IsGrey(orin));
    EXPECT_TRUE(ui->GetTransform()->Find("Characters/LeftLeft/NamePlate"));
    EXPECT_EQ(LabelAt("Characters/LeftLeft/NamePlate/Name"), ZarnTextUtils::GetText("LID_CHARACTER_ORIN_NAME"));
}

TEST_F(DialogueUITest, ADragonSpeaksUnderItsKindsNameUntilThePlayerOwnsItAndThenUnderTheNameItWasGiven) {
    // A dragon that acts in cutscenes stands on the map under the name of its kind's picture.
    VelderEntity::Create("Ember")->AddComponent<TimelineCharacter>()->IsDragon = true;
    const Ref<DialogueCharacter> portrait = Resources::Load<DialogueCharacter>("Cutscenes/Portraits/Mira");
    portrait->characterName = "Ember";
    portrait->characterKeyName = "LID_DRAGON_EMBER_NAME";
    const auto speakersName = [&] {
        ui->SetDialogue({Entry("Mira", Corner::LeftLeft, "LID_CS_CAMP_1"), Entry("Orin", Corner::RightRight)});
        return LabelAt("Characters/LeftLeft/NamePlate/Name");
    };
    EXPECT_EQ(speakersName(), ZarnTextUtils::GetText("LID_DRAGON_EMBER_NAME"));

    const auto ember = Make<DragonModel>(Services::Resolve<ConfigModel>()->Dragons->GetDragonTypeById(1), "Ember",
                                         Vector3{}, Vector3{}, 1, 5, 0, 3);
    ember->SetName("Sparky");
    Services::Resolve<PlayerModel>()->Dragons->Dragons.Set(1, ember);
    EXPECT_EQ(speakersName(), "Sparky");
    // The name shows as the player typed it, angle brackets and all.
    ember->SetName("<size=200>Ñu</size>");
    EXPECT_EQ(speakersName(), "<size=200>Ñu</size>");
    EXPECT_EQ(At("Characters/LeftLeft/NamePlate/Name")->Entity()->GetComponent<Label>()->Layout().CharacterCount(), 19);

    // Orin is no dragon: his name comes from the texts whatever the player owns.
    ui->SetDialogue({Entry("Orin", Corner::RightRight, "LID_CS_CAMP_2")});
    EXPECT_EQ(LabelAt("Characters/RightRight/NamePlate/Name"), ZarnTextUtils::GetText("LID_CHARACTER_ORIN_NAME"));
}

TEST_F(DialogueUITest, APortraitShowsOnePoseOnItsCornersSideAndChangesSizeOnlyWhenItsRoleChanges) {
    Dialogue2DCharacter line = Entry("Orin", Corner::RightCenter, "LID_CS_CAMP_1");
    line.pose = E2dLoopAnimation::Happy;
    ui->SetDialogue({line});
    const Ref<VelderEntity> entity = Portrait("RightCenter", "Orin");
    ASSERT_TRUE(entity);
    const Ref<DialogueCharacter> orin = entity->GetComponent<DialogueCharacter>();
    const Ref<Transform> pivot = entity->GetTransform()->Find("Pivot");
    const Ref<Transform> bubble = pivot->Find("ThinkingBubble");
    EXPECT_FLOAT_EQ(pivot->LocalPosition().x, -DialogueCharacter::kPivotXPos);
    EXPECT_FLOAT_EQ(bubble->LocalPosition().x, -DialogueCharacter::kThinkingBubbleXPos);
    EXPECT_EQ(bubble->LocalScale(), Vector3(-1, 1, 1));
    ASSERT_TRUE(orin->currentPose);
    EXPECT_EQ(orin->currentPose->Name(), "Happy");
    EXPECT_TRUE(pivot->Find("Happy")->Entity()->IsActiveSelf());
    EXPECT_FALSE(pivot->Find("Neutral")->Entity()->IsActiveSelf());
    orin->SetPose(Corner::LeftCenter, "Unknown", false);
    EXPECT_FALSE(orin->currentPose);
    EXPECT_FALSE(pivot->Find("Happy")->Entity()->IsActiveSelf());
    EXPECT_FLOAT_EQ(pivot->LocalPosition().x, DialogueCharacter::kPivotXPos);
    EXPECT_FLOAT_EQ(bubble->LocalPosition().x, DialogueCharacter::kThinkingBubbleXPos);
    EXPECT_EQ(bubble->LocalScale(), Vector3(1, 1, 1));
    orin->SetPose(Corner::LeftCenter, "Happy", false);

    // Listening a second time starts no new shrink, which would still be on its way.
    RunSeconds(1);
    orin->SetupCharacterView(true, true);
    RunSeconds(0.3f);
    orin->SetupCharacterView(true, true);
    RunSeconds(0.25f);
    EXPECT_NEAR(entity->GetTransform()->LocalScale().x, DialogueCharacter::kUnselectedScale, 1e-4f);
    const auto pictureMaterial = [&] { return pivot->Find("Happy")->Entity()->GetComponent<Image>()->GetMaterial(); };
    EXPECT_EQ(pictureMaterial(), Resources::Load<Material>("Materials/Grey"));
    orin->SetupCharacterView(false, false);
    RunSeconds(0.6f);
    EXPECT_NEAR(entity->GetTransform()->LocalScale().x, DialogueCharacter::kSelectedScale, 1e-4f);
    EXPECT_EQ(pictureMaterial(), Resources::Load<Material>("Materials/Default"));

    // Its clips play through its content animator: out of sight and back, fading.
    EXPECT_EQ(orin->GetAnimationNames(), (std::vector<std::string>{"Show", "Hide"}));
    ui->StartRoutine(orin->Hide());
    RunSeconds(0.5f);
    EXPECT_FALSE(entity->IsActiveSelf());
    ui->StartRoutine(orin->Show());
    RunFrames(1);
    EXPECT_TRUE(entity->IsActiveSelf());
    EXPECT_LT(entity->GetComponent<CanvasGroup>()->alpha, 1);
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(entity->GetComponent<CanvasGroup>()->alpha, 1);
}

TEST_F(DialogueUITest, ASpeakersThoughtShowsItsIconOverThePictureAndInsideTheScreen) {
    // The camp's last line: Orin, with his idea, thinks of the nest that comes next.
    Dialogue2DCharacter orin = Entry("Orin", Corner::LeftLeft, "LID_CS_CAMP_3");
    orin.pose = E2dLoopAnimation::Idea;
    orin.iconID = "Buildings/nest";
    ui->SetDialogue({orin, Entry("Mira", Corner::RightRight)});
    RunSeconds(1);
    const Ref<VelderEntity> portrait = Portrait("LeftLeft", "Orin");
    ASSERT_TRUE(portrait);
    const Ref<Transform> bubble = portrait->GetTransform()->Find("Pivot/ThinkingBubble");
    const Ref<Transform> idea = portrait->GetTransform()->Find("Pivot/Idea");
    ASSERT_TRUE(bubble && idea);
    EXPECT_TRUE(bubble->Entity()->IsActiveInHierarchy());
    const Ref<Image> icon = bubble->Find("Icon")->Entity()->GetComponent<Image>();
    EXPECT_EQ(icon->OverrideSprite(), Resources::Load<Sprite>("Buildings/nest"));
    // Drawn after the picture, so that the hat does not stand in front of the bubble and hide the nest.
    EXPECT_GT(bubble->SiblingIndex(), idea->SiblingIndex());
    const Rect thought = RectTransformUtility::ScreenRect(*bubble->Entity()->GetComponent<RectTransform>());
    const Rect picture = RectTransformUtility::ScreenRect(*idea->Entity()->GetComponent<RectTransform>());
    EXPECT_GE(thought.x, 0);
    EXPECT_LE(thought.XMax(), static_cast<float>(Screen::Width()));
    EXPECT_LE(thought.YMax(), static_cast<float>(Screen::Height()));
    // Above the face, around the top of the picture.
    EXPECT_GT(thought.y + thought.height / 2, picture.YMax() - picture.height / 10)
        << thought.y << " " << picture.YMax();

    // The next line without an icon puts the thought away.
    ui->SetDialogue({Entry("Orin", Corner::LeftLeft, "LID_CS_CAMP_1"), Entry("Mira", Corner::RightRight)});
    EXPECT_FALSE(bubble->Entity()->IsActiveSelf());
}

TEST_F(DialogueUITest, HidingThePanelHidesThePortraitsAndShowingItAgainTouchesThemOnlyWhenItWasHidden) {
    ui->SetDialogue({Entry("Orin", Corner::LeftLeft, "LID_CS_CAMP_1"), Entry("Mira", Corner::RightRight)});
    const Ref<VelderEntity> orin = Portrait("LeftLeft", "Orin");
    const Ref<VelderEntity> mira = Portrait("RightRight", "Mira");
    ASSERT_TRUE(orin && mira);

    mira->SetActive(false);
    ui->SetActiveDialoguePanel(true);
    EXPECT_FALSE(mira->IsActiveSelf());

    ui->SetActiveDialoguePanel(false);
    EXPECT_FALSE(At("Dialogue")->Entity()->IsActiveSelf());
    EXPECT_FALSE(orin->IsActiveSelf());
    EXPECT_TRUE(At("Dialogue/NamePlate"));

    ui->SetActiveDialoguePanel(true);
    EXPECT_TRUE(orin->IsActiveSelf());
    EXPECT_TRUE(mira->IsActiveSelf());
}

TEST_F(DialogueUITest, TheSkipButtonWaitsForItsUnlockAndForgetsItsActionWhenDisabled) {
    int skipped = 0;
    ui->SetSkipButton(Callback<>::Unowned([&] { ++skipped; }));
    EXPECT_FALSE(At("Skip")->Entity()->IsActiveSelf());
    ui->OnSkipCutsceneClicked();
    EXPECT_EQ(skipped, 1);
    ui->DisableSkipButton();
    ui->OnSkipCutsceneClicked();
    EXPECT_EQ(skipped, 1);
}

// On an upright phone every text of the first three missions' cutscenes reads at 14 pixels or more, in English and in
// Spanish: each line in its panel, with its speaker's name and the hint to tap, and the banners of those missions.
TEST_F(DialogueUITest, EveryLineOfTheFirstMissionsReadsAtFourteenPixelsOrMoreUpright) {
    const Ref<MissionsTypeModel> missions = Services::Resolve<ConfigModel>()->Missions;
    Screen::SetResolution(720, 1280);
    Testing::InEachLanguage([&](const std::string& language) {
        for (const char* line : {"LID_CS_CAMP_1", "LID_CS_CAMP_2", "LID_CS_CAMP_3", "LID_CS_NEST_1",
                                 "LID_CS_NEST_MENDED_1", "LID_CS_NEST_MENDED_2", "LID_CS_NEST_MENDED_3",
                                 "LID_CS_SIGNAL_FIRE_1", "LID_CS_SIGNAL_FIRE_2", "LID_CS_SIGNAL_FIRE_3"}) {
            for (const Corner corner : {Corner::LeftLeft, Corner::RightRight}) {
                ui->SetDialogue({Entry("Orin", corner, line), Entry("Mira", Corner::LeftCenter)});
                RunSeconds(6);
                EXPECT_EQ(Testing::TextsSmallerThan(ui->Entity(), 14), std::vector<std::string>{})
                    << language << ", " << line;
            }
        }
        ui->SetActiveDialoguePanel(false);
        for (const int id : {1, 2, 3}) {
            ui->SetMission(missions->GetMissionById(id));
            RunSeconds(1);
            EXPECT_EQ(Testing::TextsSmallerThan(ui->Entity(), 14), std::vector<std::string>{})
                << language << ", mission " << id;
            RunSeconds(2);
        }
        ui->FinishCinematic();
    });
    Screen::SetResolution(1280, 720);
}

TEST_F(DialogueUITest, MissionBannersTakeTheirTurnsAndShowTheDragonThatEachMissionInvolves) {
    const Ref<MissionsTypeModel> missions = Services::Resolve<ConfigModel>()->Missions;
    const Ref<RectTransform> banner = At("Mission").As<RectTransform>();
    const float rest = banner->AnchoredPosition().y;
    // The first gives an egg; the third needs dragon 9, which the player does not have.
    for (const int id : {1, 3}) {
        ui->SetMission(missions->GetMissionById(id));
    }
    RunFrames(1);
    EXPECT_EQ(LabelAt("Mission/Text"), ZarnTextUtils::GetText("LID_MISSION_1_NAME"));
    EXPECT_EQ(LabelAt("Mission/Heading/Text"), ZarnTextUtils::GetText("LID_NEW_GOAL"));
    EXPECT_TRUE(At("Mission/Dragon/Reward")->Entity()->IsActiveSelf());
    EXPECT_FALSE(At("Mission/Dragon/Required")->Entity()->IsActiveSelf());
    EXPECT_EQ(LabelAt("Mission/Dragon/Label"), ZarnTextUtils::GetText("LID_MISSION_REWARD_DRAGON"));
    RunSeconds(1);
    EXPECT_FLOAT_EQ(banner->AnchoredPosition().y, rest - 350);

    // Shown for 1.5 s, half a second to leave and half a second's pause: the next one comes 2.5 s after the first.
    RunSeconds(1.4f);
    EXPECT_EQ(LabelAt("Mission/Text"), ZarnTextUtils::GetText("LID_MISSION_1_NAME"));
    RunSeconds(0.2f);
    EXPECT_EQ(LabelAt("Mission/Text"), ZarnTextUtils::GetText("LID_MISSION_3_NAME"));
    EXPECT_FALSE(At("Mission/Dragon/Reward")->Entity()->IsActiveSelf());
    EXPECT_TRUE(At("Mission/Dragon/Required")->Entity()->IsActiveSelf());
    EXPECT_EQ(LabelAt("Mission/Dragon/Label"), ZarnTextUtils::GetText("LID_MISSION_REQUIRES_DRAGON"));
    EXPECT_EQ(At("Mission/Dragon/Required/Portrait")->Entity()->GetComponent<Image>()->GetMaterial(),
              Resources::Load<Material>("Materials/Grey"));

    // The end of the cutscene takes a banner that is still coming down straight back.
    RunSeconds(0.2f);
    ui->FinishCinematic();
    EXPECT_FLOAT_EQ(banner->AnchoredPosition().y, rest);

    // The same dragon, once the player has it, shows in its own colours.
    banner->Entity()->GetComponent<UIMissionTimelineController>()->SetMission(
        missions->GetMissionById(3), Services::Resolve<ConfigModel>()->Dragons->GetDragonTypeById(9), true, false);
    RunSeconds(2.4f);
    EXPECT_TRUE(At("Mission/Dragon/Required")->Entity()->IsActiveSelf());
    EXPECT_EQ(At("Mission/Dragon/Required/Portrait")->Entity()->GetComponent<Image>()->GetMaterial(), nullptr);
}

// The banner keeps its time on the services, not on itself: a cutscene layer hidden while a banner shows, and shown
// again later, has the banner back at rest and the next one in its turn. Had the hiding stopped the banner's timing,
// it would have stood down over the screen from then on.
TEST_F(DialogueUITest, ABannerHiddenWithItsLayerMidwayIsBackAtRestWhenTheLayerShowsAgain) {
    const Ref<MissionsTypeModel> missions = Services::Resolve<ConfigModel>()->Missions;
    const Ref<RectTransform> banner = At("Mission").As<RectTransform>();
    const float rest = banner->AnchoredPosition().y;
    ui->SetMission(missions->GetMissionById(1));
    RunSeconds(1);
    ASSERT_FLOAT_EQ(banner->AnchoredPosition().y, rest - 350);
    ui->Entity()->SetActive(false);
    RunSeconds(2);
    ui->SetMission(missions->GetMissionById(3));
    ui->Entity()->SetActive(true);
    EXPECT_FLOAT_EQ(banner->AnchoredPosition().y, rest);
    RunFrames(1);
    EXPECT_EQ(LabelAt("Mission/Text"), ZarnTextUtils::GetText("LID_MISSION_3_NAME"));
    RunSeconds(1);
    EXPECT_FLOAT_EQ(banner->AnchoredPosition().y, rest - 350);
}

// The new goal that the camp's last line announces leaves Orin's thought of the nest in view at every shape: the banner
// steps aside from the bubble, inside the screen, rather than covering it for its second and a half across. The same
// thought on Mira's side, at the right, sends it the other way; with none it hangs from the middle.
TEST_F(DialogueUITest, ANewGoalsBannerLeavesTheSpeakersThoughtInViewAtEveryShape) {
    const Ref<MissionTypeModel> nest = Services::Resolve<ConfigModel>()->Missions->GetMissionById(2);
    const Ref<RectTransform> banner = At("Mission").As<RectTransform>();
    const auto thinking = [&](const char* name, Corner corner, const char* other, Corner otherCorner) {
        Dialogue2DCharacter entry = Entry(name, corner, "LID_CS_CAMP_3");
        entry.pose = E2dLoopAnimation::Idea;
        entry.iconID = "Buildings/nest";
        ui->SetDialogue({entry, Entry(other, otherCorner)});
    };
    for (const auto [width, height] :
         {std::pair{1280, 720}, {1024, 768}, {2560, 1080}, {720, 1280}, {1080, 1920}, {1536, 2048}}) {
        Screen::SetResolution(width, height);
        const std::string shape = std::to_string(width) + "x" + std::to_string(height);
        for (const auto& [name, corner, other, otherCorner] :
             {std::tuple{"Orin", Corner::LeftLeft, "Mira", Corner::RightRight},
              {"Mira", Corner::RightRight, "Orin", Corner::LeftLeft}}) {
            thinking(name, corner, other, otherCorner);
            ui->SetMission(nest);
            // Down and still, and the speaker grown to the front.
            RunSeconds(1);
            const Ref<VelderEntity> portrait = Portrait(corner == Corner::LeftLeft ? "LeftLeft" : "RightRight", name);
            ASSERT_TRUE(portrait) << name;
            const Rect thought = RectTransformUtility::ScreenRect(
                *portrait->GetTransform()->Find("Pivot/ThinkingBubble")->Entity()->GetComponent<RectTransform>());
            const Rect shown = Testing::DrawnUiArea(banner->Entity());
            EXPECT_FALSE(shown.Overlaps(thought)) << name << "'s thought at " << shape;
            EXPECT_GE(shown.x, 0) << shape;
            EXPECT_LE(shown.XMax(), static_cast<float>(width)) << shape;
            RunSeconds(2);
        }
        ui->SetDialogue({Entry("Orin", Corner::LeftLeft, "LID_CS_CAMP_1"), Entry("Mira", Corner::RightRight)});
        ui->SetMission(nest);
        RunSeconds(1);
        EXPECT_NEAR(RectTransformUtility::ScreenRect(*banner).Center().x, static_cast<float>(width) / 2, 0.5f) << shape;
        RunSeconds(2);
    }
    Screen::SetResolution(1280, 720);
}

// Upright the skip button in the top right corner stands across the banner's way: a new goal's banner comes down past
// it and goes back up past it, behind it. In every frame of both slides, wherever the two meet, the button is drawn
// over the banner, and the slides keep their half second each.
TEST_F(DialogueUITest, UprightABannerSlidesBehindTheSkipButtonNeverOverIt) {
    const Ref<MissionsTypeModel> missions = Services::Resolve<ConfigModel>()->Missions;
    const Ref<RectTransform> banner = At("Mission").As<RectTransform>();
    const Ref<VelderEntity> skip = At("Skip")->Entity();
    const float rest = banner->AnchoredPosition().y;
    // Shown while skipping is unlocked.
    skip->SetActive(true);
    std::vector<CanvasItem> drawn;
    const auto shown = [](const CanvasItem& item) {
        return item.graphic && item.graphic->GetColor().a > 0 && item.graphic->Entity()->IsActiveInHierarchy();
    };
    const auto within = [](const CanvasItem& item, const Ref<VelderEntity>& widget) {
        return item.graphic->GetTransform()->IsChildOf(widget->GetTransform());
    };
    for (const auto [width, height] : {std::pair{720, 1280}, {1080, 2340}, {1536, 2048}}) {
        Screen::SetResolution(width, height);
        const std::string shape = std::to_string(width) + "x" + std::to_string(height);
        ui->SetMission(missions->GetMissionById(3));
        int crossed = 0;
        int crossedSettled = 0;
        for (int frame = 1; frame <= 150; ++frame) {
            RunFrames(1, 1.f / 60);
            if (frame == 30) {
                EXPECT_FLOAT_EQ(banner->AnchoredPosition().y, rest - 410) << shape << ": down in half a second";
            }
            if (frame == 120) {
                EXPECT_FLOAT_EQ(banner->AnchoredPosition().y, rest) << shape << ": back up half a second later";
            }
            CollectCanvasItems(*ui->Entity()->GetComponent<Canvas>(), drawn);
            for (std::size_t under = 0; under < drawn.size(); ++under) {
                if (!shown(drawn[under]) || !within(drawn[under], banner->Entity())) {
                    continue;
                }
                const Rect part = RectTransformUtility::ScreenRect(*drawn[under].graphic->GetRectTransform());
                for (std::size_t other = 0; other < drawn.size(); ++other) {
                    if (!shown(drawn[other]) || !within(drawn[other], skip)) {
                        continue;
                    }
                    const Rect button = RectTransformUtility::ScreenRect(*drawn[other].graphic->GetRectTransform());
                    if (part.Overlaps(button)) {
                        crossed += 1;
                        crossedSettled += frame > 30 && frame < 90 ? 1 : 0;
                        EXPECT_LT(under, other)
                            << shape << ", frame " << frame << ": " << drawn[under].graphic->Entity()->Name()
                            << " over the button's " << drawn[other].graphic->Entity()->Name();
                    }
                }
            }
        }
        // The banner's way did cross the button's place, so the frames above saw it pass; settled, it stands clear
        // below the button.
        EXPECT_GT(crossed, 0) << shape;
        EXPECT_EQ(crossedSettled, 0) << shape;
        // The pause after the slide back, before the next banner may come.
        RunSeconds(0.5f);
    }
    Screen::SetResolution(1280, 720);
}

// A done goal's banner is ticked and green, its title on a green ribbon where a new goal's stands on the blue one, not
// alone across the panel's top edge over the map behind it.
TEST_F(DialogueUITest, ACompletedBannerShowsTheTickAndItsColourAndTheNextNewGoalTheRibbonAgain) {
    const auto expectTitleOnTheRibbon = [&](const std::string& ribbonPath, const char* look) {
        const Ref<Transform> ribbon = At(ribbonPath);
        ASSERT_TRUE(ribbon->Entity()->IsActiveInHierarchy()) << look;
        const Rect backing = RectTransformUtility::ScreenRect(*ribbon.As<RectTransform>());
        const Rect title = Testing::DrawnUiArea(At("Mission/Heading/Text")->Entity());
        EXPECT_TRUE(backing.Contains(title.Center())) << look;
        EXPECT_GE(title.x, backing.x) << look;
        EXPECT_LE(title.XMax(), backing.XMax()) << look;
    };
    const Ref<MissionsTypeModel> missions = Services::Resolve<ConfigModel>()->Missions;
    ui->SetCoreMission(missions->GetMissionById(2), true);
    ui->SetMission(missions->GetMissionById(4));
    RunFrames(1);
    EXPECT_EQ(LabelAt("Mission/Heading/Text"), ZarnTextUtils::GetText("LID_GOAL_COMPLETE_TITLE"));
    EXPECT_TRUE(At("Mission/Done")->Entity()->IsActiveSelf());
    EXPECT_FALSE(At("Mission/Ribbon")->Entity()->IsActiveSelf());
    expectTitleOnTheRibbon("Mission/Done/Ribbon", "done");
    EXPECT_FALSE(At("Mission/Dragon/Reward")->Entity()->IsActiveSelf());
    EXPECT_FALSE(At("Mission/Dragon/Required")->Entity()->IsActiveSelf());
    const Ref<Image> background = At("Mission")->Entity()->GetComponent<Image>();
    EXPECT_EQ(background->GetColor(), *Color::Parse("#e4f5c8"));

    RunSeconds(2.6f);
    EXPECT_EQ(LabelAt("Mission/Text"), ZarnTextUtils::GetText("LID_MISSION_4_NAME"));
    EXPECT_EQ(LabelAt("Mission/Heading/Text"), ZarnTextUtils::GetText("LID_NEW_GOAL"));
    EXPECT_FALSE(At("Mission/Done")->Entity()->IsActiveSelf());
    EXPECT_TRUE(At("Mission/Ribbon")->Entity()->IsActiveSelf());
    expectTitleOnTheRibbon("Mission/Ribbon", "new");
    EXPECT_EQ(background->GetColor(), Color::FromBytes(255, 252, 236));
}

/// The dragons map announces each step of its missions, and keeps no more than two banners waiting.
class CoreMissionBannerTest : public Testing::CoreMapTest {
protected:
    /// Opens the map with the banners' layer over it, and notes where the banner rests.
    void OpenWithBanners() {
        OpenMap(Player(""));
        ui = VelderEntityUtils::SpawnPrefabResource<UITimelineController>("GUI_Timeline");
        RunFrames(1);
        banner = ui->GetTransform()->Find("Mission").As<RectTransform>();
        rest = banner->AnchoredPosition().y;
    }

    /// Has a mission announced on a screen of that size: how far its banner has come down a second later.
    float DropBanner(int width, int height) {
        Screen::SetResolution(width, height);
        ui->SetCoreMission(Services::Resolve<ConfigModel>()->Missions->GetMissionById(102), false);
        RunSeconds(1);
        return rest - banner->AnchoredPosition().y;
    }

    Ref<UITimelineController> ui;
    Ref<RectTransform> banner;
    float rest = 0;
};

// A level started while a banner shows over the dragons map takes the banner with the map, and its timing ends
// quietly.
TEST_F(CoreMissionBannerTest, ABannerThatGoesWithTheMapMidwayEndsQuietly) {
    OpenWithBanners();
    ASSERT_GT(DropBanner(1280, 720), 0);
    // On its way to the board the game passes through the loading screen.
    SceneManager::LoadScene(hub->CurrentCoreScene());
    RunFrames(2);
    SceneManager::LoadScene(hub->CurrentCoreScene());
    RunSeconds(3);
}

TEST_F(CoreMissionBannerTest, ARequestIsDroppedWhileTwoBannersWait) {
    OpenMap(Player(""));
    const auto ui = VelderEntityUtils::SpawnPrefabResource<UITimelineController>("GUI_Timeline");
    const Ref<MissionsTypeModel> missions = Services::Resolve<ConfigModel>()->Missions;
    // Before its start the layer has nothing to show a mission with.
    ui->SetCoreMission(missions->GetMissionById(101), false);
    RunFrames(1);
    for (const int id : {102, 103, 104}) {
        ui->SetCoreMission(missions->GetMissionById(id), false);
    }
    const auto shown = [&] {
        return ui->GetTransform()->Find("Mission/Text")->Entity()->GetComponent<Label>()->Text();
    };
    RunFrames(1);
    EXPECT_EQ(shown(), ZarnTextUtils::GetText("LID_MISSION_CORE_HABITAT_FIRE_NAME"));
    RunSeconds(2.6f);
    EXPECT_EQ(shown(), ZarnTextUtils::GetText("LID_MISSION_CORE_CORAL_NAME"));
    RunSeconds(2.6f);
    EXPECT_EQ(shown(), ZarnTextUtils::GetText("LID_MISSION_CORE_CORAL_NAME"));
}

TEST_F(CoreMissionBannerTest, ABannerWaitsWhileTheMentorSpeaksOrAPopupIsOpenAndKeepsItsTurn) {
    // The second island is already open, so that no opening and its egg come up once the lesson ends.
    OpenMap(WithIslandsOpen(PlayerBeforeFeeding(""), "[1, 2]"));
    ASSERT_TRUE(hub->TutorialManager->IsTutorialStarted());
    const auto ui = VelderEntityUtils::SpawnPrefabResource<UITimelineController>("GUI_Timeline");
    RunFrames(1);
    const Ref<RectTransform> banner = ui->GetTransform()->Find("Mission").As<RectTransform>();
    const float rest = banner->AnchoredPosition().y;
    const auto shown = [&] {
        return ui->GetTransform()->Find("Mission/Text")->Entity()->GetComponent<Label>()->Text();
    };
    const Ref<MissionsTypeModel> missions = Services::Resolve<ConfigModel>()->Missions;
    const std::string fire = ZarnTextUtils::GetText("LID_MISSION_CORE_HABITAT_FIRE_NAME");
    const std::string coral = ZarnTextUtils::GetText("LID_MISSION_CORE_CORAL_NAME");

    // Two goals arrive while Orin speaks: neither comes down over him.
    ui->SetCoreMission(missions->GetMissionById(102), false);
    ui->SetCoreMission(missions->GetMissionById(103), false);
    RunSeconds(3);
    EXPECT_NE(shown(), fire);
    EXPECT_FLOAT_EQ(banner->AnchoredPosition().y, rest);

    // When the lesson ends they come in their order, 2.5 s apart.
    hub->TutorialManager->CompleteTutorial(kFeedTutorial);
    RunFrames(1);
    EXPECT_EQ(shown(), fire);
    RunSeconds(1);
    EXPECT_LT(banner->AnchoredPosition().y, rest);
    RunSeconds(1.4f);
    EXPECT_EQ(shown(), fire);
    RunSeconds(0.2f);
    EXPECT_EQ(shown(), coral);

    // A popup over the map holds the next one until it closes.
    RunSeconds(2.6f);
    const Ref<Tessaro::GUIControl::UIStackController> stack =
        Services::Resolve<Tessaro::GUIControl::UIStackController>();
    ASSERT_EQ(stack->Count(), 0);
    PopupCreationUtils::CreateNotEnoughStarsPopup()->Init(hub, stack);
    RunSeconds(1);
    ui->SetCoreMission(missions->GetMissionById(102), false);
    RunSeconds(3);
    EXPECT_EQ(shown(), coral);
    EXPECT_FLOAT_EQ(banner->AnchoredPosition().y, rest);
    stack->PopImmediate();
    RunFrames(1);
    EXPECT_EQ(shown(), fire);

    // One that is already down when a popup opens goes back up, and comes down again once the popup is closed.
    RunSeconds(2.6f);
    ui->SetCoreMission(missions->GetMissionById(103), false);
    RunSeconds(0.6f);
    ASSERT_EQ(shown(), coral);
    EXPECT_LT(banner->AnchoredPosition().y, rest);
    // It goes up at once: sliding back it would cross the popup's title.
    PopupCreationUtils::CreateNotEnoughStarsPopup()->Init(hub, stack);
    RunFrames(2);
    EXPECT_FLOAT_EQ(banner->AnchoredPosition().y, rest);
    RunSeconds(3);
    EXPECT_FLOAT_EQ(banner->AnchoredPosition().y, rest);
    ui->SetCoreMission(missions->GetMissionById(102), false);
    stack->PopImmediate();
    RunSeconds(1);
    EXPECT_EQ(shown(), coral);
    EXPECT_LT(banner->AnchoredPosition().y, rest);
    RunSeconds(1.6f);
    EXPECT_EQ(shown(), fire);

    // Nor does one that is already on its way back up when a popup opens go on over it.
    RunSeconds(1.6f);
    ASSERT_LT(banner->AnchoredPosition().y, rest);
    ASSERT_EQ(shown(), fire);
    PopupCreationUtils::CreateNotEnoughStarsPopup()->Init(hub, stack);
    RunFrames(2);
    EXPECT_FLOAT_EQ(banner->AnchoredPosition().y, rest);
    stack->PopImmediate();
}

// Over the dragons map's HUD the banner comes down below the resource bar, further where the bar's counters take two
// rows, as on upright phones and tablets, and clear of what stands below the lives heart: "Full", or the time to the
// next life, whose foot the banner's ribbon would otherwise cover. A screen a pixel taller than wide still has them in
// one row, as a square one does, and the banner stands where it stands there: it does not jump ninety units lower as
// soon as height passes width.
TEST_F(CoreMissionBannerTest, ABannerComesDownBelowAsManyRowsAsTheResourceBarTakes) {
    OpenWithBanners();
    const Ref<Transform> lives = hub->MapCoreManager->HUDTileMap->GetTransform()->Find("ResourceBar/Lives");
    ASSERT_TRUE(lives);
    const auto drop = [&](int width, int height) {
        const float down = DropBanner(width, height);
        // The lowest of the bar: the lives' heart, or the time to the next life, or "Full", below it, and the
        // counters of the lower row where there is one.
        float foot = Screen::Height();
        for (const char* part : {"Lives/Icon", "Lives/Countdown", "Stars", "Food"}) {
            foot = std::min(foot, RectTransformUtility::ScreenRect(*lives->Parent()->Find(part).As<RectTransform>()).y);
        }
        for (const char* part : {"Mission", "Mission/Ribbon", "Mission/Heading"}) {
            const Rect drawn = RectTransformUtility::ScreenRect(*ui->GetTransform()->Find(part).As<RectTransform>());
            EXPECT_LE(drawn.YMax(), foot) << part << " over the resource bar on " << width << "x" << height;
        }
        RunSeconds(2);
        return down;
    };
    const float square = drop(1000, 1000);
    EXPECT_FLOAT_EQ(square, 464);
    for (const auto& [width, height] : {std::pair{1001, 1000}, {1000, 1001}, {999, 1000}}) {
        EXPECT_NEAR(drop(width, height), square, 1) << width << "x" << height;
    }
    for (const auto& [width, height] : {std::pair{900, 1000}, {1536, 2048}, {720, 1280}}) {
        EXPECT_FLOAT_EQ(drop(width, height), 560) << width << "x" << height;
    }
    EXPECT_FLOAT_EQ(drop(1280, 720), 464);
}

// The goal that a building's purchase completes is told once the purchase has shown itself: the stars thrown to the
// building and the building standing. "Goal complete: Build a farm" does not come down as Build is tapped, before a
// star has left the bar. Meanwhile the banner waits; it is not dropped.
TEST_F(CoreMissionBannerTest, TheGoalThatAPurchaseCompletesIsToldOnceTheStarsHaveFlownAndTheBuildingStands) {
    OpenMap(Player(""));
    const Ref<VelderEntity> timeline = VelderEntity::Find("GUI_Timeline");
    ASSERT_TRUE(timeline) << "the mission manager's banners";
    const Ref<RectTransform> shownBanner = timeline->GetTransform()->Find("Mission").As<RectTransform>();
    const Ref<Label> heading = shownBanner->Find("Heading/Text")->Entity()->GetComponent<Label>();
    const float resting = shownBanner->AnchoredPosition().y;
    // The new goal of the first farm goes by first.
    RunSeconds(4);
    ASSERT_FLOAT_EQ(shownBanner->AnchoredPosition().y, resting);

    const auto owned = [&] { return static_cast<bool>(hub->PlayerModel->Buildings->GetBuildingByNodeId(5)); };
    const int stars = hub->PlayerModel->Resources->Get("s");
    Map()->BuildingsManager->Build(5);
    float starsPaid = -1;
    float standing = -1;
    float toldAt = -1;
    constexpr float kFrame = 1 / 60.0f;
    for (float seconds = kFrame; seconds < 8 && (toldAt < 0 || standing < 0); seconds += kFrame) {
        RunFrames(1, kFrame);
        if (starsPaid < 0 && hub->PlayerModel->Resources->Get("s") < stars) {
            starsPaid = seconds;
        }
        if (standing < 0 && owned()) {
            standing = seconds;
        }
        if (toldAt < 0 && shownBanner->AnchoredPosition().y < resting) {
            toldAt = seconds;
        }
    }
    ASSERT_GE(starsPaid, 0) << "the stars are paid";
    ASSERT_GE(standing, 0) << "the farm stands";
    ASSERT_GE(toldAt, 0) << "the goal is told";
    EXPECT_EQ(heading->Text(), ZarnTextUtils::GetText("LID_GOAL_COMPLETE_TITLE"));
    EXPECT_GT(toldAt, std::max(starsPaid, standing) + 1)
        << "told at " << toldAt << " s, the farm stood at " << standing;
}

TEST_F(CoreMissionBannerTest, ABannerAfterTheResourceBarIsGoneComesDownAsTheScreensShapeSays) {
    OpenWithBanners();
    // A screen a little taller than wide still has the bar's counters in one row; without the bar it counts as
    // upright.
    EXPECT_NEAR(DropBanner(1000, 1001), 464, 1);
    RunSeconds(2);
    Destroy(hub->MapCoreManager->HUDTileMap->GetTransform()->Find("ResourceBar")->Entity());
    RunFrames(1);
    EXPECT_FLOAT_EQ(DropBanner(1000, 1001), 560);
}

} // namespace
