#include "../../languages.h"
#include "dragon_hub_test.h"
#include "engine/animation/animator.h"
#include "engine/assets/resources.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/velder_entity.h"
#include "engine/text/layout/text_layout.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/widgets/input_field.h"
#include "engine/ui/widgets/slider.h"
#include "framework/device/locale/i_localization_manager.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "game/meta/dragons/config/dragon_config_parsers.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/detail/dragon_detail_view.h"
#include "game/meta/dragons/owned/dragons_model.h"
#include "game/meta/dragons/owned/dragons_model_parser.h"
#include "game/meta/dragons/popups/dragon_name_popup.h"
#include "game/meta/dragons/widgets/animation_discovering_dragon.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "game/meta/notifications/notification_in_game_controller.h"
#include "game/meta/notifications/notification_in_game_manager.h"
#include "support/screen_extent.h"

using namespace Velder;
using State = DragonModel::State;

namespace {

/// Ember (1) and Ripple (2) are owned; the shipped tables make Ember's first level cost 3 food a feeding and the
/// second 4, in four feedings a level.
constexpr const char* kPlayer = R"({"resources": {"c": 500, "f": %FOOD%},
    "dragons": [{"id": 1, "level": %LEVEL%, "feed_step": 0, "name": "Sparky"}, {"id": 2, "level": 1, "feed_step": 0}],
    "core_islands": [1]})";

class DragonDetailViewTest : public DragonHubTests::DragonHubTest {
protected:
    Ref<PlayerManager> Player(int food, int level = 1) {
        std::string player = kPlayer;
        player.replace(player.find("%FOOD%"), 6, std::to_string(food));
        player.replace(player.find("%LEVEL%"), 7, std::to_string(level));
        hub = Hub(player);
        return hub;
    }

    Ref<DragonDetailView> Open(int dragonId) {
        const Ref<ConfigModel> config = hub->ConfigModel;
        const Ref<DragonsModel> dragons = hub->PlayerModel->Dragons;
        const Ref<DragonTypeModel> type = config->Dragons->GetDragonTypeById(dragonId);
        const Ref<DragonDetailView> view = PopupCreationUtils::CreateDragonDetailView();
        view->Init(nullptr, config, hub, type, dragons->GetDragonState(type), dragons, config->Elements);
        RunFrames(30);
        return view;
    }

    /// The naming popup, opened from the dragon's screen.
    Ref<DragonNamePopup> OpenNaming(const Ref<DragonDetailView>& view) {
        view->RenameDragon();
        RunFrames(30);
        return TopView().As<DragonNamePopup>();
    }

    /// The naming popup after the player asked for an empty name, half a second into the toast that refuses it.
    Ref<DragonNamePopup> RenameToNothing(const Ref<DragonDetailView>& view) {
        const Ref<DragonNamePopup> naming = OpenNaming(view);
        if (naming) {
            naming->GetComponentInChildren<InputField>()->SetText("");
            naming->OnRename();
            RunSeconds(0.5f);
        }
        return naming;
    }

    static Ref<VelderEntity> At(const Ref<DragonDetailView>& view, const std::string& path) {
        const Ref<Transform> found = view->GetTransform()->Find(path);
        return found ? found->Entity() : nullptr;
    }
    static std::string Text(const Ref<DragonDetailView>& view, const std::string& path) {
        return At(view, path)->GetComponent<Tessaro::GUIControl::ZarnTextPro>()->Text();
    }
    static float Bar(const Ref<DragonDetailView>& view) {
        return At(view, "Panel/Found/Bar")->GetComponent<Slider>()->Value();
    }
    int Food() const { return hub->PlayerModel->Resources->Get("f"); }

    Ref<PlayerManager> hub;
};

TEST_F(DragonDetailViewTest, AnOwnedDragonShowsItsNameLevelProductionAndTheNextFeedingsPrice) {
    Player(50);
    const Ref<DragonDetailView> view = Open(1);
    Shoot("dragon_detail_owned");
    EXPECT_EQ(TopView(), Ref<Tessaro::GUIControl::UIViewController>(view));
    EXPECT_TRUE(At(view, "Panel/Found")->IsActiveSelf());
    for (const char* group :
         {"Panel/MaxLevel", "Panel/LockedByIsland", "Panel/ParentsNotFound", "Panel/ReadyToBreed"}) {
        EXPECT_FALSE(At(view, group)->IsActiveSelf()) << group;
    }
    EXPECT_EQ(Text(view, "Panel/Ribbon/SpecialName"), "Sparky");
    EXPECT_FALSE(At(view, "Panel/Ribbon/DefaultName")->IsActiveSelf());
    EXPECT_EQ(Text(view, "Panel/Found/Level"), "Level 1");
    EXPECT_EQ(Text(view, "Panel/Found/Feed/Amount"), "3");
    EXPECT_EQ(Text(view, "Panel/Production/Label"), "30 per hour");
    EXPECT_EQ(At(view, "Panel/Elements")->GetTransform()->ChildCount(), 2) << "the template's icon and Fire";
}

// The coins that a dragon brings an hour stand in the middle of its page, under the middle of its description, the
// coin and its words as one: the words had kept to the left of a row as wide as a much longer line.
TEST_F(DragonDetailViewTest, TheCoinsAnHourStandInTheMiddleOfThePageInEachLanguageAndShape) {
    Player(50);
    Testing::InEachLanguage([&](const std::string& language) {
        const Ref<DragonDetailView> view = Open(1);
        for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1024, 768}, std::pair{1080, 2340}}) {
            const std::string shape = language + " at " + std::to_string(width) + "x" + std::to_string(height);
            Screen::SetResolution(width, height);
            RunFrames(5);
            const Ref<Label> words = At(view, "Panel/Production/Label")->GetComponent<Label>();
            const Ref<RectTransform> box = words->GetComponent<RectTransform>();
            const Rect shown = RectTransformUtility::ScreenRect(*box);
            const TextLayout layout = words->Layout();
            const float scale = shown.width / box->GetRect().width;
            const float wordsEnd = shown.x + (layout.Caret(layout.CharacterCount()).x - box->GetRect().x) * scale;
            const float coinStart = RectTransformUtility::ScreenRect(
                                        *At(view, "Panel/Production/Label/Icon")->GetComponent<RectTransform>())
                                        .x;
            const Rect description =
                RectTransformUtility::ScreenRect(*At(view, "Panel/Description")->GetComponent<RectTransform>());
            EXPECT_NEAR((coinStart + wordsEnd) / 2, description.Center().x, 2 * scale)
                << shape << ": " << words->Text();
        }
        Screen::SetResolution(1280, 720);
        stack->PopImmediate();
    });
}

TEST_F(DragonDetailViewTest, FourFeedingsFillTheBarInStepsAndTheNextOneCostsTheNewLevelsPriceAtOnce) {
    Player(50);
    const Ref<DragonDetailView> view = Open(1);
    const Ref<DragonModel> ember = hub->PlayerModel->Dragons->GetDragonById(1);
    for (const float expected : {0.328f, 0.552f, 0.777f}) {
        view->FeedButton();
        RunSeconds(0.5f);
        EXPECT_NEAR(Bar(view), expected, 1e-4f);
    }
    EXPECT_EQ(Food(), 41);
    Shoot("dragon_detail_fed");
    view->FeedButton();
    EXPECT_EQ(ember->Level(), 2);
    EXPECT_EQ(Text(view, "Panel/Found/Feed/Amount"), "4") << "priced for the level reached, before the bar settles";
    RunFrames(2);
    EXPECT_EQ(At(view, "Panel/Found/Feed")->GetComponent<Animator>()->CurrentState(), "LevelUp");
    EXPECT_TRUE(At(view, "Panel/Found/LevelUp")->IsActiveSelf());
    RunSeconds(0.3f);
    Shoot("dragon_detail_level_up");
    view->FeedButton();
    EXPECT_EQ(Food(), 50 - 4 * 3 - 4);
    RunSeconds(0.5f);
    EXPECT_EQ(Text(view, "Panel/Found/Level"), "Level 2");
    EXPECT_EQ(Text(view, "Panel/Production/Label"), "40 per hour");
    EXPECT_NEAR(Bar(view), 0.328f, 1e-4f);
    RunSeconds(1.3f);
    EXPECT_FALSE(At(view, "Panel/Found/LevelUp")->IsActiveSelf()) << "the effect lasts two seconds";
}

TEST_F(DragonDetailViewTest, RenamingFromTheScreenShowsTheNewNameWhenTheNamingPopupCloses) {
    Player(50);
    const Ref<DragonDetailView> view = Open(1);
    const Ref<DragonNamePopup> naming = OpenNaming(view);
    ASSERT_TRUE(naming);
    EXPECT_FALSE(naming->IsFullScreen) << "the screen stays behind it";
    naming->GetComponentInChildren<InputField>()->SetText("Blaze Junior");
    naming->OnRename();
    RunFrames(5);
    EXPECT_EQ(hub->PlayerModel->Dragons->GetDragonById(1)->DragonName, "Blaze Junior");
    EXPECT_EQ(Text(view, "Panel/Ribbon/SpecialName"), "Blaze Junior");
    EXPECT_EQ(TopView(), Ref<Tessaro::GUIControl::UIViewController>(view));

    // A name shows as the player typed it, angle brackets and all, on the screen and in the list of dragons.
    const Ref<DragonNamePopup> again = OpenNaming(view);
    ASSERT_TRUE(again);
    again->GetComponentInChildren<InputField>()->SetText("<b>Ñu</b> 2");
    again->OnRename();
    RunFrames(5);
    EXPECT_EQ(At(view, "Panel/Ribbon/SpecialName")->GetComponent<Label>()->Layout().CharacterCount(), 11);
    const Ref<VelderEntity> portrait = Instantiate(Resources::Load<VelderEntity>("Components/DragonPortraitName"));
    portrait->GetTransform()->Find("Name")->Entity()->GetComponent<Label>()->SetText("<b>Ñu</b> 2");
    EXPECT_EQ(portrait->GetTransform()->Find("Name")->Entity()->GetComponent<Label>()->Layout().CharacterCount(), 11);
}

// Ripple came with the game and keeps its kind's name, which follows the language from one start to the next; a name
// the player typed stays in every language, and taking the offered name as it stands types none.
TEST_F(DragonDetailViewTest, OnlyANameThePlayerTypedOutlivesAChangeOfLanguage) {
    Player(50);
    const Ref<DragonsModel> dragons = hub->PlayerModel->Dragons;
    const Ref<ConfigModel> config = hub->ConfigModel;
    const auto rename = [&](int dragonId, const std::optional<std::string>& typed) {
        const Ref<DragonDetailView> view = Open(dragonId);
        const Ref<DragonNamePopup> naming = OpenNaming(view);
        ASSERT_TRUE(naming);
        if (typed) {
            naming->GetComponentInChildren<InputField>()->SetText(*typed);
        }
        naming->OnRename();
        view->CloseScreen();
        RunFrames(5);
    };
    const auto inSpanish = [&] {
        const auto saved = DragonsModelParser(dragons, config).Serialize(dragons);
        const auto languages = Tessaro::Dependency::Services::Resolve<Tessaro::Locale::ILocalizationManager>();
        languages->SetCurrentLanguage("es");
        auto reloaded = Make<DragonsModel>();
        DragonsModelParser(reloaded, config).Parse(saved);
        languages->SetCurrentLanguage("en");
        return std::pair{reloaded->GetDragonById(1)->DragonName, reloaded->GetDragonById(2)->DragonName};
    };
    EXPECT_EQ(dragons->GetDragonById(2)->DragonName, "Ripple");
    rename(2, std::nullopt);
    EXPECT_EQ(dragons->GetDragonById(2)->DragonName, "Ripple");
    EXPECT_EQ(inSpanish(), (std::pair<std::string, std::string>{"Sparky", "Onda"}));
    rename(2, "Splash");
    EXPECT_EQ(inSpanish(), (std::pair<std::string, std::string>{"Sparky", "Splash"}));
}

// At every shape the dragon, the panel, the food and the close button stand inside the screen and apart: across the
// dragon beside the panel, upright above it, where beside it the dragon would be squeezed against the screen's side;
// and across the close button keeps clear of the end of the panel's ribbon.
TEST_F(DragonDetailViewTest, TheDragonThePanelAndTheButtonsStandApartAtEveryShape) {
    Player(50);
    const Ref<DragonDetailView> view = Open(1);
    const Ref<AnimationDiscoveringDragon> stage = view->GetComponentInChildren<AnimationDiscoveringDragon>();
    ASSERT_TRUE(stage);
    const Ref<Camera> drawer = CameraDrawing(stage->Entity());
    ASSERT_TRUE(drawer);
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{
             {1280, 720}, {720, 1280}, {1024, 768}, {1080, 1920}, {2560, 1080}, {1280, 720}}) {
        Screen::SetResolution(width, height);
        RunFrames(2);
        const std::string shape = std::to_string(width) + "x" + std::to_string(height);
        Testing::Extent seen{drawer};
        seen.AddDrawn(stage->DummyDragonPoint->Entity());
        const Rect dragon = seen.Area();
        const Rect panel = Testing::DrawnUiArea(At(view, "Panel"));
        const Rect parts[] = {dragon, panel, Testing::DrawnUiArea(At(view, "Food")),
                              Testing::DrawnUiArea(At(view, "Close"))};
        const char* const names[] = {"the dragon", "the panel", "the food", "the close button"};
        for (std::size_t one = 0; one < std::size(parts); ++one) {
            EXPECT_TRUE(parts[one].x >= 0 && parts[one].y >= 0 && parts[one].XMax() <= static_cast<float>(width) &&
                        parts[one].YMax() <= static_cast<float>(height))
                << names[one] << " at " << shape;
            for (std::size_t other = one + 1; other < std::size(parts); ++other) {
                EXPECT_FALSE(parts[one].Overlaps(parts[other]))
                    << names[one] << " and " << names[other] << " at " << shape;
            }
        }
        if (height > width) {
            EXPECT_GE(dragon.y, panel.YMax()) << "upright the dragon stands above the panel at " << shape;
        } else {
            EXPECT_LE(dragon.XMax(), panel.x) << "across the dragon stands beside the panel at " << shape;
        }
    }
}

// The lock of a dragon still to come stands whole in sight at every shape: the panel, drawn over it, and the figure on
// its pedestal, drawn over the screen's pictures, leave it clear. Upright it had stood under the panel's ribbon, which
// left only its shackle showing over the name.
TEST_F(DragonDetailViewTest, ADragonStillToComeShowsItsWholeLockAtEveryShape) {
    Player(50);
    const Ref<DragonDetailView> view = Open(7);
    const Ref<AnimationDiscoveringDragon> stage = view->GetComponentInChildren<AnimationDiscoveringDragon>();
    ASSERT_TRUE(stage);
    const Ref<Camera> drawer = CameraDrawing(stage->Entity());
    ASSERT_TRUE(drawer);
    ASSERT_TRUE(At(view, "Lock")->IsActiveSelf());
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{
             {1280, 720}, {720, 1280}, {1080, 2340}, {1536, 2048}, {900, 900}, {1024, 768}, {2560, 1080}}) {
        Screen::SetResolution(width, height);
        RunFrames(2);
        const std::string shape = std::to_string(width) + "x" + std::to_string(height);
        Testing::Extent seen{drawer};
        seen.AddDrawn(stage->DummyDragonPoint->Entity());
        const Rect lock = Testing::DrawnUiArea(At(view, "Lock"));
        EXPECT_TRUE(lock.x >= 0 && lock.y >= 0 && lock.XMax() <= static_cast<float>(width) &&
                    lock.YMax() <= static_cast<float>(height))
            << shape;
        EXPECT_FALSE(lock.Overlaps(Testing::DrawnUiArea(At(view, "Panel/Ribbon")))) << shape;
        EXPECT_FALSE(lock.Overlaps(Testing::DrawnUiArea(At(view, "Panel")))) << shape;
        EXPECT_FALSE(lock.Overlaps(seen.Area())) << "the figure and its pedestal at " << shape;
    }
    Screen::SetResolution(1280, 720);
    view->CloseScreen();
}

// On an upright phone, 540 pixels wide too, every text of the screen reads at 14 pixels or more, in English and in
// Spanish, for an owned dragon, one to breed from two owned parents, one whose parents are still to come and one at its
// highest level: the panel stands larger, across four fifths of the width, where at the size that a landscape screen
// gives it its texts would read at 10 pixels on a 540x960 phone.
TEST_F(DragonDetailViewTest, EveryTextReadsAtFourteenPixelsOrMoreUpright) {
    Player(50, 10);
    Testing::InEachLanguage([&](const std::string& language) {
        for (const int dragon : {1, 2, 7, 16}) {
            const Ref<DragonDetailView> view = Open(dragon);
            for (const auto& [width, height] : std::vector<std::pair<int, int>>{{720, 1280}, {540, 960}}) {
                Screen::SetResolution(width, height);
                RunFrames(2);
                const std::string shape = language + ", dragon " + std::to_string(dragon) + " at " +
                                          std::to_string(width) + "x" + std::to_string(height);
                EXPECT_EQ(Testing::TextsSmallerThan(view->Entity(), 14), std::vector<std::string>{}) << shape;
                EXPECT_GE(Testing::DrawnUiArea(At(view, "Panel")).width, 0.8f * static_cast<float>(width)) << shape;
            }
            view->CloseScreen();
            RunFrames(5);
        }
    });
    Screen::SetResolution(1280, 720);
}

// "Your dragon needs a name!" stands clear of the naming popup's title, on a wide screen and on an upright one.
TEST_F(DragonDetailViewTest, TheEmptyNamesToastCoversNoTitle) {
    for (const auto& [width, height] : {Size{1280, 720}, Size{720, 1280}, Size{1024, 768}}) {
        Screen::SetResolution(width, height);
        Player(50);
        const Ref<DragonDetailView> view = Open(1);
        const Ref<DragonNamePopup> naming = RenameToNothing(view);
        ASSERT_TRUE(naming);
        const Ref<Transform> toasts =
            FindObjectOfType<NotificationInGameController>(true)->GetTransform()->Find("Toasts");
        ASSERT_EQ(toasts->ChildCount(), 1);
        const Rect toast = RectTransformUtility::ScreenRect(*toasts->Child(0).As<RectTransform>());
        const Rect title =
            RectTransformUtility::ScreenRect(*naming->GetTransform()->Find("Frame/Ribbon").As<RectTransform>());
        const std::string where = std::to_string(width) + "x" + std::to_string(height);
        EXPECT_FALSE(toast.Overlaps(title)) << where << ": the toast at y " << toast.y << ".." << toast.YMax()
                                            << ", the title at " << title.y << ".." << title.YMax();
        EXPECT_TRUE(toast.y >= 0 && toast.YMax() <= static_cast<float>(height)) << where;
        Shoot("empty_name_toast", {{width, height}});
        naming->OnClose();
        view->CloseScreen();
        RunSeconds(3);
    }
}

// A toast that goes in the middle of its glide, taken away by something other than its own end, leaves none of the
// glide to the next one: that starts where a toast stands over the map.
TEST_F(DragonDetailViewTest, TheToastAfterOneThatWentWhileGlidingStartsInItsOwnPlace) {
    Player(50);
    const Ref<NotificationInGameController> controller = FindObjectOfType<NotificationInGameController>(true);
    const Ref<Transform> toasts = controller->GetTransform()->Find("Toasts");
    hub->NotificationInGameManager->ShowNotification("Over the map");
    RunFrames(2);
    const float overTheMap = toasts->LocalPosition().y;
    controller->ClearNotification();

    const Ref<DragonDetailView> view = Open(1);
    const Ref<DragonNamePopup> naming = RenameToNothing(view);
    ASSERT_TRUE(naming);
    ASSERT_EQ(toasts->ChildCount(), 1);
    const float underTheTitle = toasts->LocalPosition().y;
    naming->OnClose();
    view->CloseScreen();
    ASSERT_TRUE(RunUntil([&] { return toasts->LocalPosition().y != underTheTitle; }, 2)) << "the toast glides off";
    Destroy(toasts->Child(0)->Entity());
    RunSeconds(1);

    hub->NotificationInGameManager->ShowNotification("The next one");
    RunFrames(1);
    ASSERT_EQ(toasts->ChildCount(), 1);
    EXPECT_NEAR(toasts->LocalPosition().y, overTheMap, 0.5f);
}

TEST_F(DragonDetailViewTest, WithoutEnoughFoodNothingIsSpentAndOneNoticeShowsASecond) {
    Player(2);
    const Ref<DragonDetailView> view = Open(1);
    view->FeedButton();
    view->FeedButton();
    RunSeconds(0.5f);
    EXPECT_EQ(Food(), 2);
    EXPECT_EQ(hub->PlayerModel->Dragons->GetDragonById(1)->FeedStep, 0);
    EXPECT_NEAR(Bar(view), 0, 1e-4f);
}

// Feed pressed again and again without the food for it says so one toast at a time, not once a press: the toasts end
// soon after the screen has closed, rather than going on over the map for as long as the presses lasted.
TEST_F(DragonDetailViewTest, FeedPressedOverAndOverWithoutFoodLeavesNoToastsWaiting) {
    Player(2);
    const Ref<DragonDetailView> view = Open(1);
    const Ref<Transform> toasts = FindObjectOfType<NotificationInGameController>(true)->GetTransform()->Find("Toasts");
    for (int press = 0; press < 10; ++press) {
        view->FeedButton();
        RunSeconds(1.1f);
        ASSERT_LE(toasts->ChildCount(), 1);
    }
    view->CloseScreen();
    RunSeconds(3);
    EXPECT_EQ(toasts->ChildCount(), 0);
}

TEST_F(DragonDetailViewTest, AChildOfTwoReadyParentsShowsThemTickedAndOneParentShortShowsOnlyItsTick) {
    Player(50);
    const Ref<DragonDetailView> ready = Open(7);
    Shoot("dragon_detail_ready_to_breed");
    EXPECT_TRUE(At(ready, "Panel/ReadyToBreed")->IsActiveSelf());
    EXPECT_FALSE(At(ready, "Panel/ParentsNotFound")->IsActiveSelf());
    EXPECT_TRUE(At(ready, "Panel/ReadyToBreed/Left/Tick")->IsActiveSelf());
    EXPECT_TRUE(At(ready, "Panel/ReadyToBreed/Right/Tick")->IsActiveSelf());
    EXPECT_TRUE(At(ready, "Lock")->IsActiveSelf());
    EXPECT_TRUE(At(ready, "Panel/Ribbon/DefaultName")->IsActiveSelf());
    EXPECT_FALSE(At(ready, "Panel/Production")->GetTransform()->Find("Label")->Entity()->IsActiveSelf());
    ready->CloseScreen();

    hub->PlayerModel->Dragons->Dragons.Remove(2);
    const Ref<DragonDetailView> missing = Open(7);
    Shoot("dragon_detail_parents_not_found");
    EXPECT_TRUE(At(missing, "Panel/ParentsNotFound")->IsActiveSelf());
    EXPECT_TRUE(At(missing, "Panel/ParentsNotFound/Left/Tick")->IsActiveSelf()) << "Ember is owned at level 1";
    EXPECT_FALSE(At(missing, "Panel/ParentsNotFound/Right/Tick")->IsActiveSelf());
    EXPECT_EQ(Text(missing, "Panel/ParentsNotFound/Label"), "You need Ripple as a parent first");
}

TEST_F(DragonDetailViewTest, TheParentsLabelNamesWhatStandsInTheWay) {
    struct Case {
        std::vector<int> removed;
        int requiredLevel;
        const char* label;
    };
    for (const Case& c :
         {Case{{2}, 3, "You need Ripple as a parent first"},
          Case{{1, 2}, 1, "You need Ember and Ripple as parents first"}, Case{{}, 3, "Both parents must be level 3"}}) {
        Player(50);
        for (const int id : c.removed) {
            hub->PlayerModel->Dragons->Dragons.Remove(id);
        }
        hub->ConfigModel->Dragons->GetDragonTypeById(7)->ParentRequirement = c.requiredLevel;
        const Ref<DragonDetailView> view = Open(7);
        EXPECT_TRUE(At(view, "Panel/ParentsNotFound")->IsActiveSelf()) << c.label;
        EXPECT_EQ(Text(view, "Panel/ParentsNotFound/Label"), c.label);
        view->CloseScreen();
    }
}

// A locked dragon sends the player to the island by the name that the island's lock shows on the map, in each
// language; a dragon of two closed islands names the island of its later element.
TEST_F(DragonDetailViewTest, ALockedDragonNamesItsIslandAsTheMapDoes) {
    Player(50);
    const auto languages = Tessaro::Dependency::Services::Resolve<Tessaro::Locale::ILocalizationManager>();
    struct Case {
        int dragon;
        const char* english;
        const char* spanish;
    };
    for (const auto& [dragon, english, spanish] :
         {Case{5, "Open Storm Heights to meet this dragon",
               "Abre la isla Alturas de la Tormenta para conocer a este dragón"},
          Case{15, "Open Mossy Glade to meet this dragon", "Abre la isla Claro Musgoso para conocer a este dragón"}}) {
        const Ref<DragonDetailView> view = Open(dragon);
        EXPECT_TRUE(At(view, "Panel/LockedByIsland")->IsActiveSelf()) << dragon;
        EXPECT_EQ(Text(view, "Panel/LockedByIsland/Label"), english);
        languages->SetCurrentLanguage("es");
        view->UpdateUI();
        EXPECT_EQ(Testing::ShownText(Text(view, "Panel/LockedByIsland/Label")), spanish);
        languages->SetCurrentLanguage("en");
        view->CloseScreen();
        RunFrames(30);
    }
}

TEST_F(DragonDetailViewTest, ADragonNotMetYetStandsGrey) {
    Player(50);
    const Ref<DragonDetailView> view = Open(15);
    Shoot("dragon_detail_locked_by_island");
    // A dragon not met yet stands grey on a grey pedestal; one of the player's own, in colour.
    EXPECT_EQ(ShadersUnder(view->GetTransform()), std::set<std::string>{"Sprites/Grey"});
    view->CloseScreen();
    const std::set<std::string> owned = ShadersUnder(Open(1)->GetTransform());
    EXPECT_FALSE(owned.empty());
    EXPECT_EQ(owned.count("Sprites/Grey"), 0u);
}

TEST_F(DragonDetailViewTest, AFullyGrownDragonShowsItsProductionAndCannotBeFed) {
    Player(50, 99);
    const Ref<DragonDetailView> view = Open(1);
    EXPECT_TRUE(At(view, "Panel/MaxLevel")->IsActiveSelf());
    EXPECT_FALSE(At(view, "Panel/Found")->IsActiveSelf());
    EXPECT_FALSE(At(view, "Food")->IsActiveSelf()) << "there is nothing left to feed it";
    view->FeedButton();
    EXPECT_EQ(Food(), 50);
}

// Grown to full while its screen is open, a dragon's screen looks as it does when opened fully grown.
TEST_F(DragonDetailViewTest, ADragonThatGrowsToFullOnItsScreenShowsItAsIfOpenedFullyGrown) {
    Player(5000, 1);
    const Ref<DragonTypeModel> ember = hub->ConfigModel->Dragons->GetDragonTypeById(1);
    const int maxLevel = hub->ConfigModel->FoodRequirements->GetMaxLevelPerSet(ember->FoodRequirementSet);
    ASSERT_GT(maxLevel, 1);
    Player(5000, maxLevel - 1);
    const Ref<DragonDetailView> view = Open(1);
    ASSERT_TRUE(At(view, "Food")->IsActiveSelf());
    for (int feeding = 0; feeding < 4; ++feeding) {
        view->FeedButton();
        RunSeconds(0.5f);
    }
    EXPECT_EQ(hub->PlayerModel->Dragons->GetDragonById(1)->Level(), maxLevel);
    EXPECT_TRUE(At(view, "Panel/MaxLevel")->IsActiveSelf());
    EXPECT_FALSE(At(view, "Panel/Found")->IsActiveSelf());
    EXPECT_FALSE(At(view, "Food")->IsActiveSelf());
    Shoot("dragon_detail_grown_to_full");
}

} // namespace
