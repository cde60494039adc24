#include "../../gui_test.h"
#include "../../meta/analytics/recording_tracker.h"
#include "../../shipped_game.h"
#include "../../top_view.h"
#include "booster_offers.h"
#include "engine/assets/resources.h"
#include "engine/core/asset.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_queue.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/renderers/renderer.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/render/screen.h"
#include "engine/render/texture/sprite.h"
#include "engine/scene/instantiate.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/events/event_data.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/window/offscreen_context.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/core/dependency/installer.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/layers/ui_layers_controller.h"
#include "framework/ui/control/text/tq_text.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/match3/hud/boosters/booster_item_cell.h"
#include "game/match3/hud/ui_assistant.h"
#include "game/match3/levels/level_assistant.h"
#include "game/match3/popups/drop_down_pause.h"
#include "game/match3/popups/goal_item_cell.h"
#include "game/match3/popups/goals_screen.h"
#include "game/match3/popups/match3_popup_utils.h"
#include "game/match3/popups/open_match3_info_popup.h"
#include "game/match3/popups/popup_buy_boosters.h"
#include "game/match3/popups/popup_buy_more_moves.h"
#include "game/match3/popups/popup_level_start.h"
#include "game/match3/popups/popup_pause.h"
#include "game/match3/popups/popup_target_is_reached.h"
#include "game/match3/popups/popup_win.h"
#include "game/match3/view/camera/game_camera.h"
#include "game/match3/view/dina_label.h"
#include "game/meta/analytics/track_manager.h"
#include "game/meta/economy/popups/not_enough_lives_popup.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/economy/store/extra_moves_manager.h"
#include "game/meta/economy/store/store_items.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/resources/hud_player_resources.h"
#include "game/meta/hud/resources/resource_top_bar_component.h"
#include "game/meta/levels/puzzle_levels_type_model.h"
#include "game/meta/lives/lives_manager.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/game_model.h"
#include "game/meta/model/player_model.h"
#include "support/screen_extent.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>
#include <utility>

using namespace Velder;
using namespace Tessaro::GUIControl;

namespace {

using ViewState = UIViewController::ViewState;

class LevelPopupsTest : public Testing::GuiTest {
protected:
    /// A press and its release at one point, run until the frames have taken both.
    void Press(Vector2 point) {
        InputQueue& input = Input::Queue();
        input.MoveMouse(point);
        input.SetMouseButton(0, true);
        input.SetMouseButton(0, false);
        while (!input.IsDrained()) {
            RunFrames(1);
        }
    }

    /// With `ZARN_SHOTS` set, pictures of the screen at three sizes go there.
    void Shoot(const std::string& name) { GuiTest::Shoot(name, {{1280, 720}, {1024, 768}, {2436, 1125}}); }

    /// Goals as a running level would list them, for the pictures.
    static void AddGoalCells(const Ref<Transform>& container) {
        const Ref<GoalItemCell> prefab = Resources::Load<VelderEntity>("Match3/GoalItem")->GetComponent<GoalItemCell>();
        const std::pair<Match3ObjectiveType, int> goals[] = {
            {Match3ObjectiveType::ORDER_BLUE, 0}, {Match3ObjectiveType::DIRT, 6}, {Match3ObjectiveType::ARTIFACT, 2}};
        for (const auto& [type, amount] : goals) {
            const Ref<GoalItemCell> cell = Velder::Instantiate(prefab, container);
            cell->Init(type, amount, true);
        }
    }
    /// The board's camera, standing and seeing apart from the HUD's as in a level, and the level's HUD on screen.
    Ref<UIAssistant> BoardAndHud(Ref<Camera>& boardCamera) {
        const Ref<VelderEntity> board = VelderEntity::Create("Board");
        board->GetTransform()->SetPosition({3, 3.5f, -10});
        boardCamera = board->AddComponent<Camera>();
        boardCamera->orthographic = true;
        boardCamera->cullingMask = LayerMask(1 << Layers::NameToLayer("Default"));
        GameCamera::camera = boardCamera;
        const Ref<UIAssistant> hud =
            Velder::Instantiate(Resources::Load<VelderEntity>("Match3/LevelHUD"))->GetComponent<UIAssistant>();
        hud->ShowMainPanel(true);
        hud->DisableUpdateLabel();
        RunFrames(2);
        return hud;
    }
};

TEST_F(LevelPopupsTest, ThePauseConfirmationFreezesTheLevelUntilItIsLeftAnyWay) {
    const Ref<PopupPause> popup = Match3PopupUtils::CreatePopupPause(stack);
    popup->Init(stack, nullptr, nullptr, 7);
    EXPECT_EQ(Time::TimeScale(), 0);
    RunFrames(10, 0.1f);
    const Ref<TQText> title = popup->GetTransform()->Find("Frame/Ribbon/Title")->Entity()->GetComponent<TQText>();
    EXPECT_EQ(title->Parameters, std::vector<std::string>{"7"});
    AddGoalCells(popup->GetTransform()->Find("Frame/Content/Goals"));
    Shoot("pause_popup");

    // The back button carries on with the level rather than leaving it frozen.
    stack->OnSpecialButtonClickedEvent();
    EXPECT_EQ(Time::TimeScale(), 1);
    ASSERT_TRUE(RunUntil([&] { return !popup; }, 2));
    EXPECT_EQ(stack->Count(), 0);
}

TEST_F(LevelPopupsTest, TheGoalsScreenEndsWithItsOwnAnimationOnceAndRefusesTheBackButton) {
    const Ref<GoalsScreen> screen = Match3PopupUtils::CreateGoalsScreen();
    int finished = 0;
    Object listener;
    screen->OnFinishAnimation.Add(&listener, [&] { ++finished; });
    screen->Init(stack, nullptr);
    RunFrames(1);
    EXPECT_EQ(stack->Count(), 1);
    stack->OnSpecialButtonClickedEvent();
    RunFrames(2);
    EXPECT_EQ(stack->Count(), 1);
    screen->AddGoal(Match3ObjectiveType::ORDER_RED, 20, 1);
    screen->AddGoal(Match3ObjectiveType::BEARS, 4, 2);
    screen->AddGoal(Match3ObjectiveType::ORDER_ORANGE, 12, 3);
    RunSeconds(0.8f);
    Shoot("goals_screen");
    ASSERT_TRUE(RunUntil([&] { return finished > 0; }, 5));
    RunFrames(5);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(stack->Count(), 0);
}

// The screen stands over the middle of the board while it is made, and a swap on the rows below it is not taken
// meanwhile.
TEST_F(LevelPopupsTest, TheGoalsScreenTakesEveryPressOnTheScreenUntilItsAnimationEnds) {
    if (!EventSystem::Current()) {
        Spawn("{ EventSystem: {}, StandaloneInputModule: {} }");
    }
    const Ref<GoalsScreen> screen = Match3PopupUtils::CreateGoalsScreen();
    bool finished = false;
    Object listener;
    screen->OnFinishAnimation.Add(&listener, [&] { finished = true; });
    screen->Init(stack, nullptr);
    screen->AddGoal(Match3ObjectiveType::ORDER_RED, 20, 1);
    RunFrames(2);
    const Rect panel =
        RectTransformUtility::ScreenRect(*RectTransform::Of(screen->GetTransform()->Find("Panel")->Entity()));
    const std::pair<const char*, Vector2> points[] = {
        {"below the panel", {panel.Center().x, panel.Min().y / 2}},
        {"above it", {panel.Center().x, (panel.Max().y + static_cast<float>(Screen::Height())) / 2}},
        {"beside it", {panel.Min().x / 2, panel.Center().y}},
    };
    for (const auto& [where, point] : points) {
        Input::Queue().MoveMouse(point);
        RunFrames(1);
        EXPECT_TRUE(EventSystem::Current()->IsPointerOverEntity()) << where;
    }
    ASSERT_TRUE(RunUntil([&] { return finished; }, 5));
    RunFrames(2);
    EXPECT_FALSE(EventSystem::Current()->IsPointerOverEntity()) << "once it has gone, the board has the press";
}

TEST_F(LevelPopupsTest, TheInfoPopupPushesItselfAndClosesFromItsButtonOrTheBackButton) {
    const Ref<OpenMatch3InfoPopup> popup = Match3PopupUtils::CreateMatch3OpenPopup();
    popup->Init(stack);
    ASSERT_TRUE(RunUntil([&] { return popup->State() == ViewState::Shown; }, 3));
    Shoot("info_popup");
    popup->Close();
    ASSERT_TRUE(RunUntil([&] { return stack->Count() == 0; }, 2));
}

TEST_F(LevelPopupsTest, AGoalCellShowsItsTickItsCrossOrWhatIsLeft) {
    const Ref<GoalItemCell> prefab = Resources::Load<VelderEntity>("Match3/GoalItem")->GetComponent<GoalItemCell>();
    const auto shown = [](const Ref<GoalItemCell>& cell, const char* child) {
        return cell->GetTransform()->Find(child)->Entity()->IsActiveSelf();
    };
    struct Case {
        int amount;
        bool showFail;
        bool tick, fail, amountShown;
    };
    for (const Case& test : {Case{0, true, true, false, false}, Case{0, false, true, false, false},
                             Case{3, true, false, true, false}, Case{3, false, false, false, true}}) {
        const Ref<GoalItemCell> cell = Velder::Instantiate(prefab);
        cell->Init(Match3ObjectiveType::ORDER_BLUE, test.amount, test.showFail);
        EXPECT_EQ(shown(cell, "Tick"), test.tick) << test.amount << test.showFail;
        EXPECT_EQ(shown(cell, "Fail"), test.fail) << test.amount << test.showFail;
        EXPECT_EQ(shown(cell, "Amount"), test.amountShown) << test.amount << test.showFail;
    }
    EXPECT_EQ(GoalItemCell::SpriteName(Match3ObjectiveType::ORDER_ORANGE), "m3t_cyan");
    // A goal without a kind keeps its amount in the status and shows its counter's icon; the goals after it still
    // get their own amounts, and one whose counter has no icon is left out.
    using enum Match3ObjectiveType;
    using Goal = GoalItemCell::OpenGoal;
    const Ref<Sprite> stone = Resources::Load<Sprite>("Pieces/stone");
    const Ref<Sprite> dirt = Resources::Load<Sprite>("m3t_dirt");
    EXPECT_EQ(GoalItemCell::PairGoals({"ColorCollectionGoal", "CookieGoal", "ColorCollectionGoal", "GoldBarGoal"},
                                      {"5", "9", "0", "2"}, {ORDER_RED, ORDER_BLUE, GOLD}, {stone}),
              (std::vector<Goal>{{ORDER_RED, 5}, {NONE, 9, stone}, {ORDER_BLUE, 0}, {GOLD, 2}}));
    EXPECT_EQ(GoalItemCell::PairGoals({"CollectionGoal", "WishCookieGoal", "CookieGoal"}, {"54", "2", "8"}, {},
                                      {dirt, nullptr, stone}),
              (std::vector<Goal>{{NONE, 54, dirt}, {NONE, 8, stone}}));
    EXPECT_EQ(GoalItemCell::SpriteName(Match3ObjectiveType::LIQUORICE_LOCK), "");
    EXPECT_EQ(GoalItemCell::SpriteName(Match3ObjectiveType::GROUND), "");
}

TEST_F(LevelPopupsTest, ThePauseMenuOpensAndClosesOnEachUseOfItsButton) {
    const Ref<VelderEntity> hud = Velder::Instantiate(Resources::Load<VelderEntity>("Widgets/Screen"));
    const Ref<DropDownPause> menu =
        Velder::Instantiate(Resources::Load<VelderEntity>("Match3/DropDownPause"), hud->GetTransform())
            ->GetComponent<DropDownPause>();
    menu->Init(stack, nullptr, nullptr, 3);
    EXPECT_FALSE(menu->Entity()->IsActiveSelf());
    menu->UpdateState(false);
    EXPECT_TRUE(menu->IsOpen());
    EXPECT_TRUE(menu->Entity()->IsActiveSelf());
    RunSeconds(0.5f);
    Shoot("drop_down_pause");
    menu->UpdateState(false);
    EXPECT_FALSE(menu->Entity()->IsActiveSelf());
}

TEST_F(LevelPopupsTest, APressOnThePauseMenuKeepsItOpenForItsButtonsAndAPressElsewhereClosesIt) {
    // The press that closes the menu would also take away the button that it was meant for.
    const Ref<VelderEntity> hud = Velder::Instantiate(Resources::Load<VelderEntity>("Widgets/Screen"));
    const Ref<DropDownPause> menu =
        Velder::Instantiate(Resources::Load<VelderEntity>("Match3/DropDownPause"), hud->GetTransform())
            ->GetComponent<DropDownPause>();
    menu->Init(stack, nullptr, nullptr, 3);
    menu->UpdateState(false);
    RunSeconds(0.5f);
    const Rect panel =
        RectTransformUtility::ScreenRect(*RectTransform::Of(menu->GetTransform()->Find("Panel")->Entity()));
    Press({panel.Center().x, panel.Min().y + 4});
    EXPECT_TRUE(menu->IsOpen()) << "a press on the menu itself";
    Press({panel.Max().x + 200, panel.Center().y});
    EXPECT_FALSE(menu->IsOpen()) << "a press beside it";
}

// The pause button hides under the finger that opens the menu. The rest of a double tap there leaves the menu open
// rather than folding it again at once. A press there a moment later, beside the open menu, folds it.
TEST_F(LevelPopupsTest, TheRestOfADoubleTapOnThePauseButtonLeavesTheMenuOpen) {
    const Ref<VelderEntity> hud = Velder::Instantiate(Resources::Load<VelderEntity>("Match3/LevelHUD"));
    // The moves' counter reads a running level, which there is none of here.
    hud->GetTransform()->Find("Top/Bar/Moves/Count")->Entity()->GetComponent<DinaLabel>()->SetEnabled(false);
    hud->GetTransform()->Find("Top")->Entity()->SetActive(true);
    RunFrames(2);
    const Ref<DropDownPause> menu = hud->GetComponentInChildren<DropDownPause>(true);
    ASSERT_TRUE(menu);
    menu->Init(stack, nullptr, nullptr, 3);
    const Rect button = RectTransformUtility::ScreenRect(
        *RectTransform::Of(hud->GetTransform()->Find("Top/Bar/PauseButton")->Entity()));
    menu->UpdateState(false);
    RunSeconds(0.15f);
    Press(button.Center());
    EXPECT_TRUE(menu->IsOpen()) << "the rest of the double tap";
    RunSeconds(0.5f);
    Press(button.Center());
    EXPECT_FALSE(menu->IsOpen()) << "a later press where the button was";
}

TEST_F(LevelPopupsTest, TheWinPopupContinuesOnceHoweverOftenItIsTapped) {
    const Ref<PopupWin> popup = Match3PopupUtils::CreatePopupWin();
    int paid = 0;
    Object owner;
    popup->Init(nullptr, stack, {&owner, [&] { ++paid; }}, 240);
    EXPECT_EQ(stack->Count(), 1);
    EXPECT_EQ(popup->WonLevel(), 1);
    EXPECT_TRUE(popup->GetTransform()->Find("Continue")->Entity()->IsActiveSelf());
    RunSeconds(1.2f);
    Shoot("win_popup");

    stack->OnSpecialButtonClickedEvent();
    popup->OnContinue();
    popup->OnGoodRate();
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(popup->IsFinishing());
    ASSERT_TRUE(RunUntil([&] { return stack->Count() == 0; }, 5));
}

TEST_F(LevelPopupsTest, TheRatingLeavesWithTheWinPopupOnceAnswered) {
    const Ref<PopupWin> popup = Match3PopupUtils::CreatePopupWin();
    popup->Init(nullptr, stack, {}, 240);
    // A later level asks for the rating in place of the continue button.
    const Ref<VelderEntity> rating = popup->GetTransform()->Find("Rating")->Entity();
    popup->GetTransform()->Find("Continue")->Entity()->SetActive(false);
    rating->SetActive(true);
    RunSeconds(1.2f);

    popup->OnBadRate();
    EXPECT_FALSE(rating->IsActiveInHierarchy());
    EXPECT_TRUE(popup->IsFinishing());
    ASSERT_TRUE(RunUntil([&] { return stack->Count() == 0; }, 5));
}

// "Did you like this level?" is answered with faces from a frown to a smile: a question mark on the middle answer had
// read as a call for help, which instead rated the level and left it.
TEST_F(LevelPopupsTest, TheRatingsButtonsAreFacesFromAFrownToASmile) {
    const Ref<PopupWin> popup = Match3PopupUtils::CreatePopupWin();
    popup->Init(nullptr, stack, {}, 240);
    const std::pair<const char*, const char*> answers[] = {{"Rating/Bad/Icon", "Icons/glyph_face_frown"},
                                                           {"Rating/Regular/Icon", "Icons/glyph_face_plain"},
                                                           {"Rating/Good/Icon", "Icons/glyph_face_smile"}};
    for (const auto& [button, face] : answers) {
        const Ref<Image> icon = popup->GetTransform()->Find(button)->Entity()->GetComponent<Image>();
        ASSERT_TRUE(icon) << button;
        const Ref<Sprite> picture = Resources::Load<Sprite>(face);
        ASSERT_TRUE(picture) << face;
        EXPECT_EQ(icon->GetSprite(), picture) << button;
    }
}

// The win comes first: the ribbon, the dragons and the coins come in, and only then the question or the button that
// ends the level and the hint to tap, so that no question stands over a reward not yet seen.
TEST_F(LevelPopupsTest, TheWinPopupAsksItsQuestionOnlyOnceItsRibbonAndCoinsHaveComeIn) {
    for (const bool asksRating : {false, true}) {
        SCOPED_TRACE(asksRating);
        const Ref<PopupWin> popup = Match3PopupUtils::CreatePopupWin();
        popup->Init(nullptr, stack, {}, 240);
        const Ref<Transform> question = popup->GetTransform()->Find(asksRating ? "Rating" : "Continue");
        popup->GetTransform()->Find("Continue")->Entity()->SetActive(!asksRating);
        question->Entity()->SetActive(true);
        const Ref<Transform> hint = popup->GetTransform()->Find("TapAnywhere");
        const Ref<Transform> ribbon = popup->GetTransform()->Find("Ribbon");
        const Ref<Transform> gold = popup->GetTransform()->Find("Gold");
        float ribbonIn = -1;
        float goldIn = -1;
        float questionSeen = -1;
        float hintSeen = -1;
        for (float seconds = 0; seconds < 2; seconds += 1 / 60.0f) {
            RunFrames(1, 1 / 60.0f);
            const auto mark = [&](float& when, const Ref<Transform>& part, float atLeast) {
                if (when < 0 && part->LocalScale().x >= atLeast) {
                    when = seconds;
                }
            };
            mark(ribbonIn, ribbon, 0.99f);
            mark(goldIn, gold, 0.99f);
            mark(questionSeen, question, 0.01f);
            mark(hintSeen, hint, 0.01f);
        }
        ASSERT_GE(ribbonIn, 0);
        ASSERT_GE(goldIn, 0);
        ASSERT_GE(questionSeen, 0) << "the question comes at last";
        ASSERT_GE(hintSeen, 0) << "the hint comes at last";
        EXPECT_GE(questionSeen, std::max(ribbonIn, goldIn));
        EXPECT_GE(hintSeen, questionSeen);
        EXPECT_NEAR(question->LocalScale().x, 1, 0.01f);
        EXPECT_NEAR(hint->LocalScale().x, 1, 0.01f);
        EXPECT_TRUE(hint->Find("Pulse")->Entity()->GetComponent<TweenAnimation>()->IsPlaying()) << "the hint beats";
        popup->OnContinue();
        ASSERT_TRUE(RunUntil([&] { return stack->Count() == 0; }, 5));
    }
}

// Once continued, the popup's parts go together: the rays behind the star close in with the ribbon, the coins and the
// hint, and are gone well before the popup leaves. None of them stays on alone over the shade while the star and the
// coins fly to the bar. The ribbon swells a little and shuts at once: shrunk evenly, a ribbon six times as wide as it
// is high would show as a dash for its last frames.
TEST_F(LevelPopupsTest, TheWinPopupsRaysGoWithItsRibbonAndCoinsOnceContinuedAndTheRibbonShutsWithoutLingering) {
    const Ref<PopupWin> popup = Match3PopupUtils::CreatePopupWin();
    popup->Init(nullptr, stack, {}, 240);
    RunSeconds(1.5f);
    const Ref<Transform> rays = popup->GetTransform()->Find("Rays");
    ASSERT_TRUE(rays);
    ASSERT_NEAR(rays->LocalScale().x, 1, 0.01f);
    popup->OnContinue();
    const auto goneAt = [&](std::vector<Ref<Transform>> parts) {
        return [parts = std::move(parts)] {
            return std::ranges::all_of(parts, [](const Ref<Transform>& part) { return part->LocalScale().x < 0.01f; });
        };
    };
    const auto raysGone = goneAt({rays});
    const auto othersGone = goneAt({popup->GetTransform()->Find("Ribbon"), popup->GetTransform()->Find("Gold"),
                                    popup->GetTransform()->Find("TapAnywhere")});
    const Ref<Transform> ribbon = popup->GetTransform()->Find("Ribbon");
    int ribbonSliverFrames = 0;
    float raysGoneAt = -1;
    float othersGoneAt = -1;
    float leftAt = -1;
    for (float seconds = 0; seconds < 5 && leftAt < 0; seconds += 1 / 60.0f) {
        RunFrames(1, 1 / 60.0f);
        ribbonSliverFrames += ribbon->LocalScale().x > 0.01f && ribbon->LocalScale().x < 0.3f ? 1 : 0;
        if (raysGoneAt < 0 && raysGone()) {
            raysGoneAt = seconds;
        }
        if (othersGoneAt < 0 && othersGone()) {
            othersGoneAt = seconds;
        }
        if (stack->Count() == 0) {
            leftAt = seconds;
        }
    }
    ASSERT_GE(othersGoneAt, 0);
    ASSERT_GE(leftAt, 0) << "the popup leaves";
    ASSERT_GE(raysGoneAt, 0) << "the rays go";
    EXPECT_LE(raysGoneAt, othersGoneAt + 0.1f);
    EXPECT_LE(raysGoneAt, leftAt - 0.5f);
    EXPECT_LE(ribbonSliverFrames, 2);
}

// Once continued, the win popup's shade clears and the level's landscape, faded out for the popup, comes back, both
// before the popup leaves, so that the star and the coins fly to the bar over the landscape.
TEST_F(LevelPopupsTest, OnceContinuedTheWinPopupsShadeClearsAndTheLandscapeComesBackBeforeItLeaves) {
    const Ref<SpriteRenderer> landscape = Spawn("SpriteRenderer: {}")->GetComponent<SpriteRenderer>();
    landscape->Entity()->SetName(PopupWin::kLandscape);
    landscape->SetAlpha(0);
    const Ref<PopupWin> popup = Match3PopupUtils::CreatePopupWin();
    popup->Init(nullptr, stack, {}, 240);
    RunSeconds(1.5f);
    const Ref<Image> shade = popup->GetTransform()->Find("Shade")->Entity()->GetComponent<Image>();
    ASSERT_TRUE(shade);
    ASSERT_GT(shade->GetColor().a, 0.5f);
    EXPECT_EQ(landscape->Alpha(), 0) << "the landscape stays faded while the popup stands";
    popup->OnContinue();
    float clearedAt = -1;
    float leftAt = -1;
    for (float seconds = 0; seconds < 5 && leftAt < 0; seconds += 1 / 60.0f) {
        RunFrames(1, 1 / 60.0f);
        if (clearedAt < 0 && shade->GetColor().a < 0.01f && landscape->Alpha() > 0.99f) {
            clearedAt = seconds;
        }
        if (stack->Count() == 0) {
            leftAt = seconds;
        }
    }
    ASSERT_GE(leftAt, 0) << "the popup leaves";
    ASSERT_GE(clearedAt, 0) << "the shade clears and the landscape comes back";
    EXPECT_LE(clearedAt, leftAt);
}

/// The game's own services over the shipped configuration, with the player hub that a level played from a map has.
class PopupsWithAHubTest : public Testing::EngineTest {
protected:
    /// Closes whatever the test left open, as the next scene would.
    void CloseAll(const Ref<UIStackController>& stack) {
        RunFrames(2);
        while (stack->Count() > 0) {
            stack->PopImmediate();
        }
        RunFrames(2);
    }

    /// Level 6 won with 59 coins by a player who held 500: its win popup, opened as the level's HUD opens it and in
    /// once its entry has played, and the bar that it shows.
    std::pair<Ref<PopupWin>, Ref<VelderEntity>> WinLevelSix() {
        Testing::ParseShippedGame(R"({"level": 5, "resources": {"c": 500, "s": 0, "l": 5}})");
        const Ref<PlayerManager> hub = Tessaro::Dependency::Services::Resolve<PlayerManager>();
        const Ref<PopupWin> popup = Match3PopupUtils::CreatePopupWin();
        popup->Init(hub, Tessaro::Dependency::Services::Resolve<UIStackController>(),
                    {&_owner, [hub] { hub->AddResources(ResourcePool{{"c", 59}, {"s", 1}}, "level", "6", ""); }}, 59);
        RunSeconds(1.5f);
        return {popup, VelderEntity::Find("ResourceTopBarComponent(Clone)/Bar")};
    }

private:
    Object _owner;
};

TEST_F(PopupsWithAHubTest, TheWinPopupAsksForARatingFromLevelFiveOnAndSendsTheFunnelStepOfTheWonLevel) {
    Testing::ParseShippedGame(R"({"level": 0})");
    const Ref<PlayerManager> hub = Tessaro::Dependency::Services::Resolve<PlayerManager>();
    const Ref<UIStackController> stack = Tessaro::Dependency::Services::Resolve<UIStackController>();
    const Ref<Testing::RecordingTracker> tracker = Make<Testing::RecordingTracker>();
    const Ref<TrackManager> tracking =
        Make<TrackManager>(tracker, nullptr, Tessaro::Dependency::Services::Resolve<GameModel>());
    hub->TrackManager = tracking;
    struct Case {
        int stored;
        bool asksRating;
        std::vector<std::string> funnel;
    };
    for (const Case& test : {Case{0, false, {"funnel 10140 M3Level"}}, Case{1, false, {"funnel 10640 M3Level"}},
                             Case{3, false, {"funnel 12740 M3Level"}}, Case{4, true, {}}, Case{6, true, {}}}) {
        hub->PlayerModel->Level = test.stored;
        tracker->Events.clear();
        const Ref<PopupWin> popup = Match3PopupUtils::CreatePopupWin();
        Object owner;
        popup->Init(hub, stack, {&owner, [&hub] { ++hub->PlayerModel->Level; }}, 240);
        const int won = test.stored + 1;
        EXPECT_EQ(popup->WonLevel(), won);
        EXPECT_EQ(popup->GetTransform()->Find("Continue")->Entity()->IsActiveSelf(), !test.asksRating) << won;
        EXPECT_EQ(popup->GetTransform()->Find("Rating")->Entity()->IsActiveSelf(), test.asksRating) << won;
        RunSeconds(1.2f);
        if (test.asksRating) {
            popup->OnMiddleRate();
            popup->OnGoodRate();
        } else {
            popup->OnContinue();
            popup->OnContinue();
        }
        EXPECT_EQ(hub->PlayerModel->Level, won) << "the level is raised once";
        std::vector<std::string> funnel;
        std::vector<std::string> ratings;
        for (const std::string& event : tracker->Events) {
            if (event.starts_with("funnel ")) {
                funnel.push_back(event);
            } else if (event.starts_with("level.rate ")) {
                ratings.push_back(event);
            }
        }
        EXPECT_EQ(funnel, test.funnel) << won;
        ASSERT_EQ(ratings.size(), test.asksRating ? 1u : 0u) << won;
        if (test.asksRating) {
            EXPECT_NE(ratings[0].find(Format(R"("id":{0})", won)), std::string::npos) << ratings[0];
            EXPECT_NE(ratings[0].find(R"("rate_result":"regular")"), std::string::npos) << ratings[0];
        }
        ASSERT_TRUE(RunUntil([&] { return stack->Count() == 0; }, 5));
        RunFrames(2);
    }
}

// The won coins and star land on the bar's coin and star, clear of their numbers, and the bar stays until the last coin
// has landed, so that its counter is seen to take the whole reward. A bar that left as the second of five landed would
// go with three fifths still to count.
TEST_F(PopupsWithAHubTest, TheWinPopupsBarStaysUntilTheLastCoinHasLandedOnItsCoinClearOfItsNumber) {
    const auto [popup, bar] = WinLevelSix();
    ASSERT_TRUE(bar);
    const Ref<UIStackController> stack = Tessaro::Dependency::Services::Resolve<UIStackController>();
    const Ref<Label> number = bar->GetTransform()->Find("Coins/Label")->Entity()->GetComponent<Label>();
    const auto rectOf = [](const Ref<Transform>& part) {
        return RectTransformUtility::ScreenRect(*RectTransform::Of(part->Entity()));
    };
    const Rect coinsNumber = rectOf(number->GetTransform());
    const Rect starsNumber = rectOf(bar->GetTransform()->Find("Stars/Label"));
    const Vector3 shown = bar->GetTransform()->Position();
    ASSERT_EQ(number->Text(), "500");
    popup->OnContinue();

    float countedAt = -1;
    float barMovedAt = -1;
    std::map<const Transform*, std::pair<std::string, bool>> landings;
    for (float seconds = 0; seconds < 5; seconds += 1 / 60.0f) {
        RunFrames(1, 1 / 60.0f);
        if (stack->Count() == 0 || !bar) {
            break;
        }
        if (countedAt < 0 && number->Text() == "559") {
            countedAt = seconds;
        }
        if (barMovedAt < 0 && (bar->GetTransform()->Position() - shown).Magnitude() > 1e-3f) {
            barMovedAt = seconds;
        }
        for (const auto& [parent, name, numberRect] :
             {std::tuple{bar->GetTransform(), "CoinSpin(Clone)", coinsNumber},
              {bar->GetTransform(), "Star(Clone)", starsNumber},
              {bar->GetTransform()->Find("Stars"), "Star(Clone)", starsNumber}}) {
            for (const Ref<Transform>& flying : parent->Children()) {
                if (flying->Entity()->Name() == name && flying->Entity()->IsActiveInHierarchy()) {
                    landings[flying.Get()] = {name, rectOf(flying).Overlaps(numberRect)};
                }
            }
        }
    }
    // Where each was last seen, as it landed.
    std::vector<std::string> covered;
    for (const auto& [flying, landing] : landings) {
        if (landing.second) {
            covered.push_back(landing.first);
        }
    }
    EXPECT_TRUE(!bar || stack->Count() == 0) << "the popup leaves";
    EXPECT_EQ(covered, std::vector<std::string>{}) << "the coins and the star land on the counters' own pictures";
    ASSERT_GT(countedAt, 1.2f) << "the last of the five coins lands about 1.5 s after the tap";
    EXPECT_GT(barMovedAt, countedAt) << "the bar leaves after its counter has counted the whole reward";
    EXPECT_LT(barMovedAt, countedAt + 0.5f) << "and not long after";
}

// The bar's buttons still take taps while the reward flies to it, and a popup that one of them opens hides the win
// popup beneath it. Whatever the win popup had started that waits for the reward's landing must outlive that, or the
// level never leaves: its bar stays, and a tap on the popup, which has continued already, does nothing.
TEST_F(PopupsWithAHubTest, TheWinPopupLeavesForTheMapThoughALivesPopupFromItsBarCoveredItWhileTheRewardFlew) {
    const auto [popup, bar] = WinLevelSix();
    ASSERT_TRUE(bar);
    const Ref<UIStackController> stack = Tessaro::Dependency::Services::Resolve<UIStackController>();
    popup->OnContinue();
    RunSeconds(0.2f);
    bar->GetComponent<HUDPlayerResources>()->OpenBuyLives();
    RunSeconds(0.5f);
    const Ref<NotEnoughLivesPopup> lives = stack->Top()->Controller.As<NotEnoughLivesPopup>();
    ASSERT_TRUE(lives) << "the lives popup opens over the win popup";
    EXPECT_FALSE(popup->Entity()->IsActiveInHierarchy()) << "and hides it";
    RunSeconds(4);
    lives->OnClose();
    EXPECT_TRUE(RunUntil([&] { return stack->Count() == 0; }, 5)) << "the win popup leaves";
}

// A lives popup opened from the bar as the coins leave hides the win popup that throws them; the rest still leave one
// after another and land while it covers it, where they waited for the win popup to show again.
TEST_F(PopupsWithAHubTest, TheWonCoinsFlyOnToTheBarWhileALivesPopupFromItCoversTheWinPopup) {
    const auto [popup, bar] = WinLevelSix();
    ASSERT_TRUE(bar);
    const Ref<UIStackController> stack = Tessaro::Dependency::Services::Resolve<UIStackController>();
    const Ref<Label> number = bar->GetTransform()->Find("Coins/Label")->Entity()->GetComponent<Label>();
    popup->OnContinue();
    RunSeconds(0.2f);
    bar->GetComponent<HUDPlayerResources>()->OpenBuyLives();
    std::set<const Transform*> thrown;
    float countedAt = -1;
    for (float seconds = 0.2f; seconds < 3 && countedAt < 0; seconds += 1 / 60.0f) {
        RunFrames(1, 1 / 60.0f);
        ASSERT_TRUE(stack->Top()->Controller.As<NotEnoughLivesPopup>()) << "the lives popup stays over the win popup";
        ASSERT_FALSE(popup->Entity()->IsActiveInHierarchy());
        for (const Ref<Transform>& flying : bar->GetTransform()->Children()) {
            if (flying->Entity()->Name() == "CoinSpin(Clone)" && flying->Entity()->IsActiveInHierarchy()) {
                thrown.insert(flying.Get());
            }
        }
        if (number->Text() == "559") {
            countedAt = seconds;
        }
    }
    EXPECT_EQ(thrown.size(), 5u) << "every coin leaves";
    EXPECT_GT(countedAt, 0) << "and the counter takes them all as they land";
    EXPECT_LT(countedAt, 2) << "the last of them about 1.5 s after the tap, as with nothing over the popup";
    stack->Top()->Controller.As<NotEnoughLivesPopup>()->OnClose();
    EXPECT_TRUE(RunUntil([&] { return stack->Count() == 0; }, 5)) << "the win popup leaves";
}

// The won star arcs to the right of its straight way to the bar, as far as the screen lets it: at the popup's units the
// full arc would take it from the middle of a wide screen to past its right edge, and back.
TEST_F(PopupsWithAHubTest, TheWonStarArcsToTheBarWithoutLeavingTheScreen) {
    Testing::ParseShippedGame(R"({"level": 5, "resources": {"c": 500, "s": 0, "l": 5}})");
    const Ref<PlayerManager> hub = Tessaro::Dependency::Services::Resolve<PlayerManager>();
    const Ref<UIStackController> stack = Tessaro::Dependency::Services::Resolve<UIStackController>();
    const auto rectOf = [](const Ref<Transform>& part) {
        return RectTransformUtility::ScreenRect(*RectTransform::Of(part->Entity()));
    };
    for (const auto [width, height] : {std::pair{1280, 720}, {1024, 768}, {720, 1280}}) {
        Screen::SetResolution(width, height);
        const Ref<PopupWin> popup = Match3PopupUtils::CreatePopupWin();
        Object owner;
        popup->Init(hub, stack, {&owner, [&hub] { hub->AddResources(ResourcePool{{"s", 1}}, "level", "6", ""); }}, 20);
        RunSeconds(1.5f);
        const Rect shown = rectOf(popup->GetTransform()->Find("Star"));
        popup->OnContinue();
        float rightmost = 0;
        for (int frame = 0; frame < 60; ++frame) {
            RunFrames(1, 1 / 60.0f);
            for (const char* path : {"ResourceTopBarComponent(Clone)/Bar/Star(Clone)",
                                     "ResourceTopBarComponent(Clone)/Bar/Stars/Star(Clone)"}) {
                if (const Ref<VelderEntity> star = VelderEntity::Find(path); star && star->IsActiveInHierarchy()) {
                    rightmost = std::max(rightmost, rectOf(star->GetTransform()).XMax());
                }
            }
        }
        EXPECT_LE(rightmost, static_cast<float>(width) + 0.5f)
            << "the star left the screen at " << width << "x" << height;
        EXPECT_GT(rightmost, shown.XMax() + 20) << "it arcs to the right at " << width << "x" << height;
        CloseAll(stack);
    }
}

TEST_F(PopupsWithAHubTest, QuittingTheLevelFromThePauseQuestionCostsALifeAndOffersItAgainOnlyWhileLivesRemain) {
    Testing::ParseShippedGame(R"({"level": 6})");
    const Ref<PlayerManager> hub = Tessaro::Dependency::Services::Resolve<PlayerManager>();
    const Ref<UIStackController> stack = Tessaro::Dependency::Services::Resolve<UIStackController>();
    for (const int lives : {2, 1}) {
        hub->LivesManager->ClearLives();
        hub->PlayerModel->Resources->Set(ResourcePool::kLiveResource, lives);
        hub->PlayerModel->NotEnoughHeartsAfterLevel = false;
        const Ref<PopupPause> popup = Match3PopupUtils::CreatePopupPause(stack);
        popup->Init(stack, hub, nullptr, 7);
        EXPECT_EQ(Time::TimeScale(), 0);
        popup->OnQuit();
        popup->OnQuit();
        EXPECT_EQ(Time::TimeScale(), 1);
        EXPECT_EQ(hub->LivesManager->LivesAmount(), lives - 1) << "one life, however often it is tapped";
        const Ref<PopupLevelStart> offer = Testing::TopView(stack).As<PopupLevelStart>();
        EXPECT_EQ(static_cast<bool>(offer), lives > 1) << lives;
        EXPECT_EQ(hub->PlayerModel->NotEnoughHeartsAfterLevel, lives == 1) << lives;
        CloseAll(stack);
    }
}

TEST_F(PopupsWithAHubTest, TheOutOfMovesPopupShowsItsOfferWithItsPiecesOrNineHundredCoinsForFiveMoves) {
    Testing::ParseShippedGame(R"({"level": 14, "resources": {"c": 500, "l": 5}})");
    const Ref<PlayerManager> hub = Tessaro::Dependency::Services::Resolve<PlayerManager>();
    const Ref<UIStackController> stack = Tessaro::Dependency::Services::Resolve<UIStackController>();
    const auto open = [&](const Ref<ExtraMoveItem>& offer) {
        const Ref<PopupBuyMoreMoves> popup = Match3PopupUtils::CreatePopupBuyMoreMoves(stack);
        popup->Init(stack, hub, nullptr, {}, 15, offer);
        return popup;
    };
    const auto find = [](const Ref<PopupBuyMoreMoves>& popup, const char* path) {
        return popup->GetTransform()->Find(path);
    };
    const auto textOf = [&](const Ref<PopupBuyMoreMoves>& popup, const char* path) {
        return find(popup, path)->Entity()->GetComponent<TQText>()->Text();
    };

    const Ref<PopupBuyMoreMoves> plain = open(nullptr);
    EXPECT_EQ(textOf(plain, "Frame/Content/Offer/Moves/Count"), "+5");
    EXPECT_EQ(find(plain, "Frame/Content/Goals")->ChildCount(), 0);
    EXPECT_FALSE(find(plain, "Frame/Content/Offer/Moves/Plus")->Entity()->IsActiveSelf());
    EXPECT_EQ(find(plain, "Frame/Content/Offer/Pieces")->ChildCount(), 0);
    plain->OnBuyMoreMovements();
    RunFrames(2);
    EXPECT_EQ(hub->PlayerModel->Resources->Get("c"), 500) << "900 coins are more than the player holds";
    EXPECT_EQ(stack->Count(), 2) << "the shop opens over the offer, which stays";
    EXPECT_NE(stack->Top()->Controller, Ref<UIViewController>(plain));
    CloseAll(stack);

    // The level's third offer brings a bomb and an airplane with its moves.
    const Ref<ExtraMoveItem> third = hub->ExtraMovesManager->GetExtraMoveItemById("3");
    ASSERT_TRUE(third);
    ASSERT_EQ(third->ExtraMovesSpecialPiece.size(), 2u);
    const Ref<PopupBuyMoreMoves> popup = open(third);
    EXPECT_TRUE(find(popup, "Frame/Content/Offer/Moves/Plus")->Entity()->IsActiveSelf());
    EXPECT_EQ(find(popup, "Frame/Content/Offer/Moves")->LocalPosition().x, -154) << "the second offset, for two pieces";
    const Ref<Transform> pieces = find(popup, "Frame/Content/Offer/Pieces");
    ASSERT_EQ(pieces->ChildCount(), 2);
    // Pieces that come with moves are sold nowhere else: each shows the picture of its resource.
    const char* pictures[] = {"RES_bm", "RES_ap"};
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(pieces->Child(i)->Entity()->IsActiveSelf());
        EXPECT_EQ(pieces->Child(i)->Find("Active/Amount/Label")->Entity()->GetComponent<TQText>()->Text(), "1");
        EXPECT_EQ(pieces->Child(i)->Find("Active/Icon")->Entity()->GetComponent<Image>()->GetSprite(),
                  Resources::Load<Sprite>(pictures[i]))
            << i;
    }

    const int lives = hub->LivesManager->LivesAmount();
    popup->OnQuit();
    EXPECT_EQ(hub->LivesManager->LivesAmount(), lives - 1) << "quitting loses the level";
    ASSERT_TRUE(stack->Top());
    EXPECT_TRUE(stack->Top()->Controller.Is<PopupLevelStart>()) << "and offers it again";
    CloseAll(stack);
}

// Going on from the pause question, and buying the moves that the offer sells, each close a window over the board: the
// rest of a double tap where its frame stood is held for a moment, as giving up holds it, and a press beside the frame
// is not. Neither lets that press through to the board below.
TEST_F(PopupsWithAHubTest, GoingOnFromThePauseAndBuyingMovesHoldTheRestOfADoubleTapWhereTheWindowStood) {
    Testing::ParseShippedGame(R"({"level": 14, "resources": {"c": 2000, "l": 5}})");
    const Ref<PlayerManager> hub = Tessaro::Dependency::Services::Resolve<PlayerManager>();
    const Ref<UIStackController> stack = Tessaro::Dependency::Services::Resolve<UIStackController>();
    if (!EventSystem::Current()) {
        Spawn("{ EventSystem: {}, StandaloneInputModule: {} }");
    }
    const auto heldAt = [](Vector2 point) {
        PointerEventData pointer(EventSystem::Current());
        pointer.position = point;
        return EventSystem::Current()->HoldsPress(pointer);
    };
    const auto frameOf = [](const Ref<UIViewController>& popup) {
        return RectTransformUtility::ScreenRect(
            *popup->GetTransform()->Find("Frame")->Entity()->GetComponent<RectTransform>());
    };
    const Ref<PopupPause> pause = Match3PopupUtils::CreatePopupPause(stack);
    pause->Init(stack, hub, nullptr, 15);
    RunFrames(2);
    const Rect question = frameOf(pause);
    pause->OnContinue();
    EXPECT_TRUE(heldAt(question.Center())) << "the pause question";
    EXPECT_FALSE(heldAt({question.x - 10, question.Center().y}));
    RunSeconds(EventSystem::kDoubleTapHoldSeconds + 0.05f);
    EXPECT_FALSE(heldAt(question.Center()));
    CloseAll(stack);

    const Ref<PopupBuyMoreMoves> offer = Match3PopupUtils::CreatePopupBuyMoreMoves(stack);
    bool given = false;
    offer->Init(stack, hub, nullptr, Callback<>::Unowned([&] { given = true; }), 15, nullptr);
    RunFrames(2);
    const Rect frame = frameOf(offer);
    offer->OnBuyMoreMovements();
    ASSERT_TRUE(given) << "the moves are bought";
    EXPECT_TRUE(heldAt(frame.Center())) << "the offer";
    EXPECT_FALSE(heldAt({frame.XMax() + 10, frame.Center().y}));
    CloseAll(stack);
}

// An offer of one, two or three pieces stands whole in the frame and centred in it: the moves, the plus beside them,
// then the pieces, none over another and none past the frame's edge.
TEST_F(PopupsWithAHubTest, AnOfferOfOneToThreePiecesStandsCentredInTheFrame) {
    Testing::ParseShippedGame(R"({"level": 14, "resources": {"c": 500, "l": 5}})");
    const Ref<PlayerManager> hub = Tessaro::Dependency::Services::Resolve<PlayerManager>();
    const Ref<UIStackController> stack = Tessaro::Dependency::Services::Resolve<UIStackController>();
    const auto area = [](const Ref<Transform>& part) {
        Vector2 min{1e9f, 1e9f};
        Vector2 max{-1e9f, -1e9f};
        for (const Vector3& corner : part.As<RectTransform>()->WorldCorners()) {
            min = Vector2::Min(min, corner.XY());
            max = Vector2::Max(max, corner.XY());
        }
        return Rect::MinMax(min, max);
    };
    using Type = BoostersManager::BoosterType;
    const Type kinds[] = {Type::BOMB, Type::AIRPLANE, Type::ROCKET};
    for (int count = 1; count <= 3; ++count) {
        const Ref<ExtraMoveItem> offer = Make<ExtraMoveItem>();
        offer->Moves = 5;
        offer->Price = 100;
        for (int piece = 0; piece < count; ++piece) {
            offer->ExtraMovesSpecialPiece.Set(kinds[piece], 1);
        }
        const Ref<PopupBuyMoreMoves> popup = Match3PopupUtils::CreatePopupBuyMoreMoves(stack);
        popup->Init(stack, hub, nullptr, {}, 15, offer);
        RunFrames(2);
        const Ref<Transform> offerRow = popup->GetTransform()->Find("Frame/Content/Offer");
        std::vector<Rect> row = {area(offerRow->Find("Moves")), area(offerRow->Find("Moves/Plus"))};
        ASSERT_TRUE(offerRow->Find("Moves/Plus")->Entity()->IsActiveSelf()) << count;
        const Ref<Transform> pieces = offerRow->Find("Pieces");
        ASSERT_EQ(pieces->ChildCount(), count);
        for (int piece = 0; piece < count; ++piece) {
            row.push_back(area(pieces->Child(piece)));
        }
        const Rect frame = area(popup->GetTransform()->Find("Frame"));
        for (std::size_t i = 0; i < row.size(); ++i) {
            EXPECT_EQ(frame.Intersection(row[i]), row[i]) << count << " pieces, part " << i;
            if (i > 0) {
                EXPECT_LE(row[i - 1].XMax(), row[i].x + 0.01f) << count << " pieces, part " << i;
            }
        }
        EXPECT_NEAR((row.front().x + row.back().XMax()) / 2, frame.Center().x, 0.01f * frame.width) << count;
        CloseAll(stack);
    }
}

TEST_F(PopupsWithAHubTest, TheGoalsScreenShowsTheGoalsOfTheLevelAfterThePlayersLast) {
    Testing::ParseShippedGame(R"({"level": 9})");
    const Ref<PlayerManager> hub = Tessaro::Dependency::Services::Resolve<PlayerManager>();
    const Ref<UIStackController> stack = Tessaro::Dependency::Services::Resolve<UIStackController>();
    const Ref<PuzzleLevelTypeModel> next = hub->ConfigModel->PuzzleLevels->GetPuzzleLevelById(10);
    ASSERT_TRUE(next);
    const Ref<GoalsScreen> screen = Match3PopupUtils::CreateGoalsScreen();
    screen->Init(stack, hub);
    EXPECT_EQ(stack->Count(), 1) << "it pushes itself";
    std::vector<std::string> expected;
    const std::pair<Match3ObjectiveType, int> objectives[] = {
        {next->Objective1Type, 1}, {next->Objective2Type, 2}, {next->Objective3Type, 3}};
    for (const auto& [type, index] : objectives) {
        if (type != Match3ObjectiveType::NONE) {
            expected.push_back("GoalItem" + std::to_string(index));
        }
    }
    ASSERT_FALSE(expected.empty());
    std::vector<std::string> shown;
    const Ref<Transform> goals = screen->GetTransform()->Find("Panel/Goals");
    for (int i = 0; i < goals->ChildCount(); ++i) {
        if (goals->Child(i)->Entity()->Name().starts_with("GoalItem")) {
            shown.push_back(goals->Child(i)->Entity()->Name());
        }
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(screen->GetTransform()->Find("Panel/Hard")->Entity()->IsActiveSelf(), next->IsHardLevel);
    CloseAll(stack);
}

// However soon after its opening the offer is bought, even in the frame that opens it, before its push has shown it,
// the popup leaves the stack rather than staying there, unseen, over the popup that opened it.
TEST_F(PopupsWithAHubTest, BuyingABoosterOfferAddsItsQuantityHandsItsIdToTheOpenerAndClosesHoweverSoonItIsBought) {
    Testing::ParseShippedGame(R"({"level": 14, "resources": {"c": 5000, "l": 5}})");
    const Ref<PlayerManager> hub = Tessaro::Dependency::Services::Resolve<PlayerManager>();
    const Ref<UIStackController> stack = Tessaro::Dependency::Services::Resolve<UIStackController>();
    const Ref<BoosterItem> offer = hub->BoostersManager->GetBoosterByType(BoostersManager::BoosterType::DOUBLE_BOMB);
    ASSERT_TRUE(offer);
    for (const float secondsOpen : {0.0f, 1 / 60.0f, 0.4f, 0.8f}) {
        SCOPED_TRACE(secondsOpen);
        const int coins = hub->PlayerModel->Resources->Get("c");
        const int held = hub->BoostersManager->GetBoosterAmountByType(BoostersManager::BoosterType::DOUBLE_BOMB);
        std::vector<std::string> bought;
        Object opener;
        const Ref<PopupBuyBoosters> popup = Match3PopupUtils::CreatePopupBuyBoosters(stack);
        popup->Init(stack, hub, hub->BoostersManager, hub->CoinsManager, offer,
                    {&opener, [&](const std::string& id) { bought.push_back(id); }});
        if (secondsOpen > 0) {
            RunSeconds(secondsOpen);
        }
        popup->OnBoosterClicked();
        EXPECT_EQ(hub->PlayerModel->Resources->Get("c"), coins - offer->Price);
        EXPECT_EQ(hub->BoostersManager->GetBoosterAmountByType(BoostersManager::BoosterType::DOUBLE_BOMB),
                  held + offer->Quantity);
        EXPECT_EQ(bought, std::vector<std::string>{offer->Id});
        EXPECT_TRUE(RunUntil([&] { return stack->Count() == 0 && !popup->Entity(); }, 3)) << "the popup closes";
        CloseAll(stack);
    }
}

// The start popup shows the player's coins over itself while it is open, and only those: the booster popup opened
// from it shows its own bar instead, and once a booster is bought there and that popup closes, the start popup's coins
// show what it cost, where no count of coins had stood at all. Nothing of either bar is left once the popup closes.
TEST_F(PopupsWithAHubTest, TheStartPopupKeepsThePlayersCoinsInViewAndABoosterBoughtThereShowsPaidFor) {
    Testing::ParseShippedGame(R"({"level": 31, "resources": {"c": 2500, "l": 5}})");
    const Ref<PlayerManager> hub = Tessaro::Dependency::Services::Resolve<PlayerManager>();
    const Ref<UIStackController> stack = Tessaro::Dependency::Services::Resolve<UIStackController>();
    // The bars that show, each as the counters that it shows and the texts of its coins.
    const auto shownBars = [] {
        std::vector<std::string> shown;
        for (const Ref<ResourceTopBarComponent>& bar : FindObjectsOfType<ResourceTopBarComponent>()) {
            if (!bar->Entity()->IsActiveInHierarchy()) {
                continue;
            }
            std::string counters;
            for (const char* counter : {"Lives", "Coins", "Stars", "Food"}) {
                const Ref<Transform> found = bar->GetTransform()->Find(std::string("Bar/") + counter);
                if (found && found->Entity()->IsActiveInHierarchy()) {
                    counters += std::string(counters.empty() ? "" : " ") + counter;
                }
            }
            for (const Ref<Label>& label :
                 bar->GetTransform()->Find("Bar/Coins")->Entity()->GetComponentsInChildren<Label>()) {
                counters += " \"" + label->Text() + "\"";
            }
            shown.push_back(counters);
        }
        return shown;
    };
    const Ref<PopupLevelStart> popup = Match3PopupUtils::CreatePopupLevelStart(stack);
    popup->Init(stack, hub, hub->BoostersManager, hub->StoreManager, hub->CoinsManager, hub->ConfigModel->PuzzleLevels,
                "Normal", 31, false);
    RunSeconds(0.8f);
    EXPECT_EQ(shownBars(), std::vector<std::string>{"Coins \"2500\""});
    // The coins stand clear above the "Level N" ribbon, with a little sky between, on wide screens, where the popup
    // stands as high as the screen lets it, as on the squarer and upright ones.
    for (const auto [width, height] :
         {std::pair{1280, 720}, {2560, 1080}, {1680, 720}, {1024, 768}, {900, 900}, {720, 1280}, {1536, 2048}}) {
        Screen::SetResolution(width, height);
        RunFrames(2);
        const Rect coins = Testing::DrawnUiArea(
            FindObjectOfType<ResourceTopBarComponent>()->GetTransform()->Find("Bar/Coins")->Entity());
        const Rect ribbon = Testing::DrawnUiArea(popup->GetTransform()->Find("Frame/Ribbon")->Entity());
        EXPECT_GE(coins.y, ribbon.YMax()) << "the coins from " << coins.y << " and the ribbon up to " << ribbon.YMax()
                                          << " at " << width << "x" << height;
    }
    Screen::SetResolution(1280, 720);
    RunFrames(2);

    ASSERT_FALSE(popup->BoosterCells().empty());
    const Ref<BoosterItemCell> cell = popup->BoosterCells().front();
    ASSERT_EQ(hub->BoostersManager->GetBoosterAmountByType(cell->BoosterItem()->BoosterType), 0);
    popup->OnBoosterClicked(cell->BoosterId());
    RunSeconds(0.8f);
    ASSERT_EQ(stack->Count(), 2);
    const Ref<PopupBuyBoosters> offer = FindObjectOfType<PopupBuyBoosters>();
    ASSERT_TRUE(offer);
    EXPECT_EQ(shownBars(), std::vector<std::string>{"Lives Coins Stars Food \"2500\""}) << "the offer's bar alone";

    offer->OnBoosterClicked();
    ASSERT_TRUE(RunUntil([&] { return stack->Count() == 1; }, 3));
    const int price = cell->BoosterItem()->Price;
    ASSERT_GT(price, 0);
    // The count runs down to what is left as the popup comes back.
    const std::vector<std::string> paid{"Coins \"" + std::to_string(2500 - price) + "\""};
    EXPECT_TRUE(RunUntil([&] { return shownBars() == paid; }, 3)) << testing::PrintToString(shownBars());

    popup->OnClose();
    ASSERT_TRUE(RunUntil([&] { return stack->Count() == 0; }, 3));
    RunFrames(2);
    EXPECT_TRUE(shownBars().empty());
    CloseAll(stack);
    EXPECT_TRUE(FindObjectsOfType<ResourceTopBarComponent>().empty());
}

// A hard level's "Hard level!" badge over the start popup's ribbon reads whole beside the player's coins, which stand
// over the ribbon's middle, where on wide screens the coins had covered all of it but its burst's ends.
TEST_F(PopupsWithAHubTest, AHardLevelsBadgeStandsClearOfTheCoinsOverTheStartPopup) {
    Testing::ParseShippedGame(R"({"level": 19, "resources": {"c": 500, "l": 5}})");
    const Ref<PlayerManager> hub = Tessaro::Dependency::Services::Resolve<PlayerManager>();
    const Ref<UIStackController> stack = Tessaro::Dependency::Services::Resolve<UIStackController>();
    const Ref<PopupLevelStart> popup = Match3PopupUtils::CreatePopupLevelStart(stack);
    popup->Init(stack, hub, hub->BoostersManager, hub->StoreManager, hub->CoinsManager, hub->ConfigModel->PuzzleLevels,
                "Normal", 20, false);
    RunSeconds(0.8f);
    const Ref<Transform> badge = popup->GetTransform()->Find("Frame/HardRibbon/Badge");
    ASSERT_TRUE(badge->Entity()->IsActiveInHierarchy()) << "level 20 is a hard one";
    for (const auto [width, height] : {std::pair{1280, 720}, {2560, 1080}, {1024, 768}, {900, 900}, {720, 1280}}) {
        Screen::SetResolution(width, height);
        RunFrames(2);
        const Rect coins = Testing::DrawnUiArea(
            FindObjectOfType<ResourceTopBarComponent>()->GetTransform()->Find("Bar/Coins")->Entity());
        const Rect drawn = Testing::DrawnUiArea(badge->Entity());
        EXPECT_FALSE(coins.Overlaps(drawn))
            << "the coins from " << coins.x << " to " << coins.XMax() << " and the badge up to " << drawn.XMax()
            << " at " << width << "x" << height;
        EXPECT_GE(drawn.x, 0) << width << "x" << height;
    }
    Screen::SetResolution(1280, 720);
    CloseAll(stack);
}

TEST_F(LevelPopupsTest, TheBoosterPopupShowsItsOfferAndClosesFromTheBackButton) {
    const Ref<PopupBuyBoosters> popup = Match3PopupUtils::CreatePopupBuyBoosters(stack);
    popup->Init(stack, nullptr, nullptr, nullptr, Testing::ColourBombOffer(), {});
    RunSeconds(0.8f);
    const auto textOf = [&](const char* path) {
        return popup->GetTransform()->Find(path)->Entity()->GetComponent<TQText>()->Text();
    };
    EXPECT_EQ(textOf("Frame/Content/Quantity"), "x3");
    EXPECT_EQ(textOf("Frame/Content/Buy/Price"), "250");
    EXPECT_EQ(textOf("Frame/Ribbon/Title"), "Colour bomb");
    EXPECT_EQ(popup->GetTransform()->Find("Frame/Content/Icon")->Entity()->GetComponent<Image>()->GetSprite(),
              Resources::Load<Sprite>("RES_d"));
    Shoot("buy_boosters_popup");
    popup->Close();
    ASSERT_TRUE(RunUntil([&] { return stack->Count() == 0; }, 3));
}

TEST_F(LevelPopupsTest, TheStartPopupOfAReplayClosesAsAQuitAndFromTheEditorShowsNoGoals) {
    LevelAssistant::fromLevelEditor = true;
    const Ref<PopupLevelStart> popup = Match3PopupUtils::CreatePopupLevelStart(stack);
    popup->Init(stack, nullptr, nullptr, nullptr, nullptr, nullptr, "Retry", 12, true);
    LevelAssistant::fromLevelEditor = false;
    RunSeconds(0.8f);
    EXPECT_EQ(popup->GetTransform()->Find("Frame/Content/Goals")->ChildCount(), 0);
    EXPECT_TRUE(popup->GetTransform()->Find("Frame/Content/TryAgain")->Entity()->IsActiveSelf());
    EXPECT_FALSE(popup->GetTransform()->Find("Frame/Dragon")->Entity()->IsActiveSelf());
    EXPECT_FALSE(popup->GetTransform()->Find("Tooltip")->Entity()->IsActiveSelf());
    AddGoalCells(popup->GetTransform()->Find("Frame/Content/Goals"));
    popup->GetTransform()->Find("Frame/Ribbon/Title")->Entity()->GetComponent<TQText>()->UpdateParameters({"12"});
    Shoot("level_start_popup");

    // Closing a replay leaves the level, as quitting does; without a tracker it stays in the scene.
    popup->Close();
    ASSERT_TRUE(RunUntil([&] { return stack->Count() == 0; }, 3));
}

TEST_F(LevelPopupsTest, TheStartPopupDrawsInFewCalls) {
    OffscreenContext::Ensure();
    const Ref<PopupLevelStart> popup = Match3PopupUtils::CreatePopupLevelStart(stack);
    LevelAssistant::fromLevelEditor = true;
    popup->Init(stack, nullptr, nullptr, nullptr, nullptr, nullptr, "Normal", 12, false);
    LevelAssistant::fromLevelEditor = false;
    AddGoalCells(popup->GetTransform()->Find("Frame/Content/Goals"));
    RunSeconds(0.8f);
    Graphics::CaptureFrame();
    const int calls = Graphics::Statistics().drawCalls;
    // The shade, the frame with its ribbon, each goal's plate, icon and mark, the texts, the heart, the play
    // button and the dragon: the note's text joins the captions before it rather than waiting for its heart.
    EXPECT_LE(calls, 20);
}

TEST_F(LevelPopupsTest, EveryGoalIconKeepsAPictureFileOfItsOwn) {
    // A start popup over the map shows one to four of them, large: taken from a shared page, each would bring the
    // whole page to the device from its finest level.
    for (int type = static_cast<int>(Match3ObjectiveType::ORDER_RED);
         type <= static_cast<int>(Match3ObjectiveType::MUSIC_GENERATOR); ++type) {
        const std::string name = GoalItemCell::SpriteName(static_cast<Match3ObjectiveType>(type));
        if (name.empty()) {
            continue;
        }
        const Ref<Sprite> icon = Resources::Load<Sprite>(name);
        ASSERT_TRUE(icon) << name;
        EXPECT_EQ(icon->Uv(), (Rect{0, 0, 1, 1})) << name;
    }
}

TEST_F(LevelPopupsTest, TheResourcePicturesAndTheHUDsFullSizeIconsKeepAPictureFileEach) {
    // The start popup shows its boosters' pictures large, and the bars of the maps and the board show these icons at
    // their full size: on a shared page, each would bring the whole page to the device from its finest level.
    for (const char* name :
         {"RES_c", "RES_l", "RES_s", "RES_f", "RES_h", "RES_d", "RES_b", "RES_a", "RES_ap", "RES_bm", "RES_r", "RES_sd",
          "Icons/settings", "Icons/dragons", "Icons/missions", "Icons/glyph_play", "Icons/glyph_pause"}) {
        const Ref<Sprite> picture = Resources::Load<Sprite>(name);
        ASSERT_TRUE(picture) << name;
        EXPECT_EQ(picture->Uv(), (Rect{0, 0, 1, 1})) << name;
    }
}

TEST_F(LevelPopupsTest, TheTargetPopupHandsControlBackOnceAndOnlyItsSequenceClosesIt) {
    const Ref<PopupTargetIsReached> popup = Match3PopupUtils::CreatePopupTargetIsReached(stack);
    int finished = 0;
    Object rule;
    popup->FinishAnimationCoins.Add(&rule, [&] { ++finished; });
    popup->Init(stack, nullptr, nullptr, 4);
    EXPECT_EQ(popup->DragonIdRight(), 2);
    stack->OnSpecialButtonClickedEvent();
    RunSeconds(0.8f);
    EXPECT_EQ(stack->Count(), 1);
    // The title has come down to its mark.
    EXPECT_EQ(popup->GetTransform()->Find("Title")->Position(),
              popup->GetTransform()->Find("Paths/TitleIn/Points/A")->Position());
    Shoot("target_reached_popup");
    ASSERT_TRUE(RunUntil([&] { return finished > 0; }, 10));
    RunFrames(5);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(stack->Count(), 0);
}

TEST_F(LevelPopupsTest, TheHudCountsMovesWithOnePunchAndSwapsItsGoalsForTheGoldCounter) {
    // Outside a level the moves label has no moves to show.
    ExpectLoggedError("Followed an empty handle");
    const Ref<UIAssistant> hud =
        Velder::Instantiate(Resources::Load<VelderEntity>("Match3/LevelHUD"))->GetComponent<UIAssistant>();
    hud->ShowMainPanel(true);
    hud->DisableUpdateLabel();
    RunFrames(2);
    const Ref<TQText> moves = hud->moves->GetComponent<TQText>();
    hud->AddMovement(7);
    RunSeconds(0.1f);
    hud->AddMovement(6);
    EXPECT_EQ(moves->Text(), "6");
    EXPECT_EQ(hud->moves->Tag(), "MovesCounter");
    RunSeconds(0.5f);
    EXPECT_EQ(moves->GetTransform()->LocalScale(), Vector3::One);
    Shoot("level_hud");

    hud->EnableGoldCounter();
    EXPECT_FALSE(hud->panelGoals->IsActiveSelf());
    EXPECT_TRUE(hud->containerGold->IsActiveSelf());
    EXPECT_EQ(hud->gold->Text(), "0");
    // The gold counter takes the goals' place and size, so the bar stands still as the level's end begins.
    const Ref<RectTransform> goals = hud->panelGoals->GetComponent<RectTransform>();
    const Ref<RectTransform> gold = hud->containerGold->GetComponent<RectTransform>();
    EXPECT_EQ(gold->AnchoredPosition(), goals->AnchoredPosition());
    EXPECT_EQ(gold->SizeDelta(), goals->SizeDelta());
}

TEST_F(LevelPopupsTest, TheDoubleAirplanesPlanesFlyInBesideTheBoardAndAwayWhileTheLevelWaitsForThem) {
    const Ref<UIAssistant> hud =
        Velder::Instantiate(Resources::Load<VelderEntity>("Match3/LevelHUD"))->GetComponent<UIAssistant>();
    RunFrames(2);
    const Ref<VelderEntity> airplanes = hud->CreateDoubleAirplaneBooster();
    EXPECT_EQ(airplanes->GetTransform()->ChildCount(), 0);
    ASSERT_EQ(hud->targetTrajectoryAirplaneLeft->ChildCount(), 1);
    ASSERT_EQ(hud->targetTrajectoryAirplaneRight->ChildCount(), 1);
    const std::array planes{hud->targetTrajectoryAirplaneLeft->Child(0)->GetComponent<RectTransform>(),
                            hud->targetTrajectoryAirplaneRight->Child(0)->GetComponent<RectTransform>()};
    RunSeconds(0.2f);
    // Each comes in from beyond its own edge of the screen.
    EXPECT_LT(planes[0]->AnchoredPosition().x, 0);
    EXPECT_GT(planes[1]->AnchoredPosition().x, 0);
    RunSeconds(1.6f);
    for (const Ref<RectTransform>& plane : planes) {
        EXPECT_TRUE(plane->Entity()->IsActiveInHierarchy());
        EXPECT_EQ(plane->AnchoredPosition(), Vector2(0, 0)) << "at its place beside the board";
    }
    // The level rule waits three seconds for them; nothing of them stays beside the board for the rest of the level.
    RunSeconds(1.2f);
    for (const Ref<RectTransform>& plane : planes) {
        EXPECT_FALSE(plane->Entity()->IsActiveInHierarchy());
    }
}

TEST_F(LevelPopupsTest, TheHudDrawsUnderThePopupsOfItsLevel) {
    const Ref<UIAssistant> hud =
        Velder::Instantiate(Resources::Load<VelderEntity>("Match3/LevelHUD"))->GetComponent<UIAssistant>();
    RunFrames(2);
    const Ref<PopupWin> popup = Match3PopupUtils::CreatePopupWin();
    popup->Init(nullptr, stack, {}, 10);
    RunFrames(2);

    // An overlay would cover the popup's shade with the gold counter and the dragon's ring.
    const Ref<Canvas> hudCanvas = hud->GetComponent<Canvas>();
    const Ref<Canvas> popupCanvas = popup->GetComponent<Canvas>();
    EXPECT_EQ(hudCanvas->GetRenderMode(), RenderMode::ScreenSpaceCamera);
    ASSERT_TRUE(popupCanvas->WorldCamera());
    EXPECT_EQ(hudCanvas->WorldCamera(), popupCanvas->WorldCamera());
    EXPECT_LT(hudCanvas->SortingOrder(), popupCanvas->SortingOrder());
}

TEST_F(LevelPopupsTest, CoinsFlyToTheGoldCounterAndTrailsKeepTheirDepth) {
    ExpectLoggedError("Followed an empty handle");
    const Ref<UIAssistant> hud =
        Velder::Instantiate(Resources::Load<VelderEntity>("Match3/LevelHUD"))->GetComponent<UIAssistant>();
    hud->ShowMainPanel(true);
    hud->DisableUpdateLabel();
    RunFrames(2);

    int arrived = 0;
    Object owner;
    hud->CollectCoin({0, 0, 0}, {&owner, [&] { ++arrived; }});
    hud->CollectCoin({1, 1, 0}, {});
    RunSeconds(1.1f);
    EXPECT_EQ(arrived, 1);
    EXPECT_TRUE(hud->punchGoldScale->IsPlaying());
    RunSeconds(0.5f);
    // Only the first arrival punches until the punch is armed again.
    hud->DoPunch();
    EXPECT_FALSE(hud->punchGoldScale->IsPlaying());
    hud->DisablePunch();
    hud->DoPunch();
    EXPECT_TRUE(hud->punchGoldScale->IsPlaying());

    const Ref<VelderEntity> origin = VelderEntity::Create("Origin");
    origin->GetTransform()->SetPosition({0, 0, 5});
    bool landed = false;
    hud->ThrowTrail(origin->GetTransform(), {3, 4, 50}, {&owner, [&] { landed = true; }});
    const Ref<Transform> trail = origin->GetTransform()->Child(0);
    const float depth = trail->Position().z;
    RunSeconds(1.1f);
    EXPECT_TRUE(landed);
    EXPECT_NEAR(trail->Position().x, 3, 1e-3f);
    EXPECT_NEAR(trail->Position().y, 4, 1e-3f);
    EXPECT_NEAR(trail->Position().z, depth, 1e-3f);
    RunSeconds(0.3f);
    EXPECT_FALSE(trail->Entity()->IsActiveSelf());
}

TEST_F(LevelPopupsTest, TrailsLandAndCoinsStartWhereTheBoardShowsTheirCellOnEveryScreen) {
    ExpectLoggedError("Followed an empty handle");
    Ref<Camera> boardCamera;
    const Ref<UIAssistant> hud = BoardAndHud(boardCamera);
    boardCamera->orthographicSize = 6.2f;
    const Ref<Camera> hudCamera = hud->GetComponent<Canvas>()->WorldCamera();
    ASSERT_TRUE(hudCamera);
    ASSERT_NE(hudCamera, boardCamera);

    const Vector3 cell{5, 1, 0};
    const auto expectSameSpot = [&](Vector3 onHud) {
        const Vector3 seen = hudCamera->WorldToScreenPoint(onHud);
        const Vector3 wanted = boardCamera->WorldToScreenPoint(cell);
        EXPECT_NEAR(seen.x, wanted.x, 0.5f) << Screen::Width() << "x" << Screen::Height();
        EXPECT_NEAR(seen.y, wanted.y, 0.5f) << Screen::Width() << "x" << Screen::Height();
    };
    for (const auto [width, height] : {std::pair{1280, 720}, {1024, 768}, {2436, 1125}}) {
        Screen::SetResolution(width, height);
        RunFrames(2);
        hud->ThrowTrail(hud->moves->GetTransform(), cell, {});
        const Ref<Transform> trail = hud->moves->GetTransform()->Child(hud->moves->GetTransform()->ChildCount() - 1);
        const float depth = trail->Position().z;
        RunSeconds(1.05f);
        expectSameSpot(trail->Position());
        EXPECT_NEAR(trail->Position().z, depth, 1e-3f);

        hud->CollectCoin(cell, {});
        const Ref<Transform> coin =
            hud->gold->GetTransform()->Parent()->Child(hud->gold->GetTransform()->Parent()->ChildCount() - 1);
        expectSameSpot(coin->Position());
        RunSeconds(1.05f);
    }
    GameCamera::camera = nullptr;
}

// A trail that the dragon's charge throws to a cell of the board's top rows arcs two of the board's units above its
// straight line and stays on the screen all the way, across and upright: two of the HUD's units, which are larger,
// would take it off the top of an upright screen.
TEST_F(LevelPopupsTest, ATrailFromTheChargeToTheTopRowsStaysOnTheScreen) {
    ExpectLoggedError("Followed an empty handle");
    Ref<Camera> boardCamera;
    const Ref<UIAssistant> hud = BoardAndHud(boardCamera);
    const Ref<Camera> hudCamera = hud->GetComponent<Canvas>()->WorldCamera();
    ASSERT_TRUE(hudCamera);
    // The level's scene hangs the charge under the pause button, at the HUD's top left.
    const Ref<Transform> charge = hud->GetTransform()->Find("Top/Bar/PauseButton");
    ASSERT_TRUE(charge);
    // The board's sizes in a level at those shapes: upright it is fitted to the screen's width.
    for (const auto [width, height, boardSize] : {std::tuple{1280, 720, 5.f}, {720, 1280, 7.4f}}) {
        Screen::SetResolution(width, height);
        boardCamera->orthographicSize = boardSize;
        RunFrames(2);
        // A cell a third of the way down the screen, at its middle.
        const Vector3 cell =
            boardCamera->ScreenToWorldPoint({static_cast<float>(width) / 2, static_cast<float>(height) * 2 / 3, 10});
        hud->ThrowTrail(charge, {cell.x, cell.y, 0}, {});
        const Ref<Transform> trail = charge->Child(charge->ChildCount() - 1);
        float highest = 0;
        for (int frame = 0; frame < 60; ++frame) {
            RunFrames(1);
            highest = std::max(highest, hudCamera->WorldToScreenPoint(trail->Position()).y);
        }
        EXPECT_LT(highest, static_cast<float>(height))
            << "the trail rose to " << highest << " at " << width << "x" << height;
        EXPECT_GT(highest, hudCamera->WorldToScreenPoint(charge->Position()).y) << "it arcs over the straight line";
    }
    GameCamera::camera = nullptr;
}

// The dragon throws its pieces 0.75 s after its last charge, so a charge filled by the last move throws while the
// out-of-moves offer stands over the level: its trails fly under the offer's shade, not bright over it.
TEST_F(LevelPopupsTest, ATrailThrownIntoTheBoardFliesUnderThePopupsOverTheLevel) {
    ExpectLoggedError("Followed an empty handle");
    Ref<Camera> boardCamera;
    const Ref<UIAssistant> hud = BoardAndHud(boardCamera);
    const Ref<OpenMatch3InfoPopup> popup = Match3PopupUtils::CreateMatch3OpenPopup();
    popup->Init(stack);
    ASSERT_TRUE(RunUntil([&] { return popup->State() == ViewState::Shown; }, 3));
    const Ref<Canvas> over = popup->GetComponent<Canvas>();
    const Ref<Canvas> display = hud->GetComponent<Canvas>();
    ASSERT_TRUE(over);
    ASSERT_EQ(over->WorldCamera(), display->WorldCamera()) << "one camera draws both, by their order";

    const Ref<Transform> charge = hud->GetTransform()->Find("Top/Bar/PauseButton");
    hud->ThrowTrail(charge, {3, 4, 0}, {});
    RunFrames(5);
    const Ref<Transform> trail = charge->Child(charge->ChildCount() - 1);
    const std::vector<Ref<Renderer>> drawn = trail->Entity()->GetComponentsInChildren<Renderer>(true);
    ASSERT_FALSE(drawn.empty());
    for (const Ref<Renderer>& each : drawn) {
        EXPECT_EQ(each->sortingLayerId, over->SortingLayerId()) << each->Entity()->Name();
        EXPECT_LT(each->sortingOrder, over->SortingOrder()) << each->Entity()->Name();
    }
    popup->Close();
    RunSeconds(1);
    GameCamera::camera = nullptr;
}

TEST_F(LevelPopupsTest, TheGoalsScreenShowsTheRowsGoalsAndItsHardLook) {
    const Ref<GoalsScreen> screen = Match3PopupUtils::CreateGoalsScreen();
    const Ref<Transform> goals = screen->GetTransform()->Find("Panel/Goals");
    const auto shown = [&](const char* path) { return screen->GetTransform()->Find(path)->Entity()->IsActiveSelf(); };
    screen->InitGoals(nullptr);
    EXPECT_EQ(goals->ChildCount(), 0);
    EXPECT_TRUE(shown("Panel/Normal"));
    EXPECT_FALSE(shown("Panel/Hard"));

    const Ref<PuzzleLevelTypeModel> row = Make<PuzzleLevelTypeModel>();
    row->Objective1Type = Match3ObjectiveType::ORDER_RED;
    row->Objective1Amount = 12;
    row->Objective3Type = Match3ObjectiveType::CARPET;
    row->Objective3Amount = 30;
    row->IsHardLevel = true;
    screen->InitGoals(row);
    ASSERT_EQ(goals->ChildCount(), 2);
    EXPECT_EQ(goals->Child(0)->Entity()->Name(), "GoalItem1");
    EXPECT_EQ(goals->Child(1)->Entity()->Name(), "GoalItem3");
    EXPECT_FALSE(shown("Panel/Normal"));
    EXPECT_TRUE(shown("Panel/Hard"));
}

TEST_F(LevelPopupsTest, ATimedLevelShowsItsTimeAfterWhatItAsksToCollect) {
    const Ref<GoalsScreen> screen = Match3PopupUtils::CreateGoalsScreen();
    const Ref<Transform> goals = screen->GetTransform()->Find("Panel/Goals");
    const Ref<PuzzleLevelTypeModel> row = Make<PuzzleLevelTypeModel>();
    row->LevelPath = "level_21";
    row->Objective1Type = Match3ObjectiveType::ORDER_RED;
    row->Objective1Amount = 15;
    screen->InitGoals(row);
    ASSERT_EQ(goals->ChildCount(), 2);
    const Ref<Transform> time = goals->Child(1);
    EXPECT_EQ(time->Find("Amount")->Entity()->GetComponent<TQText>()->Text(), "2:00");
    EXPECT_EQ(time->Find("Icon")->Entity()->GetComponent<Image>()->GetSprite(), Resources::Load<Sprite>("Icons/clock"));

    EXPECT_EQ(GoalItemCell::LevelSeconds("Levels/level_21"), 120);
    EXPECT_EQ(GoalItemCell::LevelSeconds("Levels/level_1"), 0);
    EXPECT_EQ(GoalItemCell::LevelSeconds("Levels/level_0"), 0);
}

TEST_F(LevelPopupsTest, EveryTemplateOfTheLevelLoadsWithTheComponentItIsMadeFor) {
    EXPECT_TRUE(Resources::Load<VelderEntity>("Match3/LevelStartPopup")->GetComponent<PopupLevelStart>());
    EXPECT_TRUE(Resources::Load<VelderEntity>("Match3/WinPopup")->GetComponent<PopupWin>());
    EXPECT_TRUE(Resources::Load<VelderEntity>("Match3/PausePopup")->GetComponent<PopupPause>());
    EXPECT_TRUE(Resources::Load<VelderEntity>("Match3/DropDownPause")->GetComponent<DropDownPause>());
    EXPECT_TRUE(Resources::Load<VelderEntity>("Match3/TargetIsReachedPopup")->GetComponent<PopupTargetIsReached>());
    EXPECT_TRUE(Resources::Load<VelderEntity>("Match3/BuyMoreMovesPopup")->GetComponent<UIViewController>());
    EXPECT_TRUE(Resources::Load<VelderEntity>("Match3/BuyBoostersPopup")->GetComponent<PopupBuyBoosters>());
    EXPECT_TRUE(Resources::Load<VelderEntity>("Match3/GoalsScreen")->GetComponent<GoalsScreen>());
    EXPECT_TRUE(Resources::Load<VelderEntity>("Match3/OpenMatch3Popup")->GetComponent<OpenMatch3InfoPopup>());
    EXPECT_TRUE(Resources::Load<VelderEntity>("Match3/GoalItem")->GetComponent<GoalItemCell>());
    EXPECT_TRUE(Resources::Load<VelderEntity>("Match3/LevelHUD")->GetComponent<UIAssistant>());
    EXPECT_TRUE(Resources::Load<VelderEntity>("Match3/GameCamera"));
    EXPECT_TRUE(Resources::Load<VelderEntity>("Match3/AudioAssistant"));
    EXPECT_TRUE(Resources::Load<TextAsset>("Languages/English"));
}

} // namespace
