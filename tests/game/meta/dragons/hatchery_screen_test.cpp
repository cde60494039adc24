#include "dragon_gui_test.h"
#include "engine/assets/resources.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "engine/picture/picture.h"
#include "engine/render/graphics.h"
#include "engine/render/screen.h"
#include "engine/render/texture/sprite.h"
#include "engine/render/texture/texture.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/canvas/canvas_scaler.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/window/offscreen_context.h"
#include "framework/core/dependency/installer.h"
#include "framework/core/dependency/services.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/layers/ui_layers_controller.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/dragons/config/dragon_config_parsers.h"
#include "game/meta/dragons/hatchingscreen/animation_hatching_states.h"
#include "game/meta/dragons/hatchingscreen/hatching_dragon_unlocked.h"
#include "game/meta/dragons/hatchingscreen/screen_controller_hatching_view.h"
#include "game/meta/dragons/popups/hatching_busy_popup.h"
#include "game/meta/dragons/widgets/animation_discovering_dragon.h"
#include "game/meta/dragons/widgets/speed_up_button.h"
#include "game/meta/hud/resources/resource_bar_component_utils.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "game/meta/widgets/progress_bar.h"
#include "support/screen_extent.h"

#include <cmath>
#include <cstdint>
#include <utility>

using namespace Velder;
using namespace Tessaro::GUIControl;
using Tessaro::Dependency::Services;

namespace {

constexpr std::string_view kDragons = R"({"dragons_core": [
    {"id": 7, "elements": "Fire,Water", "duplicate_coins": 120, "asset_name": "Coral", "asset_name_egg": "Eggs/coral",
     "asset_name_portrait": "coral", "dragon_name": "LID_DRAGON_CORAL_NAME",
     "dragon_desc": "LID_DRAGON_CORAL_DESC"}],
  "elements": [{"element_name": "Fire", "icon_name": "element_fire"},
               {"element_name": "Water", "icon_name": "element_water"}]})";

class HatcheryScreenTest : public DragonGuiTests::DragonGuiTest {
protected:
    HatcheryScreenTest() : DragonGuiTest(kDragons) {}

    /// The hatchery's template, on the stack as its screen would be, without the hub behind it.
    Ref<ScreenControllerHatchingView> PushTemplate() {
        const Ref<ScreenControllerHatchingView> screen = PopupCreationUtils::CreateHatchingScreen();
        stack->Push(Ref<UIViewController>(screen), true);
        RunFrames(30);
        return screen;
    }

    static Ref<VelderEntity> At(const Ref<Component>& root, const std::string& path) { return EntityAt(root, path); }

    /// Starts the cinematic of a new dragon's egg on the hatchery's template, drawn off screen; its flash.
    Ref<Image> StartANewDragonsReveal(Callback<> finished) {
        OffscreenContext::Ensure();
        const Ref<ScreenControllerHatchingView> screen = PushTemplate();
        const Ref<AnimationHatchingStates> cinematic = screen->Entity()->GetComponent<AnimationHatchingStates>();
        cinematic->Init();
        const Ref<VelderEntity> egg = Velder::Instantiate(At(screen, "Screen/Stage/Pedestal/Back/Egg"));
        egg->GetTransform()->SetParent(At(screen, "EggPoint")->GetTransform(), false);
        cinematic->StartCollectAnimation(egg->GetTransform(), {}, std::move(finished), dragons->GetDragonTypeById(7));
        return At(screen, "Flash")->GetComponent<Image>();
    }
};

// The egg stays in view from its charge on the pedestal until it bursts: the flash covers the room as soon as the
// egg has leapt out of it, so that the nest never stands empty. The reveal stage then covers the whole screen, so
// that neither the room nor the map behind the sky shows through.
TEST_F(HatcheryScreenTest, ANewDragonsCinematicHidesTheRoomUnderTheFlashAndEndsWhenTheCameraArrives) {
    const Ref<ScreenControllerHatchingView> screen = PushTemplate();
    const Ref<AnimationHatchingStates> cinematic = screen->Entity()->GetComponent<AnimationHatchingStates>();
    ASSERT_TRUE(cinematic);
    cinematic->Init();
    const Ref<VelderEntity> egg = Velder::Instantiate(At(screen, "Screen/Stage/Pedestal/Back/Egg"));
    egg->GetTransform()->SetParent(At(screen, "EggPoint")->GetTransform(), false);

    float covered = -1;
    float finished = -1;
    float clock = 0;
    cinematic->StartCollectAnimation(egg->GetTransform(), Callback<>::Unowned([&] { covered = clock; }),
                                     Callback<>::Unowned([&] { finished = clock; }), dragons->GetDragonTypeById(7));
    constexpr float step = 0.01f;
    float emptyRoom = 0;
    while (clock < 14 && finished < 0) {
        RunFrames(1, step);
        clock += step;
        if (covered < 0) {
            EXPECT_TRUE(At(screen, "Background")->IsActiveSelf()) << "the room stays until the flash covers it";
            const Rect shown = RectTransformUtility::ScreenRect(*egg->GetComponent<RectTransform>());
            if (shown.Min().y >= Screen::Size().y || shown.Max().y <= 0) {
                emptyRoom += step;
            }
        }
        if (clock < 7.2f) {
            ASSERT_TRUE(egg->IsActiveInHierarchy()) << "the egg is out of view at " << clock << " s";
        }
        if (std::abs(clock - 7.6f) < step / 2) {
            Shoot("hatchery_reveal");
        }
        if (std::abs(clock - 8.6f) < step / 2) {
            // The sky has gone up by now; the stage's backdrop alone stands behind the dragon.
            const Ref<AnimationDiscoveringDragon> stage =
                At(screen, "Animation")->GetComponentInChildren<AnimationDiscoveringDragon>();
            ASSERT_TRUE(stage && stage->BackgroundObject);
            const Rect backdrop =
                RectTransformUtility::ScreenRect(*stage->BackgroundObject->GetComponent<RectTransform>());
            EXPECT_LE(backdrop.Min().x, 0.5f);
            EXPECT_LE(backdrop.Min().y, 0.5f);
            EXPECT_GE(backdrop.Max().x, Screen::Size().x - 0.5f);
            EXPECT_GE(backdrop.Max().y, Screen::Size().y - 0.5f);
        }
    }
    EXPECT_LT(emptyRoom, 0.5f) << "the room showed without its egg for longer than its leap and the flash";
    // 4.45 s to the full flash, which follows the leap at once; 9.75 s and the template's half-second camera glide to
    // the end.
    EXPECT_NEAR(covered, 4.45f, 0.05f);
    EXPECT_NEAR(finished, 10.25f, 0.08f);
    EXPECT_FALSE(At(screen, "Background")->IsActiveSelf());
    EXPECT_TRUE(At(screen, "Animation")->IsActiveSelf());
    EXPECT_FALSE(egg->IsActiveSelf()) << "the egg burst";

    const Ref<AnimationDiscoveringDragon> stage =
        At(screen, "Animation")->GetComponentInChildren<AnimationDiscoveringDragon>();
    ASSERT_TRUE(stage);
    const Ref<Transform> dragonPoint = stage->DummyDragonPoint->GetTransform();
    ASSERT_EQ(dragonPoint->ChildCount(), 1) << "the dragon stands on the reveal stage";
    EXPECT_EQ(dragonPoint->Child(0)->Entity()->Layer(), dragonPoint->Entity()->Layer());

    cinematic->DisableNewDragonScene();
    EXPECT_FALSE(stage->Entity()->IsActiveSelf());
}

TEST_F(HatcheryScreenTest, ADuplicateOnlyFlashesCoveringAtAQuarterSecondAndClearingAtSixTenths) {
    const Ref<ScreenControllerHatchingView> screen = PushTemplate();
    const Ref<AnimationHatchingStates> cinematic = screen->Entity()->GetComponent<AnimationHatchingStates>();
    cinematic->Init();
    float covered = -1;
    float cleared = -1;
    float clock = 0;
    cinematic->StartDuplicatedAnimation(Callback<>::Unowned([&] { covered = clock; }),
                                        Callback<>::Unowned([&] { cleared = clock; }));
    constexpr float step = 0.02f;
    while (clock < 1.5f) {
        RunFrames(1, step);
        clock += step;
    }
    EXPECT_NEAR(covered, 0.25f, 0.05f);
    EXPECT_NEAR(cleared, 0.6f, 0.05f);
    EXPECT_FALSE(At(screen, "Animation")->IsActiveSelf()) << "no sky for a duplicate";
}

// The room's two nests stand whole in the floor's lower corners at every shape, clear of the stage, as large against
// the canvas as 16:9 shows them: drawn into the room's picture, which covers an upright screen, they would be cut away
// with its sides.
TEST_F(HatcheryScreenTest, TheRoomsTwoNestsStandWholeInTheLowerCornersAtEveryShape) {
    const Ref<ScreenControllerHatchingView> screen = PushTemplate();
    const Ref<CanvasScaler> scaler = screen->Entity()->GetComponentInParent<CanvasScaler>();
    ASSERT_TRUE(scaler);
    for (const auto& [width, height] :
         std::vector<std::pair<int, int>>{{1280, 720}, {1024, 768}, {2560, 1080}, {720, 1280}, {1080, 1920}}) {
        Screen::SetResolution(width, height);
        RunFrames(2);
        const Rect button =
            RectTransformUtility::ScreenRect(*At(screen, "Screen/Stage/Button")->GetComponent<RectTransform>());
        const Rect description =
            RectTransformUtility::ScreenRect(*At(screen, "Screen/Stage/Description")->GetComponent<RectTransform>());
        const Rect whole = Rect::MinMax({}, Screen::Size());
        for (const char* nest : {"Background/NestLeft", "Background/NestRight"}) {
            const Rect seen = RectTransformUtility::ScreenRect(*At(screen, nest)->GetComponent<RectTransform>());
            const std::string shape = Format("{0} at {1}x{2}", nest, width, height);
            EXPECT_EQ(whole.Intersection(seen), seen) << shape;
            EXPECT_LT(seen.y, height / 4.f) << shape << " stands in the lower quarter";
            EXPECT_TRUE(std::string_view(nest).ends_with("Left") ? seen.XMax() < width / 4.f : seen.x > width * 3 / 4.f)
                << shape << " stands in its corner";
            EXPECT_FALSE(seen.Overlaps(button) || seen.Overlaps(description)) << shape;
            const float scale = scaler->ScaleFor({static_cast<float>(width), static_cast<float>(height)});
            EXPECT_NEAR(seen.height, 152 * scale, 1) << shape << " keeps the canvas's scale";
        }
    }
}

// The room's two lanterns hang whole at every shape, as large against the canvas as 16:9 shows them, beside the great
// window and never in front of it: drawn into the room's picture, they were cut away with its sides upright and with
// its top on the widest screens. At 16:9 each hangs from the beam where the picture showed it.
TEST_F(HatcheryScreenTest, TheRoomsLanternsHangWholeBesideTheGreatWindowAtEveryShape) {
    const Ref<ScreenControllerHatchingView> screen = PushTemplate();
    const Ref<CanvasScaler> scaler = screen->Entity()->GetComponentInParent<CanvasScaler>();
    const Ref<Image> room = At(screen, "Background")->GetComponent<Image>();
    ASSERT_TRUE(scaler && room);
    // In the room's picture of 1600x900, counted from its top left: the great window's frame, the lanterns' spots.
    constexpr Vector2 kPicture{1600, 900};
    const auto onThePicture = [&](Vector2 point) {
        const Ref<RectTransform> rect = room->GetRectTransform();
        const Rect local = rect->GetRect();
        const Rect area = room->FittedArea(local);
        const Rect shown = RectTransformUtility::ScreenRect(*rect);
        const Vector2 inRoom{area.x + area.width * point.x / kPicture.x,
                             area.YMax() - area.height * point.y / kPicture.y};
        return Vector2{shown.x + (inRoom.x - local.x) * shown.width / local.width,
                       shown.y + (inRoom.y - local.y) * shown.height / local.height};
    };
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{1280, 720},
                                                                        {1024, 768},
                                                                        {900, 900},
                                                                        {2560, 1080},
                                                                        {3840, 1080},
                                                                        {720, 1280},
                                                                        {640, 1000},
                                                                        {600, 1000},
                                                                        {1080, 2340},
                                                                        {1536, 2048}}) {
        Screen::SetResolution(width, height);
        RunFrames(2);
        const Vector2 windowLow = onThePicture({622, 470});
        const Vector2 windowHigh = onThePicture({978, 72});
        const float scale = scaler->ScaleFor({static_cast<float>(width), static_cast<float>(height)});
        for (const char* lantern : {"Background/LanternLeft", "Background/LanternRight"}) {
            const std::string shape = Format("{0} at {1}x{2}", lantern, width, height);
            const Ref<RectTransform> rect = At(screen, lantern)->GetComponent<RectTransform>();
            const Rect seen = RectTransformUtility::ScreenRect(*rect);
            EXPECT_NEAR(seen.height, 227.2f * scale, 1) << shape << " keeps the canvas's scale";
            // The lantern itself, its cap to its foot, within the lantern's picture, which holds its cord and glow.
            const Rect body{seen.x + 0.386f * seen.width, seen.y + 0.326f * seen.height, 0.227f * seen.width,
                            0.299f * seen.height};
            EXPECT_TRUE(body.x >= -0.5f && body.y >= -0.5f && body.XMax() <= width + 0.5f &&
                        body.YMax() <= height + 0.5f)
                << shape << " hangs whole";
            const bool left = std::string_view(lantern).ends_with("Left");
            EXPECT_TRUE(left ? body.XMax() < windowLow.x : body.x > windowHigh.x) << shape << " beside the window";
            if (width == 1280) {
                const Vector2 spot = onThePicture({left ? 520.f : 1080.f, 50});
                EXPECT_NEAR(seen.Center().x, spot.x, 1) << shape;
                EXPECT_NEAR(seen.YMax(), spot.y, 1) << shape << " hangs from the beam";
            }
        }
    }
    Screen::SetResolution(1280, 720);
}

// The room's two side nests stand empty: the player's egg is the one on the stand, and an egg in a corner nest, which
// nothing in the game explains, would read as another egg of theirs waiting. Above the nest's rim, where an egg would
// stand, each nest's picture is clear.
TEST_F(HatcheryScreenTest, TheRoomsSideNestsHoldNoEgg) {
    const Ref<ScreenControllerHatchingView> screen = PushTemplate();
    for (const char* nest : {"Background/NestLeft", "Background/NestRight"}) {
        const Ref<Sprite> sprite = At(screen, nest)->GetComponent<Image>()->GetSprite();
        ASSERT_TRUE(sprite) << nest;
        const Picture picture = sprite->GetTexture()->ReadPixels();
        const Rect area = sprite->TextureRect();
        // The nest's rim stands a little above the middle of the picture's height; an egg in it rose almost to the top.
        int drawn = 0;
        for (int y = static_cast<int>(area.y + area.height * 0.7f); y < static_cast<int>(area.YMax()); ++y) {
            for (int x = static_cast<int>(area.x); x < static_cast<int>(area.XMax()); ++x) {
                drawn += picture.At(x, y).a > 32 ? 1 : 0;
            }
        }
        EXPECT_EQ(drawn, 0) << nest << " draws something above its nest";
    }
}

// The top of the room holds the way back, the title's ribbon and the coins, side by side and apart at every shape:
// upright, the ribbon does not run under the coins, nor the coins' button touch the screen's side.
TEST_F(HatcheryScreenTest, TheTitleStandsClearOfTheCoinsAndTheWayBackAtEveryShape) {
    const Ref<ScreenControllerHatchingView> screen = PushTemplate();
    ASSERT_TRUE(ResourceBarComponentUtils::CreateResourceBar(At(screen, "Screen/Coins")->GetTransform()));
    const char* const parts[] = {"Screen/Back", "Screen/Title", "Screen/Coins"};
    for (const auto& [width, height] :
         std::vector<std::pair<int, int>>{{1280, 720}, {720, 1280}, {1080, 1920}, {1024, 768}, {2560, 1080}}) {
        Screen::SetResolution(width, height);
        RunFrames(2);
        for (std::size_t one = 0; one < std::size(parts); ++one) {
            const Rect area = Testing::DrawnUiArea(At(screen, parts[one]));
            const std::string shape = Format("{0} at {1}x{2}", parts[one], width, height);
            // A two-hundredth of the width clear of the sides, into which a phone's rounded corners cut.
            const float side = 0.005f * static_cast<float>(width);
            EXPECT_TRUE(area.x >= side && area.XMax() <= static_cast<float>(width) - side &&
                        area.YMax() <= static_cast<float>(height))
                << shape;
            for (std::size_t other = one + 1; other < std::size(parts); ++other) {
                EXPECT_FALSE(area.Overlaps(Testing::DrawnUiArea(At(screen, parts[other]))))
                    << shape << " and " << parts[other];
            }
        }
    }
    Screen::SetResolution(1280, 720);
}

// When the timer gives way to the button that opens the egg, the nest hops and lands where it stood, and an egg that is
// ready when the screen opens finds it there too, not risen 35 px and left up.
TEST_F(HatcheryScreenTest, TheNestKeepsItsPlaceWhenTheEggIsReady) {
    const Ref<ScreenControllerHatchingView> screen = PushTemplate();
    const Ref<AnimationHatchingStates> cinematic = screen->Entity()->GetComponent<AnimationHatchingStates>();
    const Ref<VelderEntity> nest = At(screen, "Screen/Stage/Pedestal/Back");
    const Ref<VelderEntity> rim = At(screen, "Screen/Stage/Pedestal/Front");
    const Rect whileHatching = Testing::DrawnUiArea(nest);
    const Rect rimWhileHatching = Testing::DrawnUiArea(rim);

    cinematic->StartHachingAnimation();
    float highest = whileHatching.y;
    for (int frame = 0; frame < 120; ++frame) {
        RunFrames(1, 1.0f / 60);
        highest = std::max(highest, Testing::DrawnUiArea(nest).y);
        EXPECT_NEAR(Testing::DrawnUiArea(rim).y - rimWhileHatching.y, Testing::DrawnUiArea(nest).y - whileHatching.y,
                    0.01f)
            << "the two halves move as one";
    }
    EXPECT_GT(highest, whileHatching.y + 5) << "the nest hops for the ready egg";
    const auto expectInPlace = [&](const char* when) {
        EXPECT_NEAR(Testing::DrawnUiArea(nest).y, whileHatching.y, 0.01f) << when;
        EXPECT_NEAR(Testing::DrawnUiArea(rim).y, rimWhileHatching.y, 0.01f) << when;
        EXPECT_NEAR(Testing::DrawnUiArea(nest).x, whileHatching.x, 0.01f) << when;
    };
    expectInPlace("after its hop");
    cinematic->ForceFinishHatchingAnimation();
    RunFrames(2);
    expectInPlace("on opening with a ready egg");
}

// Upright, and at 4:3, the nest's stand keeps its foot on the floor of the room's picture, at the same share of the
// screen's height as at 16:9, with the timer and the button on the floor below it, not hung high over an empty floor
// upright nor above the floor's edge at 4:3. Every part of the stage stays whole on the screen at every shape.
TEST_F(HatcheryScreenTest, UprightTheNestStandsOnTheFloorAsAcross) {
    const Ref<ScreenControllerHatchingView> screen = PushTemplate();
    At(screen, "Screen/Stage/Progress")->SetActive(true);
    const auto area = [&](const char* path) {
        return Testing::DrawnUiArea(At(screen, std::string("Screen/Stage/") + path));
    };
    const auto foot = [&] { return area("Pedestal/Back").y / static_cast<float>(Screen::Height()); };
    const float acrossFoot = foot();
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{
             {720, 1280}, {1080, 1920}, {768, 1024}, {1024, 768}, {2560, 1080}, {1280, 720}}) {
        Screen::SetResolution(width, height);
        RunFrames(2);
        const std::string name = std::to_string(width) + "x" + std::to_string(height);
        EXPECT_NEAR(foot(), acrossFoot, 0.02f) << name;
        for (const char* part : {"Pedestal/Back", "Portrait", "Description", "Progress", "Button"}) {
            const Rect drawn = area(part);
            EXPECT_TRUE(drawn.x >= 0 && drawn.y >= 0 && drawn.XMax() <= static_cast<float>(width) &&
                        drawn.YMax() <= static_cast<float>(height))
                << part << " at " << name;
        }
        EXPECT_LT(area("Progress").YMax(), foot() * static_cast<float>(height)) << "below the nest at " << name;
        EXPECT_LT(area("Button").YMax(), area("Progress").y) << name;
    }
    Screen::SetResolution(1280, 720);
}

TEST_F(HatcheryScreenTest, TheSpeedUpButtonShowsOneStateAtATime) {
    const Ref<ScreenControllerHatchingView> screen = PushTemplate();
    const Ref<SpeedUpButton> button = At(screen, "Screen/Stage/Button")->GetComponent<SpeedUpButton>();
    ASSERT_TRUE(button);
    button->ChangeButtonSpeedUpState(90);
    EXPECT_EQ(button->State(), SpeedUpButton::SpeedUpButtonState::SPEED_UP);
    EXPECT_TRUE(At(button, "SpeedUp")->IsActiveSelf());
    EXPECT_FALSE(At(button, "Normal")->IsActiveSelf());
    // The rest as a hatching egg shows it, for the picture.
    At(screen, "Screen/Stage/Description")->SetActive(false);
    At(screen, "Screen/Stage/Portrait/Picture")
        ->GetComponent<Image>()
        ->SetSprite(Resources::Load<Sprite>("Dragons/Portraits/coral"));
    At(screen, "Screen/Stage/Pedestal/Back/Egg")
        ->GetComponent<Image>()
        ->SetSprite(Resources::Load<Sprite>("Eggs/coral"));
    const Ref<ProgressBar> bar = At(screen, "Screen/Stage/Progress")->GetComponent<ProgressBar>();
    bar->SetValueInmediate(0.4f, 0.1f);
    bar->SetProgressBarLabelPro("1m 30s");
    Shoot("hatchery_hatching");

    int clicks = 0;
    button->SetActionButton(Callback<>::Unowned([&] { ++clicks; }), {}, "SpeedUpHatching", "7", "guid");
    button->ChangeButtonNormalState();
    button->SetTextDefaultButton("Open");
    EXPECT_FALSE(At(button, "SpeedUp")->IsActiveSelf());
    EXPECT_TRUE(At(button, "Normal")->IsActiveSelf());
    EXPECT_EQ(At(button, "Normal/Label")->GetComponent<ZarnTextPro>()->Text(), "Open");
    button->ClickButton();
    EXPECT_EQ(clicks, 1) << "in its normal state a click runs the normal action";
}

TEST_F(HatcheryScreenTest, TheNewDragonPanelShowsNameDescriptionAndElements) {
    const Ref<ScreenControllerHatchingView> screen = PushTemplate();
    const Ref<HatchingDragonUnlocked> panel = At(screen, "Unlocked")->GetComponent<HatchingDragonUnlocked>();
    ASSERT_TRUE(panel);
    panel->Entity()->SetActive(true);
    panel->InitScreen(dragons->GetDragonTypeById(7), elements, nullptr,
                      Services::Resolve<Tessaro::Locale::Localization>());
    EXPECT_EQ(At(panel, "Ribbon/Title")->GetComponent<ZarnTextPro>()->Text(), "Coral");
    const Ref<Transform> icons = At(panel, "Content/Elements")->GetTransform();
    ASSERT_EQ(icons->ChildCount(), 3) << "the hidden template and one icon for each element";
    EXPECT_EQ(icons->Child(1)->Entity()->GetComponent<Image>()->GetSprite(),
              Resources::Load<Sprite>("Icons/element_fire"));
    EXPECT_EQ(icons->Child(2)->Entity()->GetComponent<Image>()->GetSprite(),
              Resources::Load<Sprite>("Icons/element_water"));
    EXPECT_EQ(At(panel, "Content/Description")->GetComponent<ZarnTextPro>()->Text(),
              Services::Resolve<Tessaro::Locale::Localization>()->Get("LID_DRAGON_CORAL_DESC"));
    EXPECT_FALSE(At(panel, "Content/Reward")->IsActiveSelf()) << "this dragon brings no timed item";
    Shoot("hatchery_dragon_unlocked");
}

TEST_F(HatcheryScreenTest, TheBusyPopupOpensOnTheStackAndClosesItself) {
    const Ref<HatchingBusyPopup> popup = PopupCreationUtils::CreateHatchBusyPopup();
    popup->Init(nullptr, stack, Services::Resolve<Tessaro::Locale::Localization>());
    RunFrames(30);
    EXPECT_EQ(stack->Top()->Controller, popup);
    Shoot("hatching_busy_popup");
    popup->OnClose();
    RunFrames(30);
    EXPECT_NE(TopView(), popup);
}

} // namespace

// The flash fills the window with its warm light only while it is fully in, and the window never goes white: not
// under the flash, nor with a picture that is not yet loaded, a sky that starts from white or a first frame of a shade,
// before the flash or after it, up to the claim.
TEST_F(HatcheryScreenTest, TheFlashFillsTheWindowWithAWarmLightOnlyWhileFullyInAndNeverWithWhite) {
    bool finished = false;
    const Ref<Image> flash = StartANewDragonsReveal(Callback<>::Unowned([&] { finished = true; }));

    const Color light = flash->GetColor();
    ASSERT_LT(light.b, 0.9f) << "a warm light, not white";
    // The shares of the frame that are white, and that are the flash's light.
    const auto shares = [&] {
        const Picture frame = Graphics::CaptureFrame();
        std::size_t white = 0;
        std::size_t lit = 0;
        const auto near = [](std::uint8_t channel, float value) { return std::abs(channel - value * 255) < 8; };
        for (const Pixel& pixel : frame.Pixels()) {
            white += pixel.r > 235 && pixel.g > 235 && pixel.b > 235 ? 1 : 0;
            lit += near(pixel.r, light.r) && near(pixel.g, light.g) && near(pixel.b, light.b) ? 1 : 0;
        }
        const auto all = static_cast<float>(frame.Pixels().size());
        return std::pair{static_cast<float>(white) / all, static_cast<float>(lit) / all};
    };
    // Every frame around the flash, which the template starts at the end of the leap, 4.2 s in; a tenth of a second
    // apart elsewhere.
    constexpr float frame = 1.0f / 60;
    float clock = 0;
    float litFrom = -1;
    float litTo = -1;
    while (clock < 12 && !finished) {
        const float step = clock > 4 && clock < 5 ? frame : 0.1f;
        RunFrames(1, step);
        clock += step;
        const auto [white, lit] = shares();
        EXPECT_LT(white, 0.3f) << "the window is mostly white at " << clock << " s";
        if (lit > 0.9f) {
            EXPECT_GT(flash->GetColor().a, 0.9f)
                << "the flash's light at " << clock << " s with the flash at " << flash->GetColor().a;
            litFrom = litFrom < 0 ? clock : litFrom;
            litTo = clock;
        }
    }
    EXPECT_TRUE(finished);
    // Fully in 0.25 s after it starts and going 0.45 s after it starts: a fifth of a second of its light, and a frame
    // or two of its fades.
    EXPECT_NEAR(litFrom, 4.4f, 0.06f);
    EXPECT_NEAR(litTo, 4.63f, 0.06f);
}

// As the flash goes, the sky shows through it brightened, as light that goes leaves it: the upper half of the window,
// all sky, stays bluer than red in every frame of the fade. A light that kept its colour as it faded would leave the
// sky a sunset haze for three or four frames.
TEST_F(HatcheryScreenTest, AsTheFlashGoesTheSkyShowsThroughBrightenedAndNotTintedWithItsLight) {
    const Ref<Image> flash = StartANewDragonsReveal({});

    // The mean colour of the upper half of the frame, where the sky lies under the flash.
    const auto upperHalf = [] {
        const Picture frame = Graphics::CaptureFrame();
        Color sum = Color::Clear;
        std::size_t counted = 0;
        for (int y = frame.Height() / 2; y < frame.Height(); ++y) {
            for (int x = 0; x < frame.Width(); ++x) {
                const Pixel pixel = frame.At(x, y);
                sum = sum + Color::FromBytes(pixel.r, pixel.g, pixel.b, 0);
                ++counted;
            }
        }
        return sum * (1.f / static_cast<float>(counted));
    };
    // The flash starts at the end of the leap, 4.2 s in.
    RunFrames(40, 0.1f);
    int fading = 0;
    bool wasFull = false;
    for (int frame = 0; frame < 60 && !(wasFull && flash->GetColor().a < 0.01f); ++frame) {
        RunFrames(1, 1.0f / 60);
        const float alpha = flash->Entity()->IsActiveInHierarchy() ? flash->GetColor().a : 0;
        wasFull = wasFull || alpha > 0.99f;
        if (!wasFull || alpha > 0.99f || alpha < 0.01f) {
            continue;
        }
        ++fading;
        const Color sky = upperHalf();
        EXPECT_GE(sky.b, sky.r) << "a haze at frame " << fading << " of the fade, the flash at " << alpha;
    }
    EXPECT_TRUE(wasFull);
    EXPECT_GE(fading, 5) << "0.15 s of fade at 60 frames a second";
}
