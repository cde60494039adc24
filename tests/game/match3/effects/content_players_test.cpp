/*
 * Checks the small components that sit beside a board object and turn names, colours and settings
 * into clips, sounds, sprites, materials and sorting orders. Each test spawns an entity from a
 * short document, calls the component or lets frames run, and reads the result from the engine
 * component next to it. The animator and sound players map a logical name such as Landing to a
 * clip or sound of another name, so the tests keep the two kinds of name apart. Time scale,
 * session and sound buffer are static state, which the tests that use them set or reset
 * themselves.
 */
#include "../../shipped_game.h"

#include "engine/animation/animation_player.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/particles/particle_system.h"
#include "engine/render/material/material.h"
#include "engine/render/renderers/mesh_renderer.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/render/texture/sprite.h"
#include "engine/ui/graphics/image.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "game/match3/board/contents/capabilities.h"
#include "game/match3/effects/players/content_animator.h"
#include "game/match3/effects/players/content_sound.h"
#include "game/match3/effects/players/feedback.h"
#include "game/match3/effects/sprites/hsv_sprite.h"
#include "game/match3/effects/sprites/set_random_sprite.h"
#include "game/match3/effects/sprites/set_sorting_layer.h"
#include "game/match3/effects/sprites/set_sprite_color.h"
#include "game/match3/hud/audio_assistant.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/session/session_assistant.h"
#include "game/match3/session/session_info.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/model/player_model.h"
#include "support/engine_test.h"

using namespace Velder;

namespace {

/// A part of a board object that asks for clips and sounds by name.
class NamedPart final : public VelderBehaviour, public IAnimated, public ISounded {
public:
    // Nothing is described for documents, so the tests add this part in code and fill its lists
    // there.
    static void Describe(TypeBuilder<NamedPart>&) {}

    std::vector<std::string> GetAnimationNames() const override { return animations; }
    std::vector<std::string> GetSoundNames() const override { return sounds; }

    std::vector<std::string> animations;
    std::vector<std::string> sounds;
};
VELDER_REGISTER(NamedPart);

class ContentPlayersTest : public Testing::EngineTest {
protected:
    // Bounce ends by itself after 0.5 s, while Pulse loops with a cycle of 1 s. The waits of 0.6 s
    // in the tests are chosen to pass the end of the first, or the rest of a half-played cycle of
    // the second.
    ContentPlayersTest() {
        WriteAsset("resources/Clips/Bounce.yaml", "type: AnimationClip\nlength: 0.5\nkeys: { scale: [1, 1.2, 1] }\n");
        WriteAsset("resources/Clips/Pulse.yaml",
                   "type: AnimationClip\nwrap: Loop\nlength: 1\nkeys: { scale: [1, 1.1, 1] }\n");
    }

    // The extra text lands inside the ContentAnimator's braces, right after its clips, so it has
    // to begin with a comma, as in ", ignoreTimeScale: true".
    Ref<ContentAnimator> SpawnAnimator(const std::string& extra = {}) {
        return Spawn("AnimationPlayer: {}\nContentAnimator: { clips: { Landing: Clips/Bounce, Idle: Clips/Pulse }" +
                     extra + " }")
            ->GetComponent<ContentAnimator>();
    }
};

TEST_F(ContentPlayersTest, ALogicalNamePlaysItsOwnClipUntilTheClipEnds) {
    const Ref<ContentAnimator> animator = SpawnAnimator();
    animator->Play("Landing");
    EXPECT_TRUE(animator->IsPlaying("Landing"));
    // The animator answers to the logical name and the player below it to the clip's name: Landing
    // here is Bounce there. current_clip keeps the logical one.
    EXPECT_TRUE(animator->GetComponent<AnimationPlayer>()->IsPlaying("Bounce"));
    EXPECT_EQ(animator->current_clip, "Landing");
    RunSeconds(0.6f);
    EXPECT_FALSE(animator->IsPlaying("Landing"));
    EXPECT_FALSE(animator->IsPlaying());
}

TEST_F(ContentPlayersTest, UnmappedNamesDoNothingAndTheirWaitEndsAtOnce) {
    const Ref<ContentAnimator> animator = SpawnAnimator();
    animator->Play("Destroying");
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_TRUE(animator->current_clip.empty());
    // A caller that waits for a name without a clip must not hang, so this wait is over before a
    // frame has run.
    EXPECT_TRUE(animator->PlayAndWait("Destroying").isOver());
    // The wait is kept and asked twice: it looks at the clip anew at each call and turns over once
    // the 0.5 s have passed.
    const WaitUntil landing = animator->PlayAndWait("Landing");
    EXPECT_FALSE(landing.isOver());
    RunSeconds(0.6f);
    EXPECT_TRUE(landing.isOver());
}

TEST_F(ContentPlayersTest, AFrozenGameAdvancesOnlyTheClipsThatIgnoreTheTimeScale) {
    for (const bool ignoring : {true, false}) {
        const Ref<ContentAnimator> animator =
            SpawnAnimator(std::string(", ignoreTimeScale: ") + (ignoring ? "true" : "false"));
        animator->Play("Landing");
        Time::SetTimeScale(0);
        // At 60 frames a second, 15 frames make 0.25 s, half of Bounce, so the clip cannot have
        // ended before its time is read. The tolerance of 0.02 is a little more than one frame.
        RunFrames(15);
        const float played = animator->GetComponent<AnimationPlayer>()->State("Bounce")->time;
        // The scale is static, so it is put back before the checks and before the next round
        // spawns its animator.
        Time::SetTimeScale(1);
        if (ignoring) {
            EXPECT_NEAR(played, 0.25f, 0.02f);
        } else {
            EXPECT_EQ(played, 0);
        }
    }
}

TEST_F(ContentPlayersTest, CompletingALoopWaitsForTheEndOfItsCycle) {
    const Ref<ContentAnimator> animator = SpawnAnimator();
    const Ref<AnimationState> state = animator->GetComponent<AnimationPlayer>()->State("Pulse");

    animator->Play("Idle");
    // Just past the start of a cycle, the loop counts as having reached its end, so Complete stops
    // it within a frame instead of playing almost a full second more.
    state->time = 0.05f;
    animator->Complete("Idle");
    RunFrames(1);
    EXPECT_FALSE(animator->IsPlaying("Idle"));
    EXPECT_TRUE(animator->current_clip.empty());

    animator->Play("Idle");
    // Set after Play, so that the loop stands in mid-cycle when it is asked to complete. It is
    // still playing three frames later at about 0.55 s, and the next 0.6 s carry it past the end
    // at 1 s.
    state->time = 0.5f;
    animator->Complete("Idle");
    RunFrames(3);
    EXPECT_TRUE(animator->IsPlaying("Idle"));
    RunSeconds(0.6f);
    EXPECT_FALSE(animator->IsPlaying("Idle"));
}

TEST_F(ContentPlayersTest, ASoundMeantForALevelPlaysOnlyWhileOneIsPlaying) {
    Testing::ParseShippedGame(R"({"level": 6})");
    // The assistant sits on an inactive entity; the test needs it to hold the player manager, not
    // to run a session.
    Spawn("{ active: false, SessionAssistant: {} }")->GetComponent<SessionAssistant>()->PlayerManager =
        Tessaro::Dependency::Services::Resolve<PlayerManager>();
    // Switched on so that a silent result below comes from the session or the name, not from the
    // player's setting.
    SessionAssistant::main->PlayerManager->PlayerModel->IsSoundEffectsActive = true;
    const Ref<VelderEntity> speakers = VelderEntity::Create("Audio");
    speakers->AddComponent<AudioSource>();
    speakers->AddComponent<AudioSource>();
    speakers->AddComponent<AudioAssistant>()->sounds = {
        {"ChipLand", "", "ChipLand", {Resources::Load<AudioClip>("Sounds/bomb")}, 0}};
    RunFrames(1);
    const Ref<ContentSound> sound =
        Spawn("ContentSound: { clips: { Landing: ChipLand } }\nContentVibration: { clips: { Landing: 40 } }")
            ->GetComponent<ContentSound>();
    const auto played = [&](bool onlyDuringSession, const std::string& name) {
        // The buffer is static and gathers the sounds asked for. Emptying it before Play makes its
        // content the outcome of this one call, read at once with no frame in between.
        AudioAssistant::mixBuffer.clear();
        sound->onlyDuringSession = onlyDuringSession;
        sound->Play(name);
        return !AudioAssistant::mixBuffer.empty();
    };

    EXPECT_FALSE(played(true, "Landing")) << "no session";
    EXPECT_TRUE(played(false, "Landing"));
    EXPECT_FALSE(played(false, "Unmapped"));

    // Having a session is not enough: the sound stays silent until isPlaying is set as well.
    SessionInfo::current = Make<SessionInfo>(Make<LevelDesign>());
    EXPECT_FALSE(played(true, "Landing")) << "a session that is not playing";
    SessionInfo::current->isPlaying = true;
    EXPECT_TRUE(played(true, "Landing"));
    // The buffer holds the name from the sound table, ChipLand, not the logical name Landing that
    // was played.
    EXPECT_EQ(AudioAssistant::mixBuffer, std::vector<std::string>{"ChipLand"});
    // The current session is static and would be seen by later tests. The checks above are of the
    // kind that lets a failing test go on, so this line is reached even then.
    SessionInfo::current = nullptr;
}

TEST_F(ContentPlayersTest, TheEditorListsEveryNameThatThePartsBesideThePlayersAskFor) {
    const Ref<VelderEntity> chip =
        Spawn("AnimationPlayer: {}\nContentAnimator: {}\nContentSound: {}\nContentVibration: {}");
    // The two parts overlap on purpose. Awake is an animation of both and Landing a sound of both,
    // yet each may be listed once, and the lists come back sorted whatever the order of the parts.
    const Ref<NamedPart> first = chip->AddComponent<NamedPart>();
    first->animations = {"OnDeath", "Awake"};
    first->sounds = {"Landing", "Awake"};
    const Ref<NamedPart> second = chip->AddComponent<NamedPart>();
    second->animations = {"Awake", "Destroying"};
    second->sounds = {"Destroying", "Landing"};

    using Names = std::vector<std::string>;
    EXPECT_EQ(chip->GetComponent<ContentAnimator>()->GetClipNames(), (Names{"Awake", "Destroying", "OnDeath"}));
    EXPECT_EQ(chip->GetComponent<ContentSound>()->GetClipNames(), (Names{"Awake", "Destroying", "Landing"}));
    // Vibrations follow the sound names: the list has Landing, which no part asks for as an
    // animation, and lacks OnDeath, which is no sound.
    EXPECT_EQ(chip->GetComponent<ContentVibration>()->GetClipNames(), (Names{"Awake", "Destroying", "Landing"}));
}

TEST_F(ContentPlayersTest, AnHsvShiftGoesToTheSpritesOwnMaterialAndThenLeaves) {
    const Ref<VelderEntity> stone = Spawn(R"(
SpriteRenderer: { sprite: Pieces/stone }
HSVSprite: { hue: 0.25, saturation: 0.5, value: 0.75 })");
    const Ref<SpriteRenderer> renderer = stone->GetComponent<SpriteRenderer>();
    // Read before a frame has run, as the HSVSprite is removed after handing its values over. The
    // material keeps them.
    const Ref<Material>& own = renderer->OwnMaterial();
    EXPECT_EQ(own->GetFloat("_Hue"), 0.25f);
    EXPECT_EQ(own->GetFloat("_Saturation"), 0.5f);
    EXPECT_EQ(own->GetFloat("_Value"), 0.75f);
    // A second renderer with the same sprite shows that the shift went into the stone's own
    // material and not into the shared one.
    const Ref<VelderEntity> plain = Spawn("SpriteRenderer: { sprite: Pieces/stone }");
    EXPECT_EQ(plain->GetComponent<SpriteRenderer>()->SharedMaterial()->GetFloat("_Hue"), 0) << "others keep theirs";
    RunFrames(1);
    EXPECT_FALSE(stone->GetComponent<HSVSprite>());
}

TEST_F(ContentPlayersTest, ASpriteChangerWithoutTheColourKeepsItsSprite) {
    const Ref<VelderEntity> chip = Spawn(R"(
SpriteRenderer: { sprite: Pieces/chip_red }
SetSpriteColor: { action: ChangeSprite, sprites: { Blue: Pieces/chip_blue } })");
    const Ref<SetSpriteColor> painter = chip->GetComponent<SetSpriteColor>();
    const Ref<SpriteRenderer> renderer = chip->GetComponent<SpriteRenderer>();
    const Ref<Sprite> red = renderer->GetSprite();

    // Green is not in the map, so the renderer keeps its sprite and the lookup gives null; a
    // missing colour must not blank the chip.
    painter->SetColor(ItemColor::Green);
    EXPECT_EQ(renderer->GetSprite(), red);
    EXPECT_FALSE(painter->GetSprite(ItemColor::Green));

    // PaintAll starts from the entity and finds the painter itself, so a caller need not know
    // which component does the colouring.
    SetSpriteColor::PaintAll(*chip, ItemColor::Blue);
    EXPECT_NE(renderer->GetSprite(), red);
    EXPECT_EQ(renderer->GetSprite(), painter->GetSprite(ItemColor::Blue));
}

TEST_F(ContentPlayersTest, ARandomSpriteComesFromTheListAndAnEmptyListKeepsTheOwn) {
    // With one sprite in the list the random choice has a single outcome, which makes it possible
    // to check it by name.
    const Ref<VelderEntity> one = Spawn(R"(
SpriteRenderer: { sprite: Pieces/chip_red }
SetRandomSprite: { sprites: [Pieces/stone] })");
    RunFrames(1);
    EXPECT_EQ(one->GetComponent<SpriteRenderer>()->GetSprite()->Name(), "stone");

    const Ref<VelderEntity> none = Spawn(R"(
SpriteRenderer: { sprite: Pieces/chip_red }
SetRandomSprite: {})");
    RunFrames(1);
    EXPECT_EQ(none->GetComponent<SpriteRenderer>()->GetSprite()->Name(), "chip_red");
    // With nothing to choose from, Sprite gives the one that the renderer already shows instead of
    // null.
    EXPECT_EQ(none->GetComponent<SetRandomSprite>()->Sprite()->Name(), "chip_red");

    // With the target Image, the sprite goes to the interface component, and Sprite reads it back
    // from there.
    const Ref<VelderEntity> image = Spawn(R"(
RectTransform: {}
Image: {}
SetRandomSprite: { target: Image, sprites: [Pieces/stone] })");
    RunFrames(1);
    EXPECT_EQ(image->GetComponent<Image>()->GetSprite()->Name(), "stone");
    EXPECT_EQ(image->GetComponent<SetRandomSprite>()->Sprite()->Name(), "stone");
}

TEST_F(ContentPlayersTest, AFeedbackMessageThatComesWhileAnotherShowsIsLost) {
    const Ref<VelderEntity> panel = Spawn(R"(
WorldLabel: {}
ZarnTextPro: {}
AnimationPlayer: { clip: Clips/Bounce }
Feedback: { text: . })");
    const Ref<Tessaro::GUIControl::ZarnTextPro> text = panel->GetComponent<Tessaro::GUIControl::ZarnTextPro>();
    // The text is set within the call, before a frame runs. The handle is kept to tell when the
    // message is over, which the panel's 0.5 s clip allows after the 0.6 s below.
    const RoutineHandle first = Feedback::Play("No moves left");
    EXPECT_EQ(text->Text(), "No moves left");
    EXPECT_TRUE(first.IsRunning());
    // This message is dropped, not queued, so a caller that needs it shown has to ask again once
    // the first has ended, as the last call does.
    Feedback::Play("Shuffling");
    EXPECT_EQ(text->Text(), "No moves left");
    RunSeconds(0.6f);
    EXPECT_FALSE(first.IsRunning());
    Feedback::Play("Shuffling");
    EXPECT_EQ(text->Text(), "Shuffling");
}

TEST_F(ContentPlayersTest, ATintTakesTheDisplayColourAndKeepsTheAlpha) {
    const Ref<VelderEntity> chip = Spawn(R"(
SpriteRenderer: { color: "#ffffff80" }
SetSpriteColor: {})");
    chip->GetComponent<SetSpriteColor>()->SetColor(ItemColor::Red);
    const Color color = chip->GetComponent<SpriteRenderer>()->color;
    EXPECT_NEAR(color.r, 0.85f, 1e-3f);
    EXPECT_NEAR(color.g, 0.11f, 1e-3f);
    // The alpha 80 in the document is hexadecimal, 128 of 255 or about 0.502. The tint replaces
    // red, green and blue and leaves this value alone.
    EXPECT_NEAR(color.a, 128 / 255.f, 1e-3f);
    // Unknown with the second argument true resets the colour completely, alpha included, so the
    // half-transparent value is not kept here.
    chip->GetComponent<SetSpriteColor>()->SetColor(ItemColor::Unknown, true);
    EXPECT_EQ(chip->GetComponent<SpriteRenderer>()->color, Color::White);
}

TEST_F(ContentPlayersTest, TheSortingLayerGoesToTheRendererThatItsTypeNames) {
    const Ref<VelderEntity> burst = Spawn(R"(
SpriteRenderer: {}
ParticleSystem: { autoPlay: false }
SetSortingLayer: { type: Particle })");
    const Ref<SetSortingLayer> setter = burst->GetComponent<SetSortingLayer>();
    // The order is changed in code after the spawn, and Refresh hands it to the renderer. The
    // sprite on the same entity must stay at 0, as the type names the particles.
    setter->sorting.order = 7;
    setter->Refresh();
    EXPECT_EQ(burst->GetComponent<ParticleSystem>()->sortingOrder, 7);
    EXPECT_EQ(burst->GetComponent<SpriteRenderer>()->sortingOrder, 0);

    // A sprite beside the mesh is not the mesh's renderer.
    const Ref<VelderEntity> board = Spawn(R"(
SpriteRenderer: {}
MeshFilter: {}
MeshRenderer: {}
SetSortingLayer: { type: Mesh })");
    const Ref<SetSortingLayer> meshSetter = board->GetComponent<SetSortingLayer>();
    meshSetter->sorting.order = 3;
    meshSetter->Refresh();
    EXPECT_EQ(board->GetComponent<MeshRenderer>()->sortingOrder, 3);
    EXPECT_EQ(board->GetComponent<SpriteRenderer>()->sortingOrder, 0);
}

} // namespace
