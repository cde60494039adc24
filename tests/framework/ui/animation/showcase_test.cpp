/*
 * Plays the animations and the timeline of one authored screen over simulated time and checks what
 * they leave on it. The fixture fills the installer's static localization and sound services,
 * writes the installer list, starts the container and then spawns the screen; this order matters,
 * because the services have to be in place before installers run. The tests find children by path,
 * run seconds of game time and read positions, colours, text and components back. ShowcaseScreen
 * is the component on that screen which receives a message by method name. The last test expects
 * nothing and only passes through moments worth a picture.
 */
#include "../timeline/timeline_services.h"
#include "engine/animation/animator.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "engine/core/time.h"
#include "engine/particles/particle_system.h"
#include "engine/render/screen.h"
#include "engine/timeline/playable_director.h"
#include "engine/ui/graphics/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/window/offscreen_context.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/animation/animation.h"
#include "framework/ui/animation/effects/blend/positional_effects.h"
#include "framework/ui/animation/utilities/gui_animation_utility.h"
#include "framework/ui/control/text/tq_text.h"
#include "framework/ui/control/views/ui_view_controller.h"
#include "support/engine_test.h"

#include <cstdlib>

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::GUIAnimation;

namespace {

/// The showcase's screen, which counts what its animations tell it.
class ShowcaseScreen final : public GUIControl::UIViewController {
public:
    static void Describe(TypeBuilder<ShowcaseScreen>& type) {
        // Nothing here calls the method directly; the animation's message finds it through this
        // registered name, so renaming it means changing the asset too.
        type.Method("OnCelebrated", &ShowcaseScreen::OnCelebrated);
    }

    void OnCelebrated(std::string who) { celebrated.push_back(std::move(who)); }

    // One entry per message, in order of arrival, so a message sent twice shows as a longer list.
    std::vector<std::string> celebrated;
};
VELDER_REGISTER(ShowcaseScreen);

class Showcase : public Testing::EngineTest {
protected:
    Showcase() {
        UseAssets("framework/ui/assets");
        UiTests::TimelineServicesInstaller::localization = Make<UiTests::TestLocalization>();
        UiTests::TimelineServicesInstaller::localization->Load(
            {{"SHOWCASE_WAITING", "Waiting for the star"}, {"SHOWCASE_LANDED", "The {0} has landed!"}});
        UiTests::TimelineServicesInstaller::sounds = Make<UiTests::RecordedSounds>();
        WriteAsset("resources/Installers/GlobalDependencyConfigurer.yaml", R"(
type: GlobalDependencyConfigurer
Installers:
  - Installers/BaseInstaller
  - { type: TimelineServicesInstaller, _isGlobal: true }
)");
        Dependency::Services::Instance();
        // The size is fixed before the spawn, so the screen is laid out for 1280 by 720 from its
        // first frame.
        Screen::SetResolution(1280, 720);
        screen = Spawn("base: Showcase/Animations");
        RunFrames(1);
    }

    // The resolution is global and two of the tests change it, so it goes back to the fixture's
    // own value.
    ~Showcase() override { Screen::SetResolution(1280, 720); }

    Ref<Transform> Find(const std::string& path) const { return screen->GetTransform()->Find(path); }
    // The result is in screen pixels, which is what lets a card be compared with the screen edge
    // at x = 0. The path must name a child with a RectTransform, as the result is dereferenced
    // directly.
    Rect OnScreen(const std::string& path) const {
        return RectTransformUtility::ScreenRect(*Find(path).As<RectTransform>());
    }

    /// With `ZARN_SHOTS` set, a picture of the screen goes there.
    void Shoot(const std::string& name) {
        // Without the variable nothing is drawn or written, so a plain run needs no graphics
        // context.
        if (const char* folder = std::getenv("ZARN_SHOTS")) {
            OffscreenContext::Ensure();
            SaveScreenshot(Format("{0}/{1}.png", folder, name));
        }
    }

    Ref<VelderEntity> screen;
};

TEST_F(Showcase, OneAnimationShowsABannerThrowsConfettiWakesTheDragonAndTellsTheScreenOnceEach) {
    const Ref<Animator> dragon = Find("Dragon")->GetComponent<Animator>();
    EXPECT_EQ(dragon->CurrentState(), "Idle");
    EXPECT_TRUE(GUIAnimationUtility::Play(screen, "Celebrate"));
    RunSeconds(2);

    EXPECT_TRUE(Find("Banner")->Entity()->IsActiveSelf());
    EXPECT_FLOAT_EQ(Find("Banner")->LocalScale().x, 1);
    // This one asserts, because the next line reads child 0.
    ASSERT_EQ(Find("Burst")->ChildCount(), 1);
    const Ref<ParticleSystem> confetti = Find("Burst")->Child(0)->GetComponent<ParticleSystem>();
    EXPECT_FALSE(confetti->Particles().empty());
    EXPECT_EQ(dragon->CurrentState(), "Main");
    // Comparing the whole list proves both the text and that the message came exactly once.
    EXPECT_EQ(screen->GetComponent<ShowcaseScreen>()->celebrated, std::vector<std::string>{"Dragon"});
}

TEST_F(Showcase, ThreeCardsComeInFromBeyondTheLeftEdgeOfAnyScreenAndFadeIn) {
    const Ref<Animation> arrive = GUIAnimationUtility::GetAnimation(screen, "Arrive");
    const std::vector<Ref<PositionEffect>> moves = arrive->FindEffectsByType<PositionEffect>();
    ASSERT_EQ(moves.size(), 3u);
    // Anchored anew, each start is pinned to the nearest side: the left one.
    for (const Ref<PositionEffect>& move : moves) {
        move->SetAnchors();
        EXPECT_EQ(move->StartAnchor().AnchorMin, Vector2(0, 0.5f));
    }
    for (const auto& [width, height] : {std::pair{1280, 720}, {2436, 1125}, {1024, 768}}) {
        Screen::SetResolution(width, height);
        // A frame at the new size lets the layout follow before the animation starts.
        RunFrames(1);
        arrive->Play();
        for (const char* card : {"Coin", "Egg", "Chest"}) {
            // The right edge lies left of zero, so the whole card is off the screen. No frame has
            // run since Play, so Play itself must put the cards at their start values.
            EXPECT_LT(OnScreen(card).Max().x, 0) << card << " at " << width;
            EXPECT_FLOAT_EQ(Find(card)->GetComponent<Graphic>()->Alpha(), 0);
        }
        RunSeconds(1.1f);
        for (const char* card : {"Coin", "Egg", "Chest"}) {
            EXPECT_GT(OnScreen(card).Min().x, 0) << card << " at " << width;
            EXPECT_FLOAT_EQ(Find(card)->GetComponent<Graphic>()->Alpha(), 1);
        }
    }
}

TEST_F(Showcase, ATimelineFliesTintsRetextsSoundsAndSparklesAndStoppingPutsAllBack) {
    const Ref<PlayableDirector> director = screen->GetComponent<PlayableDirector>();
    const Ref<GUIControl::TQText> caption = Find("Caption")->GetComponent<GUIControl::TQText>();
    // Position and colour are taken before Play, since the timeline overwrites both and Stop is
    // measured against them.
    const Vector3 start = Find("Star")->Position();
    const Color colour = Find("Star")->GetComponent<Graphic>()->GetColor();
    EXPECT_EQ(caption->Text(), "Waiting for the star");
    director->Play();
    RunFrames(1);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.75f);
    // The timeline has slowed time to 0.75, so 2.2 of its seconds take 2.2 / 0.75, about 2.93,
    // seconds here.
    RunSeconds(2.2f / 0.75f);

    EXPECT_EQ(Find("Star")->Position(), Find("StarEnd")->Position());
    EXPECT_NE(Find("Star")->GetComponent<Graphic>()->GetColor(), colour);
    EXPECT_EQ(caption->Text(), "The Star has landed!");
    // The recorder's text holds one name and its trailing space, so a second sound would make it
    // longer.
    EXPECT_EQ(UiTests::TimelineServicesInstaller::sounds->played, "star ");
    EXPECT_EQ(Find("Star")->ChildCount(), 1);

    director->Stop();
    EXPECT_EQ(Find("Star")->Position(), start);
    EXPECT_EQ(Find("Star")->GetComponent<Graphic>()->GetColor(), colour);
    EXPECT_EQ(caption->Text(), "Waiting for the star");
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
}

TEST_F(Showcase, PicturesOfEverythingOnTheWay) {
    GUIAnimationUtility::Play(screen, "Arrive");
    GUIAnimationUtility::Play(screen, "Celebrate");
    screen->GetComponent<PlayableDirector>()->Play();
    RunSeconds(0.5f);
    Shoot("showcase_moving");
    RunSeconds(2.5f);
    Shoot("showcase_done");
    Screen::SetResolution(2436, 1125);
    // Arrive is played again at the wide size, and the picture comes 0.2 seconds later, while the
    // cards are on their way.
    GUIAnimationUtility::Play(screen, "Arrive");
    RunSeconds(0.2f);
    Shoot("showcase_wide_arriving");
}

} // namespace
