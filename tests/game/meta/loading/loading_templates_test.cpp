#include "engine/assets/resources.h"
#include "engine/core/maths/geometry.h"
#include "engine/render/graphics.h"
#include "engine/render/screen.h"
#include "engine/render/texture/sprite_atlas.h"
#include "engine/render/texture/texture.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/selectable.h"
#include "engine/window/offscreen_context.h"
#include "framework/backend/loading/maintenance_mode_popup_controller.h"
#include "framework/device/alert/i_alert_view.h"
#include "framework/ui/control/intro/intro_screen_controller.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "framework/ui/control/widgets/basic_progress_bar_controller.h"
#include "game/meta/loading/game_loading_controller.h"
#include "game/meta/navigation/error_popup.h"
#include "game/meta/navigation/transition_screens.h"
#include "game/meta/notifications/notification_in_game_controller.h"
#include "support/engine_test.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace Velder;

namespace {

class LoadingTemplatesTest : public Testing::EngineTest {
protected:
    /// The texts of the toasts on screen.
    static std::string ScreenTexts() {
        std::string texts;
        for (const Ref<NotificationInGame>& toast : FindObjectsOfType<NotificationInGame>()) {
            texts += toast->GetComponentInChildren<Label>()->Text();
        }
        return texts;
    }

    /// Where the screen shows the picture of the widget at `path` under `screen`, in pixels from the bottom left: a
    /// picture kept in its proportions takes only a part of its rectangle.
    static Rect PictureOnScreen(const Ref<VelderEntity>& screen, const char* path) {
        const Ref<Transform> found = screen->GetTransform()->Find(path);
        EXPECT_TRUE(found) << path;
        if (!found) {
            return {};
        }
        const Ref<RectTransform> rect = found->Entity()->GetComponent<RectTransform>();
        const Rect box = RectTransformUtility::ScreenRect(*rect);
        const Vector2 native = found->Entity()->GetComponent<Image>()->NativeSize();
        const float scale = std::min(box.width / native.x, box.height / native.y);
        const Vector2 min = box.Min() + (box.Size() - native * scale) * rect->Pivot();
        return Rect::MinMax(min, min + native * scale);
    }

    template <class Component>
    Ref<Component> Carried(const char* path) {
        const Ref<VelderEntity> prefab = Resources::Load<VelderEntity>(path);
        EXPECT_TRUE(prefab) << path;
        return prefab ? prefab->GetComponentInChildren<Component>(true) : nullptr;
    }
};

} // namespace

TEST_F(LoadingTemplatesTest, EveryScreenOfTheStartCarriesItsController) {
    EXPECT_TRUE(Carried<GameLoadingController>("Loading/LoadingScreen"));
    EXPECT_TRUE(Carried<Tessaro::UIComponents::BasicProgressBarController>("Loading/LoadingScreen"));
    EXPECT_TRUE(Carried<TransitionScreen>("Loading/TransitionScreen"));
    EXPECT_TRUE(Carried<TransitionHintsScreen>("Loading/LoadingHintsScreen"));
    EXPECT_TRUE(Carried<Tessaro::GUIControl::UIStackController>("GUI_Root"));
    EXPECT_TRUE(Carried<ScreenControllerErrorPopupView>("GUI_ErrorPopup"));
    EXPECT_TRUE(Carried<Tessaro::GameLoading::MaintenanceModePopupController>("GUI_MaintenanceModePopup"));
    EXPECT_TRUE(Carried<NotificationInGameController>("Notification/NotificationInGameController"));
}

// The four dragons on the meadow of the first screens and of the way into a level stand whole on the screen at every
// shape, across as large as 16:9 shows them and upright across most of the screen's width: drawn into the backdrop's
// picture, which covers an upright screen and keeps only its middle, they would be cut in half at its sides.
TEST_F(LoadingTemplatesTest, TheLoadingScreensDragonsStandWholeAtEveryShape) {
    for (const char* path : {"Loading/LoadingHintsScreen", "Loading/LoadingScreen"}) {
        const Ref<VelderEntity> screen = Instantiate(Resources::Load<VelderEntity>(path));
        // The first screen's controller would start the real loading, whose change of scenes takes the screen away
        // after as many frames as the machine's speed allows; only its layout is looked at here.
        if (const Ref<GameLoadingController> loading = screen->GetComponent<GameLoadingController>()) {
            loading->SetEnabled(false);
        }
        for (const auto [width, height] :
             {std::pair{1280, 720}, {1680, 720}, {1024, 768}, {720, 1280}, {1080, 1920}, {2560, 1080}}) {
            Screen::SetResolution(width, height);
            RunFrames(2);
            const std::string shape = std::string(path) + " at " + std::to_string(width) + "x" + std::to_string(height);
            const Ref<Transform> dragons = screen->GetTransform()->Find(
                screen->GetComponent<GameLoadingController>() ? "Loading/Dragons" : "Background/Dragons");
            ASSERT_TRUE(dragons) << shape;
            const Rect seen = RectTransformUtility::ScreenRect(*dragons->Entity()->GetComponent<RectTransform>());
            EXPECT_EQ(Rect::MinMax({}, Screen::Size()).Intersection(seen), seen) << shape;
            EXPECT_GT(seen.width, std::min(width * 0.8f, height * 1.5f)) << shape << " stand as large as they fit";
        }
        Destroy(screen);
        RunFrames(1);
    }
}

// On the way into a level the hint's panel stands clear of the dragons at every shape: in the middle of the screen it
// would cover their heads across, the more the wider the screen. Nor does it cover the pieces that float in the
// backdrop's sky, of which the middle would hide the fire and the drop by half.
TEST_F(LoadingTemplatesTest, TheHintOnTheWayIntoALevelStandsClearOfTheDragonsAndTheFloatingPiecesAtEveryShape) {
    const Ref<VelderEntity> screen = Instantiate(Resources::Load<VelderEntity>("Loading/LoadingHintsScreen"));
    const auto area = [&](const char* path) {
        return RectTransformUtility::ScreenRect(
            *screen->GetTransform()->Find(path)->Entity()->GetComponent<RectTransform>());
    };
    // The pieces float by the islands at the backdrop's sides. Where they stand in those pictures, in shares of the
    // picture's side from its top left, and half their width.
    const struct {
        const char* name;
        const char* side;
        Vector2 centre;
        float halfSize;
    } pieces[] = {{"fire", "Background/IslandLeft", {0.865f, 0.865f}, 0.122f},
                  {"star", "Background/IslandLeft", {0.757f, 0.135f}, 0.103f},
                  {"drop", "Background/IslandRight", {0.162f, 0.865f}, 0.122f},
                  {"leaf", "Background/IslandRight", {0.243f, 0.135f}, 0.103f}};
    for (const auto [width, height] :
         {std::pair{1280, 720}, {1680, 720}, {1920, 1080}, {2560, 1080}, {1024, 768}, {720, 1280}, {1080, 1920}}) {
        Screen::SetResolution(width, height);
        RunFrames(2);
        const std::string shape = std::to_string(width) + "x" + std::to_string(height);
        const Rect hint = area("Hints");
        EXPECT_FALSE(hint.Overlaps(area("Background/Dragons"))) << shape;
        EXPECT_EQ(Rect::MinMax({}, Screen::Size()).Intersection(hint), hint) << shape;
        for (const auto& piece : pieces) {
            const Rect side = PictureOnScreen(screen, piece.side);
            const Vector2 centre{side.x + piece.centre.x * side.width, side.YMax() - piece.centre.y * side.height};
            const Vector2 half = Vector2{piece.halfSize, piece.halfSize} * side.width;
            EXPECT_FALSE(hint.Overlaps(Rect::MinMax(centre - half, centre + half))) << shape << ": " << piece.name;
        }
    }
}

// The backdrop of the first screens and of the way into a level comes to the device at every change of scene, so a
// page that it takes a picture from holds only pictures that it shows: the hatchery's nests, the breeding ground's
// blossoms or the welcome window's dragons beside its islands would come with them.
TEST_F(LoadingTemplatesTest, TheBackdropBetweenScenesKeepsNoPictureOfAnotherScreenOnTheDevice) {
    std::vector<Ref<Sprite>> shown;
    for (const Ref<Image>& image :
         Resources::Load<VelderEntity>("Loading/Backdrop")->GetComponentsInChildren<Image>(true)) {
        shown.push_back(image->GetSprite());
    }
    const auto onAPageShown = [&](const Ref<Sprite>& sprite) {
        return std::ranges::any_of(shown,
                                   [&](const Ref<Sprite>& one) { return one->GetTexture() == sprite->GetTexture(); });
    };
    for (const Ref<Sprite>& sprite : Resources::Load<SpriteAtlas>("Backgrounds")->Sprites()) {
        if (onAPageShown(sprite)) {
            EXPECT_TRUE(std::ranges::find(shown, sprite) != shown.end()) << sprite->Name();
        }
    }
}

// The studio's logo shows for a moment at every start, the welcome window's dragons once, and the backdrop of the way
// into a level only while the scene changes, while the map and the board show none of them: once the intro, the
// window or the change's screen has gone, the page of each leaves the device, where it stayed until the next change
// of scene, or for the whole game.
TEST_F(LoadingTemplatesTest, TheStudiosLogoTheWelcomeWindowsDragonsAndTheBackdropLeaveTheDeviceWithTheirScreens) {
    OffscreenContext::Ensure();
    const auto drawFrames = [&] {
        for (int frame = 0; frame < 3; ++frame) {
            RunFrames(1);
            Graphics::CaptureFrame();
        }
    };
    const struct {
        const char* screen;
        const char* shown;
        const char* sprite;
    } cases[] = {{"IntroScreen/IntroScreenView", "", "Brand/logo"},
                 {"Loading/LoadingScreen", "Terms", "Backgrounds/loading_dragons_left"},
                 {"Loading/LoadingHintsScreen", "", "Backgrounds/loading"},
                 {"Loading/LoadingHintsScreen", "", "Backgrounds/loading_dragons"},
                 {"Loading/LoadingHintsScreen", "", "Backgrounds/loading_tree_right"}};
    for (const auto& seen : cases) {
        const Ref<VelderEntity> screen = Instantiate(Resources::Load<VelderEntity>(seen.screen));
        // Only their pictures are looked at here; their controllers would load the game's scenes.
        if (const Ref<GameLoadingController> loading = screen->GetComponent<GameLoadingController>()) {
            loading->SetEnabled(false);
        }
        using Tessaro::IntroAnimation::IntroScreenController;
        if (const Ref<IntroScreenController> intro = screen->GetComponent<IntroScreenController>()) {
            intro->SetEnabled(false);
        }
        const Ref<VelderEntity> shown =
            *seen.shown ? Ref<VelderEntity>(screen->GetTransform()->Find(seen.shown)->Entity()) : screen;
        shown->SetActive(true);
        const Ref<Texture> page = Resources::Load<Sprite>(seen.sprite)->GetTexture();
        drawFrames();
        ASSERT_GT(page->LevelsOnDevice(), 0) << seen.sprite;
        if (shown == screen) {
            Destroy(screen);
        } else {
            shown->SetActive(false);
        }
        drawFrames();
        EXPECT_EQ(page->LevelsOnDevice(), 0) << seen.sprite;
        if (shown != screen) {
            Destroy(screen);
            RunFrames(1);
        }
    }
}

// The welcome screen shows the whole of its art at every shape, from the frame on which the screen takes it. The
// islands and the trees at the backdrop's sides show on the screen, which the backdrop's picture, covering an upright
// screen and keeping only its middle, would cut away; and the four dragons stand whole and clear of the terms' window,
// beside it across and under it upright and on a square screen, at least a sixth of the screen's shorter side tall:
// from 16:10 to 4:3 the window and the name stand higher and a little smaller, where at 4:3 the room beside the window
// at its full size would show them at an eighth of the screen's height, and they had stood in front of its corners.
TEST_F(LoadingTemplatesTest, TheWelcomeWindowLeavesTheBackdropsSidesAndItsDragonsInSightAtEveryShape) {
    const Ref<VelderEntity> screen = Instantiate(Resources::Load<VelderEntity>("Loading/LoadingScreen"));
    screen->GetComponent<GameLoadingController>()->SetEnabled(false);
    screen->GetTransform()->Find("Loading")->Entity()->SetActive(false);
    screen->GetTransform()->Find("Terms")->Entity()->SetActive(true);
    const Ref<VelderEntity> window = screen->GetTransform()->Find("Terms/Panel")->Entity();
    const auto dragons = [&] {
        return std::pair{PictureOnScreen(screen, "Terms/DragonsLeft"), PictureOnScreen(screen, "Terms/DragonsRight")};
    };
    // The window's entrance, which scales it, is over.
    RunSeconds(1);
    for (const auto [width, height] : {std::pair{1280, 720},
                                       {1680, 720},
                                       {2560, 1080},
                                       {1680, 1050},
                                       {1024, 768},
                                       {2048, 1536},
                                       {900, 900},
                                       {768, 1024},
                                       {720, 1280},
                                       {1080, 1920},
                                       {1080, 2340},
                                       {1536, 2048},
                                       {800, 1280}}) {
        Screen::SetResolution(width, height);
        RunFrames(1);
        const std::string shape = std::to_string(width) + "x" + std::to_string(height);
        const auto [firstLeft, firstRight] = dragons();
        RunFrames(2);
        const auto [left, right] = dragons();
        EXPECT_EQ(firstLeft, left) << shape << ": settled on the frame of the change";
        EXPECT_EQ(firstRight, right) << shape << ": settled on the frame of the change";

        const Rect whole = Rect::MinMax({}, Screen::Size());
        for (const char* side : {"Background/IslandLeft", "Background/IslandRight"}) {
            const Rect seen = PictureOnScreen(screen, side);
            EXPECT_EQ(whole.Intersection(seen), seen) << side << " at " << shape;
        }
        // Across, the trees reach past the screen's sides as the picture drew them.
        for (const char* side : {"Background/TreeLeft", "Background/TreeRight"}) {
            const Rect seen = PictureOnScreen(screen, side);
            const Rect shown = whole.Intersection(seen);
            EXPECT_GT(shown.width * shown.height, 0.7f * seen.width * seen.height) << side << " at " << shape;
        }
        const Rect frame = RectTransformUtility::ScreenRect(*window->GetComponent<RectTransform>());
        const float smallest = static_cast<float>(std::min(width, height)) / 6;
        for (const Rect& seen : {left, right}) {
            EXPECT_EQ(whole.Intersection(seen), seen) << shape;
            EXPECT_FALSE(seen.Overlaps(frame)) << shape;
            EXPECT_GT(seen.height, smallest) << shape;
        }
        EXPECT_FALSE(left.Overlaps(right)) << shape;
    }
    Destroy(screen);
    RunFrames(1);
}

TEST_F(LoadingTemplatesTest, AToastEndsByItsOwnAnimation) {
    const auto controller = Instantiate(Resources::Load<VelderEntity>("Notification/NotificationInGameController"))
                                ->GetComponent<NotificationInGameController>();
    controller->ShowNotification("first");
    controller->ShowNotification("second");
    RunSeconds(1);
    EXPECT_EQ(ScreenTexts(), "first");
    RunSeconds(2);
    EXPECT_EQ(ScreenTexts(), "second");
    RunSeconds(3);
    EXPECT_EQ(ScreenTexts(), "");
}

TEST_F(LoadingTemplatesTest, TheMaintenancePopupHidesWhatItHasNoTextFor) {
    const Ref<VelderEntity> popup = Instantiate(Resources::Load<VelderEntity>("GUI_MaintenanceModePopup"));
    const auto controller = popup->GetComponent<Tessaro::GameLoading::MaintenanceModePopupController>();
    ASSERT_TRUE(controller);
    controller->SetTitleText("Back soon");
    controller->SetSignature("");
    controller->SetButtonText("Ok");
    EXPECT_TRUE(controller->TitleLabel->Entity()->IsActiveSelf());
    EXPECT_FALSE(controller->SignatureLabel->Entity()->IsActiveSelf());
    EXPECT_TRUE(controller->Button->Entity()->IsActiveSelf());
    controller->SetButtonText("");
    EXPECT_FALSE(controller->Button->Entity()->IsActiveSelf());
}

namespace {

Ref<Label> LabelUnder(const Ref<Transform>& parent) {
    return VelderEntity::Create("Label", parent)->AddComponent<Label>();
}

Ref<Button> ButtonUnder(const Ref<Transform>& parent) {
    const Ref<Button> button = VelderEntity::Create("Button", parent)->AddComponent<Button>();
    LabelUnder(button->GetTransform());
    return button;
}

} // namespace

TEST_F(LoadingTemplatesTest, TheInvalidTokenPopupHidesTheButtonsWithoutTextAndAsksBeforeARestart) {
    using Tessaro::GameLoading::InvalidSecurityTokenPopupController;
    const Ref<VelderEntity> entity = VelderEntity::Create("InvalidToken");
    const auto popup = entity->AddComponent<InvalidSecurityTokenPopupController>();
    popup->TitleLabel = LabelUnder(entity->GetTransform());
    popup->MessageLabel = LabelUnder(entity->GetTransform());
    popup->ContactButton = ButtonUnder(entity->GetTransform());
    popup->RestartButton = ButtonUnder(entity->GetTransform());
    popup->Load();
    EXPECT_EQ(popup->TitleLabel->Text(), "Invalid Security token");
    EXPECT_EQ(popup->RestartButton->GetComponentInChildren<Label>()->Text(), "Restart");
    EXPECT_TRUE(popup->ContactButton->Entity()->IsActiveSelf());

    popup->SetContactButtonText("");
    EXPECT_FALSE(popup->ContactButton->Entity()->IsActiveSelf());
    EXPECT_TRUE(popup->TitleLabel->Entity()->IsActiveSelf());

    struct Answers {
        std::vector<std::string> buttons;
        Tessaro::Alert::ResultDelegate result;
    };
    class QuestionAlert final : public Object, public Tessaro::Alert::IAlertView {
    public:
        explicit QuestionAlert(Answers& answers) : _answers(answers) {}
        Ref<IAlertView> Clone() const override { return Make<QuestionAlert>(_answers); }
        void SetMessage(std::optional<std::string>) override {}
        void SetTitle(std::optional<std::string>) override {}
        void SetSignature(std::optional<std::string>) override {}
        void SetButtons(std::vector<std::string> titles) override { _answers.buttons = std::move(titles); }
        void SetInput(bool) override {}
        std::string InputText() const override { return {}; }
        void Show(Tessaro::Alert::ResultDelegate dlg) override { _answers.result = std::move(dlg); }
        void Dispose() override {}

    private:
        Answers& _answers;
    };
    Answers answers;
    const auto alert = Make<QuestionAlert>(answers);
    int restarts = 0;
    popup->AlertView = alert;
    popup->Restart = Callback<>::Unowned([&] { ++restarts; });
    popup->OnRestartButtonPressed();
    EXPECT_EQ(answers.buttons, (std::vector<std::string>{"Yes", "No"}));
    answers.result(1);
    EXPECT_EQ(restarts, 0);
    popup->OnRestartButtonPressed();
    answers.result(0);
    EXPECT_EQ(restarts, 1);
}

TEST_F(LoadingTemplatesTest, TheLoadingErrorPopupShowsItsTextAndTellsWhenItIsDismissed) {
    using Tessaro::GameLoading::GameLoadingErrorPopupController;
    const Ref<VelderEntity> entity = VelderEntity::Create("LoadingError");
    const auto popup = entity->AddComponent<GameLoadingErrorPopupController>();
    popup->Message = LabelUnder(entity->GetTransform());
    popup->Text = "The game could not start";
    popup->Load();
    EXPECT_EQ(popup->Message->Text(), "The game could not start");
    Object owner;
    int dismissed = 0;
    popup->Dismissed.Add(&owner, [&] { ++dismissed; });
    popup->OnButtonClicked();
    EXPECT_EQ(dismissed, 1);
}
