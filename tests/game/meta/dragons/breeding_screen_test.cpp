#include "../../languages.h"
#include "dragon_hub_test.h"
#include "engine/ui/graphics/label.h"

#include "engine/assets/resources.h"
#include "engine/core/text/format.h"
#include "engine/render/camera.h"
#include "engine/render/geometry/box_corners.h"
#include "engine/render/renderers/renderer.h"
#include "engine/render/texture/sprite.h"
#include "engine/render/texture/texture.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/canvas/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "framework/device/locale/i_localization_manager.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "game/meta/dragons/breeding/breeding_manager.h"
#include "game/meta/dragons/breedingscreen/dummy_points_breeding_view.h"
#include "game/meta/dragons/breedingscreen/lists/scroll_view_breeding_potential_results.h"
#include "game/meta/dragons/breedingscreen/lists/scroll_view_breeding_view.h"
#include "game/meta/dragons/breedingscreen/screen_controller_breeding_view.h"
#include "game/meta/dragons/breedingscreen/screen_controller_breeding_view_front.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/detail/dragon_detail_view.h"
#include "game/meta/dragons/hatching/hatching_manager.h"
#include "game/meta/dragons/hatchingscreen/screen_controller_hatching_view.h"
#include "game/meta/dragons/owned/dragons_model.h"
#include "game/meta/dragons/popups/dragon_egg_obtained_popup.h"
#include "game/meta/dragons/popups/hatching_busy_popup.h"
#include "game/meta/dragons/popups/info_popups.h"
#include "game/meta/dragons/widgets/speed_up_button.h"
#include "game/meta/economy/currencies/coins_manager.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/missions/popups/dragon_required_mission_popup.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "game/meta/notifications/notification_in_game_controller.h"
#include "game/meta/notifications/notification_in_game_manager.h"
#include "game/meta/tutorials/global_per_session_data_manager.h"
#include "support/page_levels.h"
#include "support/screen_extent.h"
#include <set>
#include <tuple>
#include <utility>

using namespace Velder;
using Side = ScreenControllerBreedingView::SidePosition;
using Stage = BreedingModel::BreedingStateEnum;

namespace {

/// Ember (1, Fire) and Ripple (2, Water) are owned; they can have Coral (7) among others, in a minute.
constexpr const char* kPlayer = R"({"resources": {"c": 500, "f": 50},
    "dragons": [{"id": 1, "level": 1, "feed_step": 0}, {"id": 2, "level": 1, "feed_step": 0}],
    "core_islands": [1]})";

class BreedingScreenTest : public DragonHubTests::DragonHubTest {
protected:
    BreedingScreenTest() { hub = Hub(kPlayer); }

    Ref<DragonTypeModel> Type(int id) const { return hub->ConfigModel->Dragons->GetDragonTypeById(id); }

    Ref<ScreenControllerBreedingView> Open(const Ref<DragonTypeModel>& required = nullptr) {
        const Ref<ScreenControllerBreedingView> screen = PopupCreationUtils::CreateBreedingScreen();
        screen->Init(hub, required);
        RunFrames(30);
        front = TopView().As<ScreenControllerBreedingViewFront>();
        return screen;
    }

    /// The screen opened with Ember and Ripple chosen while Coral, their only child, asks for parents of level 2.
    Ref<ScreenControllerBreedingView> OpenWithAPairTooYoung() {
        Type(7)->ParentRequirement = 2;
        const Ref<ScreenControllerBreedingView> screen = Open();
        screen->OnDragonSelected(Side::LEFT, 1);
        screen->OnDragonSelected(Side::RIGHT, 2);
        RunFrames(5);
        return screen;
    }

    /// The screen opened with dragons 1 and 2 chosen, their names and possible children shown.
    Ref<ScreenControllerBreedingView> OpenChosen() {
        const Ref<ScreenControllerBreedingView> screen = Open();
        screen->OnDragonSelected(Side::LEFT, 1);
        screen->OnDragonSelected(Side::RIGHT, 2);
        RunSeconds(2);
        return screen;
    }

    /// The screen opened with dragons 1 and 2 chosen and their breeding under way.
    Ref<ScreenControllerBreedingView> OpenBreeding() {
        const Ref<ScreenControllerBreedingView> screen = Open();
        screen->OnDragonSelected(Side::LEFT, 1);
        screen->OnDragonSelected(Side::RIGHT, 2);
        RunFrames(5);
        screen->BreedDragons();
        RunSeconds(2);
        return screen;
    }

    Ref<VelderEntity> At(const std::string& path) const {
        const Ref<Transform> found = front->GetTransform()->Find(path);
        return found ? found->Entity() : nullptr;
    }
    bool Shown(const std::string& path) const { return At(path)->IsActiveInHierarchy(); }
    std::string Text(const std::string& path) const {
        return At(path)->GetComponent<Tessaro::GUIControl::ZarnTextPro>()->Text();
    }
    /// The parent models stand under the scene's two anchor points.
    static Ref<Transform> Model(const Ref<ScreenControllerBreedingView>& screen, Side side) {
        const Ref<DummyPointsBreedingView> scene = screen->GetComponentInChildren<DummyPointsBreedingView>();
        const Ref<DummyPointsBreedingView> found = scene ? scene : FindObjectOfType<DummyPointsBreedingView>();
        const Ref<Transform> anchor = side == Side::LEFT ? found->DummyPointLeft : found->DummyPointRight;
        return anchor->ChildCount() > 0 ? anchor->Child(0) : nullptr;
    }

    Ref<PlayerManager> hub;
    Ref<ScreenControllerBreedingViewFront> front;
};

TEST_F(BreedingScreenTest, ChoosingTwoParentsShowsTheirModelsNamesAndPossibleChildren) {
    const Ref<ScreenControllerBreedingView> screen = Open();
    ASSERT_TRUE(front);
    EXPECT_TRUE(Shown("Breeding/Left/Prompt"));
    EXPECT_FALSE(Shown("Breeding/Breed"));
    EXPECT_FALSE(Shown("Breeding/Results"));

    screen->OnDragonSelected(Side::LEFT, 1);
    screen->OnDragonSelected(Side::RIGHT, 2);
    RunSeconds(2);
    Shoot("breeding_parents_chosen");
    EXPECT_TRUE(Model(screen, Side::LEFT));
    EXPECT_TRUE(Model(screen, Side::RIGHT));
    EXPECT_TRUE(At("Breeding/Left/Viewport/Content/ParentCell_0_LEFT"));
    EXPECT_TRUE(At("Breeding/Right/Viewport/Content/ParentCell_1_RIGHT"));
    EXPECT_TRUE(Shown("Breeding/Left/Chosen"));
    EXPECT_FALSE(Shown("Breeding/Left/Prompt"));
    EXPECT_EQ(Text("Breeding/Parents/Left/Name"), "Ember");
    EXPECT_EQ(Text("Breeding/Parents/Right/Name"), "Ripple");
    EXPECT_TRUE(Shown("Breeding/Results"));
    EXPECT_TRUE(Shown("Breeding/Breed"));
    EXPECT_FALSE(Shown("Breeding/SpeedUp"));
    const Ref<ScrollViewBreedingPotentialResults> results =
        At("Breeding/Results/List")->GetComponent<ScrollViewBreedingPotentialResults>();
    EXPECT_EQ(results->ItemCount(), 1) << "fire and water make Coral";
}

TEST_F(BreedingScreenTest, AParentsGivenNameShowsAsThePlayerTypedIt) {
    hub->PlayerModel->Dragons->GetDragonById(1)->SetName("<size=200>Ñu</size>");
    hub->PlayerModel->Dragons->GetDragonById(2)->SetName("<b>Ola</b>");
    OpenChosen();
    for (const auto& [path, name, characters] : {std::tuple{"Breeding/Parents/Left/Name", "<size=200>Ñu</size>", 19},
                                                 std::tuple{"Breeding/Parents/Right/Name", "<b>Ola</b>", 10}}) {
        EXPECT_EQ(Text(path), name);
        EXPECT_EQ(At(path)->GetComponent<Label>()->Layout().CharacterCount(), characters) << path;
    }
}

namespace {

/// What a parent's model draws, as the camera for 3D content shows it.
Rect DrawnOnScreen(const Ref<Camera>& camera, const Ref<Transform>& anchor) {
    Vector2 min{1e9f, 1e9f};
    Vector2 max{-1e9f, -1e9f};
    for (const Ref<Renderer>& part : anchor->Entity()->GetComponentsInChildren<Renderer>()) {
        for (const Vector3& corner : BoxCorners(part->WorldBounds())) {
            const Vector2 point = camera->WorldToScreenPoint(corner).XY();
            min = {std::min(min.x, point.x), std::min(min.y, point.y)};
            max = {std::max(max.x, point.x), std::max(max.y, point.y)};
        }
    }
    return min.x <= max.x ? Rect::MinMax(min, max) : Rect{};
}

} // namespace

// Each parent's name stands under its dragon, and the dragons clear of the lists of parents, at every shape: narrower
// than 16:9 the parents come nearer the middle with their names.
TEST_F(BreedingScreenTest, EachParentsNameStandsUnderItsDragonAtEveryAspect) {
    const Ref<ScreenControllerBreedingView> screen = OpenChosen();
    const Ref<DummyPointsBreedingView> scene = FindObjectOfType<DummyPointsBreedingView>();
    ASSERT_TRUE(scene);
    const Ref<Camera> drawer = CameraDrawing(scene->Entity());
    ASSERT_TRUE(drawer);
    // Where each name stands from its dragon on the screen, in screen heights, and in the dragon's own heights.
    const auto offsets = [&](bool byTheDragon = false) {
        std::vector<Vector2> found;
        for (const auto& [anchor, name] : {std::pair{scene->DummyPointLeft, "Breeding/Parents/Left/Name"},
                                           std::pair{scene->DummyPointRight, "Breeding/Parents/Right/Name"}}) {
            const Vector3 dragon = drawer->WorldToScreenPoint(anchor->Position());
            const Vector2 label = RectTransformUtility::ScreenRect(*At(name)->GetComponent<RectTransform>()).Center();
            const float unit =
                byTheDragon ? DrawnOnScreen(drawer, anchor).height : static_cast<float>(Screen::Height());
            found.push_back(Vector2(label.x - dragon.x, label.y - dragon.y) / unit);
        }
        return found;
    };
    const std::vector<Vector2> wide = offsets();
    const std::vector<Vector2> wideByTheDragon = offsets(true);
    EXPECT_LT(std::abs(wide[0].x), 0.02f) << "the left name is centred under its dragon";
    EXPECT_LT(std::abs(wide[1].x), 0.02f) << "the right name is centred under its dragon";
    const Ref<CanvasScaler> scaler = front->GetComponent<CanvasScaler>();
    const Ref<CanvasScaler> screens = Resources::Load<VelderEntity>("Widgets/Screen")->GetComponent<CanvasScaler>();
    for (const auto& [width, height] :
         std::vector<Size>{{1024, 768}, {1560, 720}, {2436, 1125}, {720, 1280}, {1080, 1920}, {1680, 720}}) {
        Screen::SetResolution(width, height);
        RunFrames(2);
        const std::vector<Vector2> seen = offsets();
        const std::vector<Vector2> byTheDragon = offsets(true);
        for (size_t side = 0; side < seen.size(); ++side) {
            // Across, the dragons and their names keep the canvas's scale together: narrower than 16:9 they come
            // nearer the centre, by a quarter at 4:3. Upright they grow together, larger than the canvas's scale.
            const Vector2 size{static_cast<float>(width), static_cast<float>(height)};
            const float scale = scaler->ScaleFor(size) * 720 / size.y;
            // Its lists and buttons are as large as every other screen's, upright too.
            EXPECT_FLOAT_EQ(scaler->ScaleFor(size), screens->ScaleFor(size)) << width << "x" << height;
            if (width > height) {
                EXPECT_NEAR(seen[side].x, wide[side].x * scale, 0.01f) << width << "x" << height << " side " << side;
                EXPECT_NEAR(seen[side].y, wide[side].y * scale, 0.01f) << width << "x" << height << " side " << side;
            }
            EXPECT_NEAR(byTheDragon[side].x, wideByTheDragon[side].x, 0.02f)
                << width << "x" << height << " side " << side;
            EXPECT_NEAR(byTheDragon[side].y, wideByTheDragon[side].y, 0.02f)
                << width << "x" << height << " side " << side;
        }
        // Both columns of dragons stay whole on the screen, and neither parent stands under one.
        for (const char* column : {"Breeding/Left", "Breeding/Right"}) {
            const Rect area = RectTransformUtility::ScreenRect(*At(column)->GetComponent<RectTransform>());
            EXPECT_TRUE(area.x >= 0 && area.XMax() <= static_cast<float>(width))
                << column << " " << width << "x" << height;
            for (const Ref<Transform>& anchor : {scene->DummyPointLeft, scene->DummyPointRight}) {
                EXPECT_FALSE(area.Overlaps(DrawnOnScreen(drawer, anchor)))
                    << "a parent under " << column << " at " << width << "x" << height;
            }
        }
    }
    Shoot("breeding_names_under_parents", {{1024, 768}, {1280, 720}, {1560, 720}, {2436, 1125}});
    Screen::SetResolution(1280, 720);
}

namespace {

/// How large a part of the screen a drawn thing takes: its share of the screen's height across, of its width upright,
/// and how far up the picture behind it its foot stands, as a share of the picture's height.
struct Standing {
    float size = 0;
    float foot = 0;
};

Standing StandingOf(const Rect& drawn, const Rect& picture) {
    const Vector2 screen = Screen::Size();
    return {drawn.height / std::min(screen.x, screen.y), (drawn.y - picture.y) / picture.height};
}

} // namespace

// A given name as long as the naming allows stays under its own dragon: where the parents come near each other,
// narrower than 16:9 and upright, the two names shrink to their halves of the meadow rather than running into one
// another or under the columns.
TEST_F(BreedingScreenTest, TwoLongGivenNamesStayApartAndClearOfTheColumnsAtEveryShape) {
    for (const int id : {1, 2}) {
        hub->PlayerModel->Dragons->GetDragonById(id)->SetName("WWWWWWWWWWWWWWWW");
    }
    OpenChosen();
    // What the screen draws of a name: its letters, centred in its box.
    const auto letters = [&](const char* path) {
        const Ref<Label> label = At(path)->GetComponent<Label>();
        const Rect box = RectTransformUtility::ScreenRect(*label->GetComponent<RectTransform>());
        const float width = Testing::TextWidthOnScreen(label);
        return Rect{box.Center().x - width / 2, box.y, width, box.height};
    };
    for (const auto& [width, height] : std::vector<Size>{
             {1280, 720}, {1024, 768}, {900, 900}, {720, 1280}, {1080, 2340}, {1536, 2048}, {2560, 1080}}) {
        Screen::SetResolution(width, height);
        RunFrames(2);
        const std::string shape = std::to_string(width) + "x" + std::to_string(height);
        const Rect left = letters("Breeding/Parents/Left/Name");
        const Rect right = letters("Breeding/Parents/Right/Name");
        EXPECT_LT(left.XMax(), right.x) << shape;
        for (const char* column : {"Breeding/Left", "Breeding/Right"}) {
            const Rect area = RectTransformUtility::ScreenRect(*At(column)->GetComponent<RectTransform>());
            EXPECT_FALSE(area.Overlaps(left) || area.Overlaps(right)) << column << " at " << shape;
        }
    }
    Screen::SetResolution(1280, 720);
}

// Upright, the parents stand about as large against the screen's width as across against its height, and their feet on
// the same place of the meadow behind them, whose picture then leaves the foot of the screen to more meadow: at the
// canvas's scale they would stand at three quarters of that, small with a great sky above them. So does the egg between
// them when it is ready, and a turn of the screen on the way keeps it all.
TEST_F(BreedingScreenTest, UprightTheParentsAndTheirEggFillTheWidthAsTheyFillTheHeightAcross) {
    const Ref<ScreenControllerBreedingView> screen = OpenChosen();
    const Ref<DummyPointsBreedingView> scene = FindObjectOfType<DummyPointsBreedingView>();
    const Ref<Camera> drawer = CameraDrawing(scene->Entity());
    ASSERT_TRUE(drawer);
    // The meadow's picture, which covers the screen across and its top four fifths upright: it is as tall as it is
    // drawn, only its sides being cut away.
    const Ref<RectTransform> background = screen->GetTransform()->Find("Background").As<RectTransform>();
    const auto picture = [&] { return RectTransformUtility::ScreenRect(*background); };
    const auto parents = [&] {
        std::vector<Standing> found;
        for (const Ref<Transform>& anchor : {scene->DummyPointLeft, scene->DummyPointRight}) {
            found.push_back(StandingOf(DrawnOnScreen(drawer, anchor), picture()));
        }
        return found;
    };
    const auto egg = [&] {
        return StandingOf(RectTransformUtility::ScreenRect(*At("Complete/Egg")->GetComponent<RectTransform>()),
                          picture());
    };
    const std::vector<Size> upright{{720, 1280}, {1080, 1920}, {768, 1024}, {1125, 2436}};
    const auto expectAsAcross = [&](const std::vector<Standing>& across, const auto& measure, const char* moment) {
        for (const auto& [width, height] : upright) {
            Screen::SetResolution(width, height);
            RunFrames(2);
            const std::vector<Standing> seen = measure();
            for (std::size_t one = 0; one < seen.size(); ++one) {
                const std::string what = std::string(moment) + " " + std::to_string(one) + " at " +
                                         std::to_string(width) + "x" + std::to_string(height);
                EXPECT_NEAR(seen[one].size / across[one].size, 1, 0.1f) << what;
                EXPECT_NEAR(seen[one].foot, across[one].foot, 0.02f) << what;
            }
        }
        Screen::SetResolution(1280, 720);
        RunFrames(2);
    };
    const std::vector<Standing> choosing = parents();
    ASSERT_GT(choosing[0].size, 0.2f);
    expectAsAcross(choosing, parents, "choosing, parent");

    screen->BreedDragons();
    RunSeconds(2);
    expectAsAcross(parents(), parents, "breeding, parent");
    // The meadow rises upright, so that less than half of the screen stands above their heads.
    for (const auto& [width, height] : upright) {
        Screen::SetResolution(width, height);
        RunFrames(2);
        for (const Ref<Transform>& anchor : {scene->DummyPointLeft, scene->DummyPointRight}) {
            const float sky = static_cast<float>(height) - DrawnOnScreen(drawer, anchor).YMax();
            EXPECT_LT(sky / static_cast<float>(height), 0.5f) << width << "x" << height;
        }
    }
    Screen::SetResolution(720, 1280);
    RunFrames(2);
    const std::vector<Standing> uprightBreeding = parents();
    Screen::SetResolution(1280, 720);
    RunFrames(2);

    hub->BreedingManager->SpeedUpBreeding();
    RunSeconds(3);
    ASSERT_TRUE(Shown("Complete/Egg"));
    // The egg stands above the parents' feet, as far as its size is large against the screen's shorter side.
    const auto eggAboveTheParents = [&] {
        const Standing laid = egg();
        const Vector2 screen = Screen::Size();
        const float above = (laid.foot - parents()[0].foot) * picture().height / std::min(screen.x, screen.y);
        return std::vector<Standing>{{laid.size, above}};
    };
    const std::vector<Standing> laid = eggAboveTheParents();
    ASSERT_GT(laid[0].foot, 0.05f);
    for (const auto& [width, height] : upright) {
        Screen::SetResolution(width, height);
        RunFrames(2);
        const Standing seen = eggAboveTheParents()[0];
        EXPECT_NEAR(seen.size / laid[0].size, 1, 0.1f) << "the egg at " << width << "x" << height;
        EXPECT_NEAR(seen.foot / laid[0].foot, 1, 0.1f) << "the egg at " << width << "x" << height;
    }
    Screen::SetResolution(1280, 720);
    RunFrames(2);
    expectAsAcross(parents(), parents, "the egg ready, parent");
    Shoot("breeding_upright_egg_ready", upright);

    // The egg goes to the hatchery, and the next breeding's parents walk together while the screen turns upright:
    // where they breed they stand as the screen upright showed them before.
    hub->BreedingManager->CollectBreeding();
    RunFrames(5);
    screen->OnDragonSelected(Side::LEFT, 1);
    screen->OnDragonSelected(Side::RIGHT, 2);
    RunFrames(5);
    screen->BreedDragons();
    ASSERT_EQ(hub->BreedingManager->BreedingState(), Stage::BREEDING);
    RunSeconds(0.5f);
    Screen::SetResolution(720, 1280);
    RunSeconds(1.5f);
    for (std::size_t one = 0; one < uprightBreeding.size(); ++one) {
        // Their clips stop where the walk ends, in another pose each time.
        EXPECT_NEAR(parents()[one].size, uprightBreeding[one].size, 0.01f) << "turned while walking, parent " << one;
        EXPECT_NEAR(parents()[one].foot, uprightBreeding[one].foot, 0.005f) << "turned while walking, parent " << one;
    }
    Screen::SetResolution(1280, 720);
}

// Every dragon that can be chosen stands clear of both columns of dragons and of the other parent upright, where the
// parents are larger than the canvas's scale: whatever its wings and tail.
TEST_F(BreedingScreenTest, UprightEveryDragonStandsClearOfTheColumnsAndOfTheOtherParent) {
    const Ref<ScreenControllerBreedingView> screen = Open();
    const Ref<DummyPointsBreedingView> scene = FindObjectOfType<DummyPointsBreedingView>();
    for (const auto& [width, height] : std::vector<Size>{{720, 1280}, {768, 1024}, {1080, 1920}}) {
        Screen::SetResolution(width, height);
        for (const auto& [id, type] : *hub->ConfigModel->Dragons) {
            screen->OnDragonSelected(Side::LEFT, id);
            screen->OnDragonSelected(Side::RIGHT, id);
            RunFrames(2);
            const Ref<Camera> drawer = CameraDrawing(scene->Entity());
            const Rect left = DrawnOnScreen(drawer, scene->DummyPointLeft);
            const Rect right = DrawnOnScreen(drawer, scene->DummyPointRight);
            const std::string what = type->AssetName + " at " + std::to_string(width) + "x" + std::to_string(height);
            EXPECT_LT(left.XMax(), right.x) << what;
            for (const char* column : {"Breeding/Left", "Breeding/Right"}) {
                const Rect area = RectTransformUtility::ScreenRect(*At(column)->GetComponent<RectTransform>());
                EXPECT_FALSE(area.Overlaps(left) || area.Overlaps(right)) << column << " and " << what;
            }
        }
    }
    Screen::SetResolution(1280, 720);
}

// Before a choice the meadow marks where each parent will stand and says where to pick it, its words clear of the
// columns and of the other side's at every shape and in every language; each mark goes when its side's parent is
// picked.
TEST_F(BreedingScreenTest, BeforeAChoiceEachParentsPlaceIsMarkedUntilItsParentIsPicked) {
    Testing::InEachLanguage([&](const std::string& language) {
        const Ref<ScreenControllerBreedingView> screen = Open();
        for (const auto& [width, height] : std::vector<Size>{{1280, 720}, {720, 1280}, {1080, 1920}, {1024, 768}}) {
            Screen::SetResolution(width, height);
            RunFrames(2);
            const std::string shape = language + " at " + std::to_string(width) + "x" + std::to_string(height);
            const Rect left = Testing::DrawnUiArea(At("Breeding/Parents/Left/Empty/Hint"));
            const Rect right = Testing::DrawnUiArea(At("Breeding/Parents/Right/Empty/Hint"));
            EXPECT_GT(left.width, 0) << shape;
            EXPECT_FALSE(left.Overlaps(right)) << shape;
            EXPECT_FALSE(left.Overlaps(Testing::DrawnUiArea(At("Breeding/Left")))) << shape;
            EXPECT_FALSE(right.Overlaps(Testing::DrawnUiArea(At("Breeding/Right")))) << shape;
            EXPECT_EQ(Testing::TextsSmallerThan(front->Entity(), 14), std::vector<std::string>{}) << shape;
        }
        Shoot("breeding_empty_places_" + language, {{1280, 720}, {720, 1280}});
        screen->CloseScreen();
        RunFrames(5);
    });
    Screen::SetResolution(1280, 720);
    const Ref<ScreenControllerBreedingView> screen = Open();
    EXPECT_EQ(Text("Breeding/Parents/Left/Empty/Hint"), "Pick one on the left");
    EXPECT_EQ(Text("Breeding/Parents/Right/Empty/Hint"), "Pick one on the right");

    screen->OnDragonSelected(Side::LEFT, 1);
    RunFrames(2);
    EXPECT_FALSE(Shown("Breeding/Parents/Left/Empty"));
    EXPECT_TRUE(Shown("Breeding/Parents/Right/Empty"));
    screen->OnDragonSelected(Side::RIGHT, 2);
    RunFrames(2);
    EXPECT_FALSE(Shown("Breeding/Parents/Right/Empty"));
}

// The top of the screen holds the way back, the information button, the title's ribbon and the coins, side by side and
// apart at every shape: upright, the ribbon and the coins' icon do not meet, nor the coins' button touch the screen's
// side.
TEST_F(BreedingScreenTest, TheTitleStandsClearOfTheCoinsAndTheButtonsAtEveryShape) {
    Open();
    const char* const parts[] = {"Top/Back", "Top/Info", "Top/Title", "Top/Coins"};
    for (const auto& [width, height] : std::vector<Size>{{1280, 720}, {720, 1280}, {1080, 1920}, {1024, 768}}) {
        Screen::SetResolution(width, height);
        RunFrames(2);
        const std::string shape = std::to_string(width) + "x" + std::to_string(height);
        for (std::size_t one = 0; one < std::size(parts); ++one) {
            const Rect area = Testing::DrawnUiArea(At(parts[one]));
            // A two-hundredth of the width clear of the sides, into which a phone's rounded corners cut.
            const float side = 0.005f * static_cast<float>(width);
            EXPECT_TRUE(area.x >= side && area.XMax() <= static_cast<float>(width) - side &&
                        area.YMax() <= static_cast<float>(height))
                << parts[one] << " at " << shape;
            for (std::size_t other = one + 1; other < std::size(parts); ++other) {
                EXPECT_FALSE(area.Overlaps(Testing::DrawnUiArea(At(parts[other]))))
                    << parts[one] << " and " << parts[other] << " at " << shape;
            }
        }
    }
    Screen::SetResolution(1280, 720);
}

// The columns of the player's dragons reach from under the top bar to the foot of the screen at every shape, so that a
// tall screen shows more of them at once: at the height of a screen held across they would fill a third of an upright
// one and show two dragons and a half. The possible children stand between the columns, clear of both.
TEST_F(BreedingScreenTest, TheParentColumnsReachDownTheScreenWithTheChildrenBetweenThem) {
    const Ref<ScreenControllerBreedingView> screen = OpenChosen();
    ASSERT_TRUE(Shown("Breeding/Results"));
    for (const auto& [width, height] :
         std::vector<Size>{{1280, 720}, {720, 1280}, {1080, 1920}, {1024, 768}, {2560, 1080}}) {
        Screen::SetResolution(width, height);
        RunFrames(2);
        const std::string shape = std::to_string(width) + "x" + std::to_string(height);
        const Rect children = Testing::DrawnUiArea(At("Breeding/Results"));
        for (const char* column : {"Breeding/Left", "Breeding/Right"}) {
            const Rect area = RectTransformUtility::ScreenRect(*At(column)->GetComponent<RectTransform>());
            EXPECT_GE(area.height, 0.7f * static_cast<float>(height)) << column << " at " << shape;
            EXPECT_TRUE(area.y >= 0 && area.YMax() <= static_cast<float>(height)) << column << " at " << shape;
            for (const char* top : {"Top/Back", "Top/Info", "Top/Title", "Top/Coins"}) {
                EXPECT_FALSE(area.Overlaps(Testing::DrawnUiArea(At(top))))
                    << column << " and " << top << " at " << shape;
            }
            EXPECT_FALSE(children.Overlaps(area)) << "the children and " << column << " at " << shape;
        }
    }
    Screen::SetResolution(1280, 720);
}

// On an upright phone each column's prompt, "Pick a parent", stands larger on two lines, in English and in Spanish, and
// the column's dragons start below it: on one line the column's width would hold it to 12 pixels at 540x960.
TEST_F(BreedingScreenTest, UprightEachColumnsPromptReadsLargerAboveItsDragons) {
    Testing::InEachLanguage([&](const std::string& language) {
        const Ref<ScreenControllerBreedingView> screen = Open();
        for (const auto& [width, height] : std::vector<Size>{{540, 960}, {720, 1280}}) {
            Screen::SetResolution(width, height);
            RunFrames(2);
            const std::string shape = language + " at " + std::to_string(width) + "x" + std::to_string(height);
            for (const char* column : {"Breeding/Left", "Breeding/Right"}) {
                const Ref<VelderEntity> prompt = At(std::string(column) + "/Prompt");
                EXPECT_EQ(Testing::TextsSmallerThan(prompt, 16.f * static_cast<float>(width) / 540),
                          std::vector<std::string>{})
                    << column << ", " << shape;
                const Rect words = RectTransformUtility::ScreenRect(*prompt->GetComponent<RectTransform>());
                const Rect list = RectTransformUtility::ScreenRect(
                    *At(std::string(column) + "/Viewport")->GetComponent<RectTransform>());
                EXPECT_LE(list.YMax(), words.y + 1) << column << ", " << shape;
            }
        }
        screen->CloseScreen();
        RunFrames(5);
    });
    Screen::SetResolution(1280, 720);
}

// On an upright phone every text of the screen reads at 14 pixels or more, in English and in Spanish, while the
// parents are chosen, while they breed and when the egg is ready; and so does the hatchery's, empty and hatching.
TEST_F(BreedingScreenTest, EveryTextReadsAtFourteenPixelsOrMoreUpright) {
    const auto languages = Tessaro::Dependency::Services::Resolve<Tessaro::Locale::ILocalizationManager>();
    for (const char* language : {"en", "es"}) {
        languages->SetCurrentLanguage(language);
        Screen::SetResolution(720, 1280);
        const Ref<ScreenControllerBreedingView> screen = Open();
        screen->OnDragonSelected(Side::LEFT, 1);
        screen->OnDragonSelected(Side::RIGHT, 2);
        RunSeconds(2);
        EXPECT_EQ(Testing::TextsSmallerThan(front->Entity(), 14), std::vector<std::string>{})
            << language << ", choosing";
        screen->BreedDragons();
        RunSeconds(2);
        EXPECT_EQ(Testing::TextsSmallerThan(front->Entity(), 14), std::vector<std::string>{})
            << language << ", breeding";
        hub->BreedingManager->SpeedUpBreeding();
        RunSeconds(3);
        EXPECT_EQ(Testing::TextsSmallerThan(front->Entity(), 14), std::vector<std::string>{})
            << language << ", the egg ready";
        screen->CloseScreen();
        RunFrames(5);
        // Empty the first time, and then hatching the egg of the first time.
        const Ref<ScreenControllerHatchingView> hatchery = PopupCreationUtils::CreateHatchingScreen();
        hatchery->Init();
        RunFrames(30);
        EXPECT_EQ(Testing::TextsSmallerThan(hatchery->Entity(), 14), std::vector<std::string>{})
            << language << ", the hatchery";
        hatchery->OnClose();
        RunFrames(5);
        if (hub->HatchingManager->HatchingDragonId() == 0) {
            hub->BreedingManager->CollectBreeding();
        }
    }
    languages->SetCurrentLanguage("en");
    Screen::SetResolution(1280, 720);
}

TEST_F(BreedingScreenTest, TheInfoPopupOpensOverTheScreenAndClosesBackToIt) {
    const Ref<ScreenControllerBreedingView> screen = Open();
    front->ShowInfo();
    RunFrames(30);
    Shoot("breeding_info_over_screen", {{1280, 720}});
    const Ref<BreedingInfoPopup> info = TopView().As<BreedingInfoPopup>();
    ASSERT_TRUE(info);
    EXPECT_TRUE(screen->Entity()->IsActiveInHierarchy()) << "the screen stays behind the popup";
    info->OnClose();
    RunFrames(5);
    EXPECT_EQ(TopView(), Ref<Tessaro::GUIControl::UIViewController>(front));
}

TEST_F(BreedingScreenTest, TheSameDragonOnBothSidesOffersNoBreedingAndSaysWhy) {
    const Ref<ScreenControllerBreedingView> screen = Open();
    screen->OnDragonSelected(Side::LEFT, 1);
    screen->OnDragonSelected(Side::RIGHT, 2);
    RunSeconds(1);
    screen->OnDragonSelected(Side::RIGHT, 1);
    RunSeconds(1);
    EXPECT_FALSE(Shown("Breeding/Breed"));
    EXPECT_TRUE(Shown("Breeding/Results/SameDragon"));
    EXPECT_FALSE(Shown("Breeding/Results/Possible"));
    EXPECT_EQ(At("Breeding/Results/List")->GetComponent<ScrollViewBreedingPotentialResults>()->ItemCount(), 0)
        << "the child of the pair before is no longer offered";
}

TEST_F(BreedingScreenTest, ABreedingWalksTheParentsTogetherAndCountsDownAndReopensWhereItWas) {
    Ref<ScreenControllerBreedingView> screen = Open();
    screen->OnDragonSelected(Side::LEFT, 1);
    screen->OnDragonSelected(Side::RIGHT, 2);
    RunFrames(5);
    const float apart = Model(screen, Side::RIGHT)->Position().x - Model(screen, Side::LEFT)->Position().x;
    screen->BreedDragons();
    EXPECT_EQ(hub->BreedingManager->BreedingState(), Stage::BREEDING);
    RunSeconds(2);
    Shoot("breeding_running");
    EXPECT_LT(Model(screen, Side::RIGHT)->Position().x - Model(screen, Side::LEFT)->Position().x, apart);
    EXPECT_TRUE(Shown("Breeding/Progress"));
    EXPECT_TRUE(Shown("Breeding/SpeedUp"));
    EXPECT_FALSE(Shown("Breeding/Breed"));
    EXPECT_FALSE(Shown("Breeding/Left"));
    EXPECT_FALSE(At("Breeding/Progress/Label")->GetComponent<Label>()->Text().empty());

    screen->CloseScreen();
    RunFrames(5);
    EXPECT_FALSE(TopView());
    screen = Open();
    EXPECT_EQ(Text("Breeding/Parents/Left/Name"), "");
    ASSERT_TRUE(Model(screen, Side::LEFT));
    EXPECT_LT(Model(screen, Side::RIGHT)->Position().x - Model(screen, Side::LEFT)->Position().x, apart)
        << "the stored parents stand where the breeding put them";
    EXPECT_FALSE(Shown("Breeding/Left"));
}

// The walk of a breeding goes on from where the parents are when the screen changes shape, without a jump, and ends on
// the places where they breed, which a later change leaves them on; upright the places they walked from are nearer
// the middle than across.
TEST_F(BreedingScreenTest, AChangeOfShapeDuringTheWalkLeavesItEndingWhereTheParentsBreed) {
    Screen::SetResolution(720, 1280);
    const Ref<ScreenControllerBreedingView> screen = Open();
    screen->OnDragonSelected(Side::LEFT, 1);
    screen->OnDragonSelected(Side::RIGHT, 2);
    RunFrames(5);
    const Ref<Transform> scene = FindObjectOfType<DummyPointsBreedingView>()->GetTransform();
    const std::pair<Side, Vector3> places[] = {{Side::LEFT, scene->Find("Poses/BreedingLeft")->Position()},
                                               {Side::RIGHT, scene->Find("Poses/BreedingRight")->Position()}};
    screen->BreedDragons();
    RunSeconds(0.4f);
    // A step of the walk is about a sixtieth of its length, which is about a unit.
    float longestStep = 0;
    for (const auto& [width, height] : std::vector<Size>{{1280, 720}, {1680, 720}, {1024, 768}}) {
        Screen::SetResolution(width, height);
        for (int frame = 0; frame < 8; ++frame) {
            const Vector3 before = Model(screen, Side::LEFT)->Position();
            RunFrames(1);
            longestStep = std::max(longestStep, (Model(screen, Side::LEFT)->Position() - before).Magnitude());
        }
    }
    EXPECT_LT(longestStep, 0.05f) << "the walk jumped";
    RunSeconds(1);
    for (const auto& [width, height] : std::vector<Size>{{1280, 720}, {720, 1280}}) {
        Screen::SetResolution(width, height);
        RunFrames(2);
        for (const auto& [side, place] : places) {
            EXPECT_LT((Model(screen, side)->Position() - place).Magnitude(), 1e-3f)
                << "side " << static_cast<int>(side) << " at " << width << "x" << height;
        }
    }
    Screen::SetResolution(1280, 720);
}

TEST_F(BreedingScreenTest, AFinishedBreedingFlashesShowsTheEggAndSendsItToTheHatchery) {
    const Ref<ScreenControllerBreedingView> screen = OpenBreeding();
    hub->BreedingManager->SpeedUpBreeding();
    RunFrames(2);
    EXPECT_TRUE(Shown("Flash"));
    RunSeconds(2);
    EXPECT_FALSE(Shown("Flash"));
    EXPECT_EQ(hub->BreedingManager->BreedingState(), Stage::PENDING_TO_COLLECT);
    Shoot("breeding_egg_ready");
    EXPECT_TRUE(Shown("Complete"));
    EXPECT_EQ(At("Complete/Egg")->GetTransform()->ChildCount(), 1) << "its sparkles";
    EXPECT_TRUE(Shown("Breeding/SpeedUp"));
    EXPECT_EQ(Text("Breeding/SpeedUp/Normal/Label"), "To the hatchery");

    const int bred = hub->BreedingManager->BreedingDragonId();
    screen->BreedDragons();
    RunFrames(30);
    EXPECT_TRUE(TopView().As<ScreenControllerHatchingView>());
    EXPECT_EQ(hub->HatchingManager->HatchingDragonId(), bred);
    EXPECT_TRUE(hub->BreedingManager->IsBreedingEmpty());
}

// A finished breeding's egg and the egg that a mission gives are each shown large by themselves: drawn from the eggs'
// page, which the lists show small, they brought the whole page to the device from its finest level, 10.25 MB where
// its first smaller level holds 2.44 MB.
TEST_F(BreedingScreenTest, AFinishedBreedingsEggAndAGivenEggLeaveTheEggsPageAtASmallerLevel) {
    const std::vector<Size> kShapes{{1280, 720}, {720, 1280}, {1024, 768}, {2436, 1125}};
    OffscreenContext::Ensure();
    const Ref<Texture> page = Resources::Load<Sprite>("Eggs/coral")->GetTexture();
    const auto expectASmallerLevel = [&](const std::string& moment) {
        Testing::DrawPagesAfresh();
        EXPECT_TRUE(Testing::HeldBelowItsFinestLevel(*page)) << moment;
    };
    OpenBreeding();
    hub->BreedingManager->SpeedUpBreeding();
    RunSeconds(3);
    ASSERT_TRUE(Shown("Complete/Egg"));
    expectASmallerLevel("the finished breeding");
    Shoot("breeding_egg_shown_alone", kShapes);

    const Ref<DragonEggObtainedPopup> popup = PopupCreationUtils::CreateDragonEggObtainedPopup();
    popup->Init(stack, hub, Type(7), [] {});
    RunFrames(30);
    ASSERT_EQ(TopView(), popup);
    expectASmallerLevel("the egg-obtained popup");
    Shoot("egg_obtained_popup", kShapes);
}

TEST_F(BreedingScreenTest, TheSpeedUpButtonTakesItsPriceInCoinsAndEndsTheBreedingAtOnce) {
    const Ref<ScreenControllerBreedingView> screen = OpenBreeding();
    const Ref<SpeedUpButton> button = At("Breeding/SpeedUp")->GetComponent<SpeedUpButton>();
    ASSERT_TRUE(button);
    ASSERT_EQ(button->State(), SpeedUpButton::SpeedUpButtonState::SPEED_UP);
    const int price = std::stoi(Text("Breeding/SpeedUp/SpeedUp/Price"));
    ASSERT_GT(price, 0);
    ASSERT_LT(price, 500);

    button->ClickButton();
    RunSeconds(3);
    EXPECT_EQ(hub->CoinsManager->CoinsAmount(), 500 - price);
    EXPECT_EQ(hub->BreedingManager->BreedingState(), Stage::PENDING_TO_COLLECT);
    EXPECT_TRUE(Shown("Complete"));
}

TEST_F(BreedingScreenTest, AMissionsRequiredDragonTakesThePlayerToBreedItOrToTheHatcheryWhereItsEggIs) {
    const auto follow = [this] {
        const Ref<DragonRequiredMissionPopup> popup = PopupCreationUtils::CreateDragonRequiredPopup();
        popup->Init({7}, Tessaro::Dependency::Services::Resolve<Tessaro::Locale::Localization>(), stack, hub);
        RunFrames(10);
        popup->GoToBreedingScreen();
        RunFrames(30);
    };
    follow();
    ASSERT_TRUE(TopView().As<ScreenControllerBreedingViewFront>()) << "Coral is not bred yet";
    stack->PopUntil(0);
    RunFrames(10);

    hub = Hub(R"({"resources": {"c": 500, "f": 50},
        "dragons": [{"id": 1, "level": 1, "feed_step": 0}, {"id": 2, "level": 1, "feed_step": 0}],
        "hatching": {"dragonHatchingId": 7, "hatchingFinishTimestamp": 1000}, "core_islands": [1]})");
    follow();
    EXPECT_TRUE(TopView().As<ScreenControllerHatchingView>()) << "Coral's egg is in the hatchery";
}

TEST_F(BreedingScreenTest, TheBusyHatcherysPopupClosesAndOpensTheHatchery) {
    const Ref<HatchingBusyPopup> popup = PopupCreationUtils::CreateHatchBusyPopup();
    popup->Init(hub, stack, Tessaro::Dependency::Services::Resolve<Tessaro::Locale::Localization>());
    RunFrames(10);
    ASSERT_EQ(TopView(), popup);
    popup->OpenHatchingScreen();
    RunFrames(30);
    EXPECT_TRUE(TopView().As<ScreenControllerHatchingView>());
    EXPECT_EQ(stack->Count(), 1) << "the popup is gone";
}

TEST_F(BreedingScreenTest, APairTooYoungForAnyChildStartsNothingAndSaysSoOnceASecond) {
    const Ref<ScreenControllerBreedingView> screen = OpenWithAPairTooYoung();
    const Ref<Transform> toasts = FindObjectOfType<NotificationInGameController>(true)->GetTransform()->Find("Toasts");
    std::set<VelderEntity*> shown;
    // Held, so that a later toast cannot take the place in memory of one gone.
    std::vector<Ref<VelderEntity>> held;
    const auto watch = [&](float seconds) {
        for (float t = 0; t < seconds; t += Step) {
            RunFrames(1);
            for (const Ref<Transform>& toast : toasts->Children()) {
                if (shown.insert(toast->Entity().Get()).second) {
                    held.push_back(toast->Entity());
                }
            }
        }
    };
    screen->BreedDragons();
    screen->BreedDragons();
    watch(1.1f);
    EXPECT_TRUE(hub->BreedingManager->IsBreedingEmpty());
    EXPECT_EQ(shown.size(), 1u);
    // A second later the notice may come again; while it is still on screen it is not queued a second time.
    screen->BreedDragons();
    watch(4);
    EXPECT_EQ(shown.size(), 1u);
    screen->BreedDragons();
    watch(1);
    EXPECT_EQ(shown.size(), 2u) << "once the notice has gone, a press brings it back";
}

// The notice that a pair cannot breed stands, for its few seconds, where it covers nothing of the screen: not the title
// of the children that the pair could have, as it did at 16:9 and on an upright tablet, nor the columns, the parents,
// their names or the button just pressed; at 16:9 it stands narrower between the two parents. In every language.
TEST_F(BreedingScreenTest, TheNoticeOfAPairThatCannotBreedCoversNothingOfTheScreen) {
    const Ref<ScreenControllerBreedingView> screen = OpenWithAPairTooYoung();
    const Ref<DummyPointsBreedingView> scene = FindObjectOfType<DummyPointsBreedingView>();
    const Ref<Transform> toasts = FindObjectOfType<NotificationInGameController>(true)->GetTransform()->Find("Toasts");
    ASSERT_TRUE(scene && toasts);
    const std::vector<std::string> parts{"Top/Back",
                                         "Top/Info",
                                         "Top/Title",
                                         "Top/Coins",
                                         "Breeding/Left",
                                         "Breeding/Right",
                                         "Breeding/Results",
                                         "Breeding/Parents/Left/Name",
                                         "Breeding/Parents/Left/Level",
                                         "Breeding/Parents/Left/Elements",
                                         "Breeding/Parents/Right/Name",
                                         "Breeding/Parents/Right/Elements",
                                         "Breeding/Breed"};
    Testing::InEachLanguage([&](const std::string& language) {
        for (const auto& [width, height] : std::vector<Size>{{1280, 720},
                                                             {2560, 1080},
                                                             {3840, 1080},
                                                             {1024, 768},
                                                             {900, 900},
                                                             {720, 1280},
                                                             {600, 1000},
                                                             {1080, 2340},
                                                             {1536, 2048}}) {
            Screen::SetResolution(width, height);
            hub->NotificationInGameManager->ClearNotifications();
            RunFrames(2);
            // Past the second in which a press is not answered again.
            for (float t = 0; t < 1.1f; t += Step) {
                RunFrames(1);
            }
            screen->BreedDragons();
            for (float t = 0; t < 0.5f; t += Step) {
                RunFrames(1);
            }
            ASSERT_EQ(toasts->ChildCount(), 1) << language << " at " << width << "x" << height;
            const Rect toast = Testing::DrawnUiArea(toasts->Child(0)->Entity());
            const std::string at = Format("{0} at {1}x{2}, the notice at {3},{4} to {5},{6}", language, width, height,
                                          toast.x, toast.y, toast.XMax(), toast.YMax());
            EXPECT_TRUE(toast.x >= 0 && toast.y >= 0 && toast.XMax() <= width && toast.YMax() <= height)
                << "cut, " << at;
            for (const std::string& part : parts) {
                Rect shown = Testing::DrawnUiArea(At(part));
                // A name's box is as wide as the longest name; the name itself, centred in it, is what shows.
                if (const Ref<Label> label = At(part)->GetComponent<Label>(); label && part.ends_with("Name")) {
                    const Ref<RectTransform> rect = label->GetComponent<RectTransform>();
                    const float text = label->PreferredWidth() * shown.width / rect->GetRect().width;
                    shown = Rect{shown.Center().x - text / 2, shown.y, text, shown.height};
                }
                EXPECT_FALSE(toast.Overlaps(shown)) << "over " << part << " at " << shown.x << "," << shown.y << " to "
                                                    << shown.XMax() << "," << shown.YMax() << ", " << at;
            }
            const Ref<Camera> drawer = CameraDrawing(scene->Entity());
            for (const Ref<Transform>& parent : {scene->DummyPointLeft, scene->DummyPointRight}) {
                const Rect drawn = DrawnOnScreen(drawer, parent);
                EXPECT_FALSE(toast.Overlaps(drawn)) << "over a parent " << drawn.x << "," << drawn.y << " to "
                                                    << drawn.XMax() << "," << drawn.YMax() << ", " << at;
            }
        }
    });
    Screen::SetResolution(1280, 720);
}

TEST_F(BreedingScreenTest, TheDetailScreensBreedButtonOpensOnTheParentsOfItsDragon) {
    const Ref<ConfigModel> config = hub->ConfigModel;
    const Ref<DragonsModel> dragons = hub->PlayerModel->Dragons;
    const Ref<DragonDetailView> detail = PopupCreationUtils::CreateDragonDetailView();
    detail->Init(nullptr, config, hub, Type(7), dragons->GetDragonState(Type(7)), dragons, config->Elements);
    RunFrames(10);
    detail->BreedButton();
    RunFrames(60);
    front = TopView().As<ScreenControllerBreedingViewFront>();
    ASSERT_TRUE(front);
    const auto left = At("Breeding/Left")->GetComponent<ScrollViewBreedingView>();
    const auto right = At("Breeding/Right")->GetComponent<ScrollViewBreedingView>();
    EXPECT_EQ(std::set({left->DragonSelectedId(), right->DragonSelectedId()}), std::set({1, 2}));
    EXPECT_TRUE(Shown("Breeding/Breed"));
}

TEST_F(BreedingScreenTest, AProposedParentFarDownItsListIsBroughtIntoView) {
    // Sprout comes last of five on the right, below what the list shows at first.
    hub = Hub(R"({"resources": {"c": 500, "f": 50},
        "dragons": [{"id": 1, "level": 1, "feed_step": 0}, {"id": 2, "level": 1, "feed_step": 0},
                    {"id": 7, "level": 1, "feed_step": 0}, {"id": 8, "level": 1, "feed_step": 0},
                    {"id": 3, "level": 1, "feed_step": 0}],
        "core_islands": [1, 2]})");
    Open(Type(9));
    RunFrames(30);
    const auto left = At("Breeding/Left")->GetComponent<ScrollViewBreedingView>();
    const auto right = At("Breeding/Right")->GetComponent<ScrollViewBreedingView>();
    ASSERT_EQ(left->DragonSelectedId(), 2);
    ASSERT_EQ(right->DragonSelectedId(), 3);
    EXPECT_TRUE(left->GetItemViewsHolderIfVisible(1));
    EXPECT_TRUE(right->GetItemViewsHolderIfVisible(4));
    EXPECT_TRUE(Shown("Breeding/Breed"));
}

// Opened for Lotus, a child of Ripple and Sprout, the screen proposes both though the player lacks Sprout:
// Sprout's model stands there grey, every part of it, and Ripple's in its colours.
TEST_F(BreedingScreenTest, AProposedParentThatThePlayerLacksStandsGrey) {
    const Ref<ScreenControllerBreedingView> screen = Open(Type(9));
    EXPECT_EQ(ShadersUnder(Model(screen, Side::RIGHT)), std::set<std::string>{"Sprites/Grey"});
    const std::set<std::string> owned = ShadersUnder(Model(screen, Side::LEFT));
    EXPECT_FALSE(owned.empty());
    EXPECT_EQ(owned.count("Sprites/Grey"), 0u);
}

} // namespace

// A lesson asks for its child only once it has named both parents and the child: then breeding the two gives that
// child, not one that the pair might have by chance.
TEST_F(BreedingScreenTest, ALessonsChildIsBredOnlyOnceTheLessonHasNamedBothParentsAndIt) {
    constexpr int kLessonChild = 9;
    for (const auto& possible : hub->BreedingManager->GetPotentialResults(1, 2)) {
        ASSERT_NE(possible->Id, kLessonChild) << "the lesson's child must be one that the pair cannot have";
    }
    for (const int child : {0, kLessonChild}) {
        hub = Hub(kPlayer);
        auto& lesson = hub->GlobalPerSessionDataManager->Tutorials;
        lesson.DragonRequiredBreedingLeft = 1;
        lesson.DragonRequiredBreedingRight = 2;
        lesson.DragonRequiredChild = child;
        const Ref<ScreenControllerBreedingView> screen = Open();
        screen->OnDragonSelected(Side::LEFT, 1);
        screen->OnDragonSelected(Side::RIGHT, 2);
        RunFrames(5);
        screen->BreedDragons();
        ASSERT_EQ(hub->BreedingManager->BreedingState(), Stage::BREEDING) << child;
        EXPECT_EQ(hub->BreedingManager->BreedingParentDragonLeftId(), 1);
        EXPECT_EQ(hub->BreedingManager->BreedingDragonId() == kLessonChild, child == kLessonChild) << child;
        stack->PopUntil(0);
        RunFrames(10);
    }
}

// While a breeding runs, its timer stands over the button that finishes it at once, clear of it on a square screen and
// on those near it, where the canvas's scale had left about four pixels between them ("Acabar" under the bar at
// 900x900); on every other shape the timer stands where it stood, in the canvas's units.
TEST_F(BreedingScreenTest, TheTimerStandsClearOfTheFinishButtonOnASquareScreenAndWhereItStoodElsewhere) {
    OpenBreeding();
    ASSERT_TRUE(Shown("Breeding/Progress"));
    ASSERT_TRUE(Shown("Breeding/SpeedUp"));
    // How far the timer stands above the button, in pixels and in the canvas's units.
    const auto apart = [&](int width, int height) {
        Screen::SetResolution(width, height);
        RunFrames(2);
        const float pixels =
            Testing::DrawnUiArea(At("Breeding/Progress")).y - Testing::DrawnUiArea(At("Breeding/SpeedUp")).YMax();
        return std::pair{pixels, pixels / front->GetComponent<CanvasScaler>()->ScaleFor(Screen::Size())};
    };
    const float across = apart(1280, 720).second;
    EXPECT_GT(across, 0);
    for (const auto& [width, height] : std::vector<Size>{{960, 900}, {900, 900}, {900, 960}, {900, 1000}}) {
        EXPECT_GE(apart(width, height).first, 12) << width << "x" << height;
    }
    for (const auto& [width, height] :
         std::vector<Size>{{2560, 1080}, {1024, 768}, {768, 1024}, {720, 1280}, {1536, 2048}, {1080, 2340}}) {
        EXPECT_NEAR(apart(width, height).second, across, 0.1f) << width << "x" << height;
    }
    Screen::SetResolution(1280, 720);
}
