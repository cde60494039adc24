#include "../../gui_test.h"
#include "../../languages.h"
#include "engine/assets/resources.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/velder_entity.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/rect_transform.h"
#include "game/match3/popups/popup_win.h"
#include "game/meta/economy/popups/not_enough_lives_popup.h"
#include "game/meta/hud/resources/resource_bar_component.h"
#include "game/meta/hud/resources/resource_bar_component_utils.h"
#include "game/meta/loading/game_loading_controller.h"
#include "support/screen_extent.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

using namespace Velder;

namespace {

/// Every window of the game, and the part of it that is its frame.
const std::pair<const char*, const char*> kPopups[] = {
    {"Loading/LoadingScreen", "Terms/Panel"},
    {"News/NewsPopup", "Frame"},
    {"Store/StorePopup", "Frame"},
    {"DragonEggObtainedPopup", "Frame"},
    {"AlertView", "Frame"},
    {"Match3/OpenMatch3Popup", "Frame"},
    {"Match3/PausePopup", "Frame"},
    {"Match3/LevelStartPopup", "Frame"},
    {"Match3/BuyMoreMovesPopup", "Frame"},
    {"Match3/BuyBoostersPopup", "Frame"},
    {"BreedingScreen/BreedingInfoPopup", "Frame"},
    {"HatchingScreen/MoveDragonsInfoPopup", "Frame"},
    {"HatchingScreen/DragonDuplicatedPopup", "Frame"},
    {"HatchingScreen/RenameDragonPopup", "Frame"},
    {"HatchingScreen/BuildHabitatInfoPopup", "Frame"},
    {"HatchingBusyPopup", "Frame"},
    {"NotEnoughPopups/NotEnoughLives", "Frame"},
    {"NotEnoughPopups/NotEnoughStars", "Frame"},
    {"GUI_Settings", "Frame"},
    {"RequiredDragonPopup", "Frame"},
    {"Semidurables/InfiniteLivesPopup", "Frame"},
    {"GUI_MaintenanceModePopup", "Frame"},
    {"GUI_ErrorPopup", "Frame"},
    {"CrossPromotion/CrossPromoPopup", "Frame"},
    {"Missions/IslandCompletePopup", "Frame"},
    {"Missions/StarsPopup", "Frame"},
    {"Host/Dialog", "Panel"},
};

class PopupFitTest : public Testing::GuiTest {
protected:
    /// The parts of a window and the one whose height shows its size.
    struct Window {
        std::vector<Ref<RectTransform>> parts;
        Ref<RectTransform> sized;
    };

    /// A frame and what stands out of it: its ribbon, its close button.
    static Window Framed(const Ref<RectTransform>& frame) {
        Window window{{frame}, frame};
        for (const Ref<Transform>& child : frame->Children()) {
            if (const Ref<RectTransform> rect = child.As<RectTransform>(); rect && child->Entity()->IsActiveSelf()) {
                window.parts.push_back(rect);
            }
        }
        return window;
    }

    /// At every shape of screen the window lies inside it with the margin, 24 units of a 16:9 screen of 720 lines,
    /// and against the shorter side it is as large as at 16:9 unless an edge holds it back; on an upright phone it
    /// spans nine tenths of the width, narrow windows too.
    void ExpectFitsAtEveryShape(const std::string& name, const Window& window) {
        constexpr std::pair<int, int> kShapes[] = {{1280, 720},  {720, 1280},  {1080, 1920}, {1024, 768}, {2560, 1080},
                                                   {2048, 1536}, {1536, 2048}, {1280, 800},  {800, 1280}, {540, 960}};
        float landscapeShare = 0;
        for (const auto& [width, height] : kShapes) {
            Screen::SetResolution(width, height);
            RunFrames(1);
            const Ref<Camera> camera = window.sized->Entity()->GetComponentInParent<Canvas>()->EventCamera();
            const auto onScreen = [&](Vector3 world) {
                return camera ? camera->WorldToScreenPoint(world).XY() : world.XY();
            };
            Vector2 min{1e9f, 1e9f};
            Vector2 max{-1e9f, -1e9f};
            for (const Ref<RectTransform>& part : window.parts) {
                for (const Vector3& corner : part->WorldCorners()) {
                    min = Vector2::Min(min, onScreen(corner));
                    max = Vector2::Max(max, onScreen(corner));
                }
            }
            const Rect area = Rect::MinMax(min, max);
            const std::array<Vector3, 4> corners = window.sized->WorldCorners();
            const float shorter = static_cast<float>(std::min(width, height));
            const float margin = 24.f / 720 * shorter * 0.99f;
            const std::string shape = name + " at " + std::to_string(width) + "x" + std::to_string(height);
            EXPECT_GE(area.x, margin) << shape;
            EXPECT_GE(area.y, margin) << shape;
            EXPECT_LE(area.XMax(), static_cast<float>(width) - margin) << shape;
            EXPECT_LE(area.YMax(), static_cast<float>(height) - margin) << shape;
            if (height > width && width <= 720) {
                EXPECT_GE(area.width, 0.88f * static_cast<float>(width)) << shape << ": narrower than the phone";
            }
            const float share = (onScreen(corners[1]).y - onScreen(corners[0]).y) / shorter;
            if (landscapeShare == 0) {
                landscapeShare = share;
                continue;
            }
            const float room = std::min(
                {area.x, area.y, static_cast<float>(width) - area.XMax(), static_cast<float>(height) - area.YMax()});
            if (share < landscapeShare * 0.99f) {
                EXPECT_LT(room, margin / 0.99f * 1.05f + 1) << shape << ": smaller than at 16:9 with room to spare";
            }
        }
        Screen::SetResolution(1280, 720);
    }
};

// Every window of the game, from the welcome terms to the shop, lies inside the screen with a margin at every shape of
// window, upright ones included, and against the screen's shorter side it is as large as on a 16:9 screen unless that
// would take it past the margin. On an upright phone it takes the screen's width less the margins: a window narrower
// than the wide ones, at the size that a landscape screen gives it, would leave a strip of the map at its sides.
TEST_F(PopupFitTest, EveryPopupFitsTheShorterSideWithMarginsAtEveryShape) {
    for (const auto& [path, framePath] : kPopups) {
        const Ref<VelderEntity> prefab = Resources::Load<VelderEntity>(path);
        ASSERT_TRUE(prefab) << path;
        const Ref<VelderEntity> popup = Instantiate(prefab);
        // The loading screen logs in when it starts; here only its terms are wanted.
        if (const auto loading = popup->GetComponent<GameLoadingController>()) {
            loading->SetEnabled(false);
        }
        const Ref<Transform> found = popup->GetTransform()->Find(framePath);
        ASSERT_TRUE(found) << path;
        found->Entity()->SetActive(true);
        if (found->Parent() != popup->GetTransform()) {
            found->Parent()->Entity()->SetActive(true);
        }
        ExpectFitsAtEveryShape(path, Framed(found.As<RectTransform>()));
        Destroy(popup);
        RunFrames(1);
    }
}

// In English and in Spanish, across and upright, every text that a window shows as its template lays it out reads at 15
// pixels or more, and at 16 or more on a phone of 540 pixels, where a window is drawn smallest against the screen: a
// Spanish text that its label would shrink further is worded to fit, as the start popup's warning that leaving costs a
// life is, and upright the warning stands larger, as the cross-promotion's word for a new game and the start popup's
// "Try again!" and boosters' caption do, which would otherwise read at 15.9.
TEST_F(PopupFitTest, EveryPopupsTextsReadAtFifteenPixelsOrMoreInEnglishAndSpanish) {
    Testing::InEachLanguage([&](const std::string& language) {
        for (const auto& [path, framePath] : kPopups) {
            const Ref<VelderEntity> popup = Instantiate(Resources::Load<VelderEntity>(path));
            if (const auto loading = popup->GetComponent<GameLoadingController>()) {
                loading->SetEnabled(false);
            }
            for (const auto& [width, height, smallest] :
                 {std::tuple{1280, 720, 15.f}, {720, 1280, 15.f}, {540, 960, 16.f}}) {
                Screen::SetResolution(width, height);
                RunFrames(2);
                EXPECT_EQ(Testing::TextsSmallerThan(popup, smallest), std::vector<std::string>{})
                    << language << ", " << path << " at " << width << "x" << height;
            }
            Destroy(popup);
            RunFrames(1);
        }
    });
    Screen::SetResolution(1280, 720);
}

// A pixel either side of square every window stands at the scale that the square screen gives it, and as large, within
// a per cent: one that takes another shape upright sets out to it from its shape across, and the shop, which stands
// its cards otherwise there, keeps the scale. Taking its upright shape at once, a window just taller than wide would
// stand a fifth larger than on the square screen, and one that reaches down the screen some two fifths smaller.
TEST_F(PopupFitTest, EveryWindowKeepsItsSizeAPixelEitherSideOfSquare) {
    std::vector<std::pair<const char*, const char*>> windows(std::begin(kPopups), std::end(kPopups));
    windows.insert(windows.end(), {{"Missions/MissionsPopup", "Frame"},
                                   {"Missions/MissionsPopupCore", "Frame"},
                                   {"Match3/WinPopup", "Rating"},
                                   {"HatchingScreen/DragonObtainedPopup", "Screen/Halo"}});
    for (const auto& [path, framePath] : windows) {
        const Ref<VelderEntity> popup = Instantiate(Resources::Load<VelderEntity>(path));
        if (const auto loading = popup->GetComponent<GameLoadingController>()) {
            loading->SetEnabled(false);
        }
        if (const auto won = popup->GetComponent<PopupWin>()) {
            won->SetEnabled(false);
        }
        const Ref<Transform> found = popup->GetTransform()->Find(framePath);
        ASSERT_TRUE(found) << path;
        found->Entity()->SetActive(true);
        found->Parent()->Entity()->SetActive(true);
        // The won level's rating grows in after the win: it is measured as it stands once in.
        for (const Ref<TweenAnimation>& entry : found->Entity()->GetComponents<TweenAnimation>()) {
            entry->Complete();
        }
        const auto frame = found.As<RectTransform>();
        const Ref<Canvas> canvas = found->Entity()->GetComponentInParent<Canvas>();
        const auto at = [&](int width, int height) {
            Screen::SetResolution(width, height);
            RunFrames(2);
            const Ref<Camera> camera = canvas->EventCamera();
            const std::array<Vector3, 4> corners = frame->WorldCorners();
            const auto onScreen = [&](Vector3 world) {
                return camera ? camera->WorldToScreenPoint(world).XY() : world.XY();
            };
            return std::tuple{canvas->ScaleFactor(), frame->Size(), onScreen(corners[2]) - onScreen(corners[0])};
        };
        const auto [scale, size, area] = at(1000, 1000);
        for (const auto& [width, height] : {std::pair{999, 1000}, {1000, 1001}, {1001, 1000}}) {
            const auto [shapeScale, shapeSize, shapeArea] = at(width, height);
            const std::string shape = std::string(path) + " at " + std::to_string(width) + "x" + std::to_string(height);
            EXPECT_NEAR(shapeScale / scale, 1, 0.01f) << shape;
            // The shop's frame takes another size upright, where its cards stand otherwise, at the same scale.
            if (std::string_view(path) != "Store/StorePopup") {
                EXPECT_NEAR(shapeArea.x / area.x, 1, 0.01f) << shape;
                EXPECT_NEAR(shapeArea.y / area.y, 1, 0.01f) << shape;
            }
        }
        Destroy(popup);
        RunFrames(1);
    }
    Screen::SetResolution(1280, 720);
}

// The won level's screen has no frame: its dragons beside the ribbon and the rating below fit together.
TEST_F(PopupFitTest, TheWonLevelsDragonsRibbonAndRatingFitTheShorterSideWithMarginsAtEveryShape) {
    const Ref<VelderEntity> popup = Instantiate(Resources::Load<VelderEntity>("Match3/WinPopup"));
    // Held still where the dragons end their walk in.
    popup->GetComponent<PopupWin>()->SetEnabled(false);
    Window window;
    for (const char* part : {"DragonLeft", "DragonRight", "Ribbon", "Rating"}) {
        const Ref<Transform> found = popup->GetTransform()->Find(part);
        ASSERT_TRUE(found) << part;
        found->Entity()->SetActive(true);
        window.parts.push_back(found.As<RectTransform>());
    }
    window.sized = window.parts[3];
    ExpectFitsAtEveryShape("Match3/WinPopup", window);
}

// The new dragon's screen has no frame either: its ribbon, stage, name and button stand together about the middle.
TEST_F(PopupFitTest, TheNewDragonsRibbonStageNameAndButtonFitTheShorterSideWithMarginsAtEveryShape) {
    const Ref<VelderEntity> popup = Instantiate(Resources::Load<VelderEntity>("HatchingScreen/DragonObtainedPopup"));
    Window window;
    for (const char* part : {"Screen/Title", "Screen/Halo", "Screen/Name", "Screen/Claim"}) {
        const Ref<Transform> found = popup->GetTransform()->Find(part);
        ASSERT_TRUE(found) << part;
        window.parts.push_back(found.As<RectTransform>());
    }
    window.sized = window.parts[1];
    ExpectFitsAtEveryShape("HatchingScreen/DragonObtainedPopup", window);
    Destroy(popup);
    RunFrames(1);
}

// The shop's coin counter, whose coin stands out of its bar, keeps clear of the frame's border above it, as the other
// windows' counters do, and of the cards below it.
TEST_F(PopupFitTest, TheShopsCoinCounterKeepsClearOfTheFrameAndOfTheCards) {
    const Ref<VelderEntity> popup = Instantiate(Resources::Load<VelderEntity>("Store/StorePopup"));
    const Ref<Transform> root = popup->GetTransform();
    const auto bar = ResourceBarComponentUtils::CreateResourceBar(root->Find("Frame/CoinBar"));
    ASSERT_TRUE(bar);
    // As the shop shows it: without the button into the shop.
    const Ref<Transform> plus = bar->GetTransform()->Find("Counter/Plus");
    ASSERT_TRUE(plus);
    plus->Entity()->SetActive(false);
    const auto onScreen = [&](std::string_view path, bool withChildren) {
        return ScreenArea(root->Find(path), withChildren);
    };
    for (const auto& [width, height] : {std::pair{1280, 720}, {1024, 768}, {720, 1280}}) {
        Screen::SetResolution(width, height);
        RunFrames(1);
        const std::string shape = std::to_string(width) + "x" + std::to_string(height);
        const Rect frame = onScreen("Frame", false);
        const Rect coin = onScreen("Frame/CoinBar", true);
        const Rect card = onScreen("Frame/Content/Static/Big0", false);
        // In the frame's own units: its border is 20 of them.
        const float unit = frame.height / root->Find("Frame").As<RectTransform>()->Size().y;
        EXPECT_GE(frame.YMax() - coin.YMax(), 28 * unit) << shape;
        EXPECT_GE(coin.y - card.YMax(), 8 * unit) << shape;
    }
    Screen::SetResolution(1280, 720);
    Destroy(popup);
    RunFrames(1);
}

// Upright, the welcome terms' window is narrower, so that on a phone it stands larger across the screen's width: its
// message reads at 21 pixels on a 540-pixel screen, and the words on its links, which stand larger within them, at
// 19; the links stay inside the frame.
TEST_F(PopupFitTest, UprightTheTermsReadLargerAndTheirLinksStayInsideTheFrame) {
    const Ref<VelderEntity> screen = Instantiate(Resources::Load<VelderEntity>("Loading/LoadingScreen"));
    screen->GetComponent<GameLoadingController>()->SetEnabled(false);
    const Ref<Transform> root = screen->GetTransform();
    root->Find("Terms")->Entity()->SetActive(true);
    const Ref<VelderEntity> text = root->Find("Terms/Panel/Content/Text")->Entity();
    for (const auto& [width, height] : {std::pair{540, 960}, {720, 1280}}) {
        Screen::SetResolution(width, height);
        RunFrames(2);
        const std::string shape = std::to_string(width) + "x" + std::to_string(height);
        EXPECT_EQ(Testing::TextsSmallerThan(text, 21.f * static_cast<float>(width) / 540), std::vector<std::string>{})
            << shape;
        EXPECT_EQ(Testing::TextsSmallerThan(root->Find("Terms/Panel/Content/Links")->Entity(),
                                            19.f * static_cast<float>(width) / 540),
                  std::vector<std::string>{})
            << shape;
        const Rect frame = ScreenArea(root->Find("Terms/Panel"), false);
        const Rect links = ScreenArea(root->Find("Terms/Panel/Content/Links"), true);
        // Inside the frame's border, some 20 of its units wide.
        const float border = 20 * frame.width / 600;
        EXPECT_GE(links.x, frame.x + border) << shape;
        EXPECT_LE(links.XMax(), frame.XMax() - border) << shape;
    }
    Screen::SetResolution(1280, 720);
    RunFrames(2);
    EXPECT_NEAR(ScreenArea(root->Find("Terms/Panel"), false).width, 680, 0.5f);
    Destroy(screen);
    RunFrames(1);
}

// The words on the welcome terms' links stand clear of the links' round ends, two fifths of a link's height from either
// side at least, in every language and at every shape: upright, where the words stand larger, Spanish "Condiciones"
// would otherwise fill its link from end to end.
TEST_F(PopupFitTest, TheTermsLinksKeepTheirWordsClearOfTheirRoundEndsInEveryLanguage) {
    Testing::InEachLanguage([&](const std::string& language) {
        const Ref<VelderEntity> screen = Instantiate(Resources::Load<VelderEntity>("Loading/LoadingScreen"));
        screen->GetComponent<GameLoadingController>()->SetEnabled(false);
        screen->GetTransform()->Find("Terms")->Entity()->SetActive(true);
        const Ref<Transform> links = screen->GetTransform()->Find("Terms/Panel/Content/Links");
        for (const auto& [width, height] :
             {std::pair{1280, 720}, {1024, 768}, {720, 1280}, {540, 960}, {1080, 1920}, {1536, 2048}}) {
            Screen::SetResolution(width, height);
            RunFrames(2);
            for (const Ref<Transform>& link : links->Children()) {
                const Rect area = ScreenArea(link, false);
                const Ref<Label> label = link->Find("Label")->Entity()->GetComponent<Label>();
                EXPECT_LE(Testing::TextWidthOnScreen(label) + 2 * 0.4f * area.height, area.width)
                    << language << ": " << label->Text() << " at " << width << "x" << height;
            }
            // The row stays inside the frame's border, some 20 of its units wide.
            const Ref<RectTransform> panel = links->Parent()->Parent().As<RectTransform>();
            const Rect frame = ScreenArea(panel, false);
            const float border = 20 * frame.width / panel->GetRect().width;
            const Rect row = ScreenArea(links, true);
            EXPECT_GE(row.x, frame.x + border) << width << "x" << height;
            EXPECT_LE(row.XMax(), frame.XMax() - border) << width << "x" << height;
        }
        Destroy(screen);
        RunFrames(1);
    });
    Screen::SetResolution(1280, 720);
}

// Out of moves, "Give up" loses the level and the replay's start popup comes up in the offer's place: at every shape
// its play button stands clear of where "Give up" stood, by a seventieth of the screen's shorter side at least, so that
// a finger that taps twice, or taps again to be sure, does not start the level again. Without that margin the play
// button's left part would lie under "Give up".
TEST_F(PopupFitTest, TheOffersGiveUpStandsClearOfTheReplaysPlayButtonAtEveryShape) {
    const Ref<VelderEntity> offer = Instantiate(Resources::Load<VelderEntity>("Match3/BuyMoreMovesPopup"));
    const Ref<VelderEntity> replay = Instantiate(Resources::Load<VelderEntity>("Match3/LevelStartPopup"));
    for (const auto& [width, height] : {std::pair{1280, 720},
                                        {1024, 768},
                                        {2560, 1080},
                                        {720, 1280},
                                        {540, 960},
                                        {1080, 1920},
                                        {1536, 2048},
                                        {800, 1280}}) {
        Screen::SetResolution(width, height);
        RunFrames(2);
        const Rect giveUp = ScreenArea(offer->GetTransform()->Find("Frame/Content/Quit"), false);
        const Rect play = ScreenArea(replay->GetTransform()->Find("Frame/Content/Play"), false);
        const float gap =
            std::max({play.x - giveUp.XMax(), giveUp.x - play.XMax(), play.y - giveUp.YMax(), giveUp.y - play.YMax()});
        EXPECT_GE(gap, static_cast<float>(std::min(width, height)) / 70) << width << "x" << height;
    }
    Screen::SetResolution(1280, 720);
    Destroy(offer);
    Destroy(replay);
    RunFrames(1);
}

// The lives popup's note on unlimited lives stands inside the popup's frame with its arrow on the info button, in
// either layout, across and upright: on an upright phone too, and with lives left and the offer in the middle. In each
// language it stands clear of the counter, its lives and "Full" included. What it leaves in sight of the offer and of
// the refill beside it, with the game's own prices, the lives popup's tests say.
TEST_F(PopupFitTest, TheLivesTooltipHangsFromTheInfoButtonOverTheOfferAndTheBlocksLeaveNoEmptyBand) {
    const Ref<NotEnoughLivesPopup> popup =
        Instantiate(Resources::Load<NotEnoughLivesPopup>("NotEnoughPopups/NotEnoughLives"));
    const Ref<Transform> root = popup->Entity()->GetTransform();
    const auto hasLives = root->Find("Frame/Content/HasLives")->Entity()->GetComponent<NotEnoughLivesHasLivesGroup>();
    const auto outOfLives =
        root->Find("Frame/Content/OutOfLives")->Entity()->GetComponent<NotEnoughLivesOutOfLivesGroup>();
    ASSERT_TRUE(hasLives && outOfLives);
    popup->ShowTooltip();
    Testing::InEachLanguage([&](const std::string& language) {
        for (const auto& [width, height] : {std::pair{1366, 768}, {720, 1280}, {1080, 2400}}) {
            for (const bool livesLeft : {true, false}) {
                Screen::SetResolution(width, height);
                RunFrames(2);
                if (livesLeft) {
                    hasLives->ShowHasLivesGroupLayout();
                } else {
                    outOfLives->ShowOutOfLivesLayout();
                }
                RunFrames(1);
                const std::string shape = std::to_string(width) + "x" + std::to_string(height) +
                                          (livesLeft ? ", lives left" : ", out of lives") + " in " + language;
                const Rect frame = ScreenArea(root->Find("Frame"), false);
                const Rect offer = ScreenArea(root->Find("Frame/Content/Offer"), false);
                const Rect bubble = ScreenArea(root->Find("Frame/Content/Offer/Tooltip/Bubble"), true);
                const Rect arrow = ScreenArea(root->Find("Frame/Content/Offer/Tooltip/Bubble/Arrow"), false);
                const Rect info = ScreenArea(root->Find("Frame/Content/Offer/Purchase/Info"), false);
                EXPECT_GE(bubble.x, frame.x) << shape;
                EXPECT_LE(bubble.XMax(), frame.XMax()) << shape;
                EXPECT_GE(bubble.y, offer.y) << shape;
                EXPECT_GT(arrow.Center().x, info.x) << shape;
                EXPECT_LT(arrow.Center().x, info.XMax()) << shape;
                EXPECT_NEAR(arrow.YMax(), info.y, info.height / 4) << shape;
                const Rect counter = ScreenArea(root->Find("Frame/Content/Counter"), true);
                EXPECT_FALSE(bubble.Overlaps(counter))
                    << shape << ": the note's top at " << bubble.YMax() << ", the counter's foot at " << counter.y;
                // Between the counter and the blocks under it no more room than under the blocks.
                EXPECT_LE(counter.y - offer.YMax(), (offer.y - frame.y) * 1.25f) << shape;
            }
        }
    });
    Screen::SetResolution(1280, 720);
    Destroy(popup);
    RunFrames(1);
}

} // namespace
