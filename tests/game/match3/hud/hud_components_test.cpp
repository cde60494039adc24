/*
 * Checks the small components around a level: screen and blink effects, text templates, sound and
 * music, languages, analytics, decorations and input helpers. Several of them reach their data
 * through statics, preferences or services, so a test fills those in first, and a component that
 * reads its fields as it wakes is spawned from data or added to an inactive entity. Time moves
 * only through RunFrames and RunSeconds, so their step sizes are part of what is checked. Two
 * helper types, a graphic that counts its builds and an integration that records its events, are
 * registered so that the engine can make them.
 */
#include "../../shipped_game.h"

#include "engine/animation/animation_player.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/preferences.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_queue.h"
#include "engine/render/camera.h"
#include "engine/render/material/material.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/render/screen.h"
#include "engine/render/texture/sprite.h"
#include "engine/render/texture/texture.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/graphics/graphic.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/slider.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/text/tq_text.h"
#include "game/match3/goals/panel/c_panel.h"
#include "game/match3/hud/analytics/mirelle_analytics.h"
#include "game/match3/hud/audio_assistant.h"
#include "game/match3/hud/components/scene_components.h"
#include "game/match3/hud/item_counter.h"
#include "game/match3/hud/localization_assistant.h"
#include "game/match3/hud/ui_assistant.h"
#include "game/match3/levels/level_assistant.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_assistant.h"
#include "game/match3/view/animation_loop_update.h"
#include "game/match3/view/decor/heart.h"
#include "game/match3/view/decor/parallax_animator.h"
#include "game/match3/view/decor/random_transform.h"
#include "game/match3/view/decor/sprite_sheet_animation.h"
#include "game/match3/view/dina_label.h"
#include "game/match3/view/real_colors.h"
#include "game/meta/economy/boosters/boosters_manager.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/lives/lives_manager.h"
#include "game/meta/model/player_model.h"
#include "support/engine_test.h"

using namespace Velder;

namespace {

class HudComponentsTest : public Testing::EngineTest {
protected:
    /// A level's session over the shipped game, with the player's switches that its sounds and music follow.
    void StartSession() {
        // Parsed first, so that the player manager resolved below works on the shipped game's
        // data, with the player at level 6.
        Testing::ParseShippedGame(R"({"level": 6})");
        // The session stays inactive and plays no level. Its PlayerManager is filled in by hand,
        // and the tests reach it through SessionAssistant::main.
        Spawn("{ active: false, SessionAssistant: {} }")->GetComponent<SessionAssistant>()->PlayerManager =
            Tessaro::Dependency::Services::Resolve<PlayerManager>();
    }
};

/// A graphic that counts how often its mesh is built.
class CountingGraphic final : public Graphic {
public:
    static void Describe(TypeBuilder<CountingGraphic>&) {}

    int built = 0;

protected:
    // Gives back no surfaces, so nothing is drawn and the count is the whole result. Surfaces()
    // leads here only when the mesh is out of date, so asking twice without a change counts once.
    std::vector<Surface> BuildSurfaces() override {
        ++built;
        return {};
    }
};
// Registration lets scene data name the type, as the panel test does in its Spawn text. Describe
// lists no fields, so data can add the component but set nothing on it.
VELDER_REGISTER(CountingGraphic);

TEST_F(HudComponentsTest, TheScreenSizeEventFiresOnceForEachNewSize) {
    const Ref<UIAssistant> hud = VelderEntity::Create("HUD")->AddComponent<UIAssistant>();
    int raised = 0;
    Object listener;
    // The event is static, and the handler is added before the first frame, so a raise for the
    // starting size would be counted and fail the first check.
    UIAssistant::onScreenResize.Add(&listener, [&] { ++raised; });
    RunFrames(3);
    EXPECT_EQ(raised, 0);
    Screen::SetResolution(1024, 768);
    RunFrames(3);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(hud->screenSize, Vector2(1024, 768));
}

TEST_F(HudComponentsTest, TheLowMovesBlinkStopsAtItsRestingScaleAndTheGoldPunchWaitsToBeRearmed) {
    const Ref<UIAssistant> hud = VelderEntity::Create("HUD")->AddComponent<UIAssistant>();
    hud->moves = VelderEntity::Create("Moves");
    const Ref<TweenAnimation> blink = hud->moves->AddComponent<TweenAnimation>();
    blink->kind = TweenAnimation::Kind::Scale;
    // An endless yoyo between the resting scale and 1.3 does not come to rest by itself, so
    // stopping it has to put the scale back to 1 as well.
    blink->endValue = {1.3f, 1.3f, 1.3f};
    blink->loops = -1;
    blink->loopType = LoopType::Yoyo;
    hud->ActiveBlinkEffect();
    // A second request while the blink runs must change nothing: one DisableBlinkEffect still ends
    // it at the resting scale.
    hud->ActiveBlinkEffect();
    RunSeconds(0.4f);
    EXPECT_NE(hud->moves->GetTransform()->LocalScale(), Vector3::One);
    hud->DisableBlinkEffect();
    EXPECT_EQ(hud->moves->GetTransform()->LocalScale(), Vector3::One);
    EXPECT_FALSE(blink->IsPlaying());
    // With no blink running, DisableBlinkEffect must leave the scale alone. Were it to reset the
    // scale each time, this 2 would turn into 1.
    hud->moves->GetTransform()->SetLocalScale({2, 2, 2});
    hud->DisableBlinkEffect();
    EXPECT_EQ(hud->moves->GetTransform()->LocalScale(), Vector3(2, 2, 2));

    const Ref<VelderEntity> gold = VelderEntity::Create("Gold");
    hud->punchGoldScale = gold->AddComponent<TweenAnimation>();
    hud->punchGoldScale->kind = TweenAnimation::Kind::PunchScale;
    hud->punchGoldScale->endValue = {0.5f, 0.5f, 0.5f};
    hud->punchGoldScale->duration = 0.3f;
    hud->DoPunch();
    EXPECT_TRUE(hud->punchGoldScale->IsPlaying());
    RunSeconds(0.5f);
    // The 0.3 s punch is over after 0.5 s, but DoPunch works once and then does nothing until
    // DisablePunch arms it again.
    hud->DoPunch();
    EXPECT_FALSE(hud->punchGoldScale->IsPlaying());
    hud->DisablePunch();
    hud->DoPunch();
    EXPECT_TRUE(hud->punchGoldScale->IsPlaying());
}

TEST_F(HudComponentsTest, PagesKeepTheirTagsInCapitals) {
    UIAssistant::Page page;
    // Initialize trims the tags and turns them into capitals, so " map " is kept as "MAP". HasTag
    // capitalises what it is asked but does not trim it, so " map" with its space finds nothing.
    page.tags = {" map ", "Shop"};
    page.Initialize();
    EXPECT_TRUE(page.HasTag("map"));
    EXPECT_TRUE(page.HasTag("SHOP"));
    EXPECT_FALSE(page.HasTag(" map"));
}

TEST_F(HudComponentsTest, ATextTemplateFillsItsPlaceholders) {
    const Ref<VelderEntity> entity = VelderEntity::Create("Title");
    const Ref<Label> label = entity->AddComponent<Label>();
    const Ref<DinaLabel> template_ = entity->AddComponent<DinaLabel>();
    // The last value of a mask chooses how its key is filled: false looks up the word named in the
    // middle, true reads the key itself as an item.
    template_->masks = {{"name", "ProductName", false},
                        {"version", "ProductVersion", false},
                        {"item:Hammer", "", true},
                        {"other", "", true}};
    template_->text = "{name} {version} {item:Hammer} {other} {name}";
    template_->UpdateLabel();
    // Item Hammer gives an empty text, which leaves two spaces in a row; the key "other" is no
    // item and gives {N/A}; and {name} is filled both times it occurs.
    EXPECT_EQ(label->Text(), "Zarn 1.0.0  {N/A} Zarn");

    // Only a key whose part before the colon is exactly "item" counts as an item. No colon,
    // another word, or "item2" gives {N/A}.
    for (const auto& [key, shown] : {std::pair{"item:Hammer", ""}, std::pair{"item", "{N/A}"},
                                     std::pair{"box:Hammer", "{N/A}"}, std::pair{"item2:x", "{N/A}"}}) {
        EXPECT_EQ(DinaLabel::GetItemWord(key), shown) << key;
    }

    // A word that the label does not know is an error, not an {N/A}, so a mistyped mask shows up
    // as an exception.
    template_->masks = {{"name", "NoSuchWord", false}};
    EXPECT_THROW(template_->UpdateLabel(), KeyNotFoundException);
}

TEST_F(HudComponentsTest, ATextTemplateShowsThePlayersWordsAndChangesWithoutItsFlagOnlyWhenTheCountersRefresh) {
    const Ref<PlayerManager> hub = Tessaro::Dependency::Services::Resolve<PlayerManager>();
    hub->PlayerModel->Level = 6;
    const Ref<VelderEntity> entity = VelderEntity::Create("Lives");
    const Ref<Label> label = entity->AddComponent<Label>();
    const Ref<DinaLabel> template_ = entity->AddComponent<DinaLabel>();
    // These words are lookup keys and have to match the label's own spelling letter for letter; an
    // unknown one makes UpdateLabel throw.
    template_->masks = {{"level", "Curent User Level", false}, {"lives", "LifesCount", false}};
    template_->text = "{level}/{lives}";
    // The lives are read at the moment of the check, so a life refilled during the test does not
    // upset the expected text.
    const auto shown = [&hub](int level) {
        return std::to_string(level) + "/" + std::to_string(hub->LivesManager->LivesAmount());
    };
    template_->UpdateLabel();
    EXPECT_EQ(label->Text(), shown(7)) << "the stored level counts from 0";

    // Without its flag the label does not follow the model: after 30 frames it still shows 7, and
    // only the raised refresh brings it to 9.
    hub->PlayerModel->Level = 8;
    RunFrames(30);
    EXPECT_EQ(label->Text(), shown(7));
    ItemCounter::refresh.Raise();
    EXPECT_EQ(label->Text(), shown(9));

    // With the flag set the label updates by itself. The 30 frames leave room for it not to do so
    // on every frame.
    template_->update = true;
    hub->PlayerModel->Level = 9;
    RunFrames(30);
    EXPECT_EQ(label->Text(), shown(10));
}

TEST_F(HudComponentsTest, ASoundPlaysOnceInAMixingWindowAndOnlyByItsFullName) {
    const Ref<VelderEntity> entity = VelderEntity::Create("Audio");
    // The assistant works with two sources on its own entity, one for music and one for effects,
    // so both are there before it is added.
    entity->AddComponent<AudioSource>();
    entity->AddComponent<AudioSource>();
    const Ref<AudioAssistant> audio = entity->AddComponent<AudioAssistant>();
    // The fallback of -1 tells a stored volume from an absent one: the assistant writes its
    // starting volumes to the preferences when it is added.
    EXPECT_EQ(Preferences::GetFloat("Music Volume", -1), 0.5f);
    EXPECT_EQ(Preferences::GetFloat("SFX Volume", -1), 1.0f);
    // The third text is the full name by which a sound is found; "Win" alone, the first text,
    // finds nothing.
    audio->sounds.push_back({"Win", "Ui", "Ui/Win", {}, 0});
    EXPECT_NE(audio->GetSoundByName("Ui/Win"), nullptr);
    EXPECT_EQ(audio->GetSoundByName("Win"), nullptr);

    audio->ChangeMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(audio->Music()->Volume(), 0.5f);
    audio->ChangeSFXVolume(0.25f);
    EXPECT_FLOAT_EQ(audio->Sfx()->Volume(), 0.25f);

    // The same track twice changes nothing; an empty name is not kept.
    audio->PlayMusic("Level");
    EXPECT_EQ(audio->CurrentTrack(), "Level");
    audio->PlayMusic("");
    EXPECT_EQ(audio->CurrentTrack(), "Level");
}

TEST_F(HudComponentsTest, TheMixingWindowEmptiesItselfAfterItsDelay) {
    const Ref<VelderEntity> entity = VelderEntity::Create("Audio");
    entity->AddComponent<AudioSource>();
    entity->AddComponent<AudioSource>();
    entity->AddComponent<AudioAssistant>();
    // Filled directly instead of through Shot, to watch only the emptying. A name that stayed in
    // the buffer would keep its sound from being played again.
    AudioAssistant::mixBuffer = {"YouWin"};
    RunFrames(3);
    EXPECT_TRUE(AudioAssistant::mixBuffer.empty());
}

TEST_F(HudComponentsTest, TheMusicFadesOutFromATenthAndInToThreeTenthsBeforeItsFullVolume) {
    StartSession();
    const Ref<PlayerModel> player = SessionAssistant::main->PlayerManager->PlayerModel;
    // Switched on before the assistant is made, because the music takes its first volume from this
    // switch.
    player->IsMusicActive = true;
    const float most = Spawn("{ Project: {} }")->GetComponent<Project>()->music_volume_max;
    const Ref<VelderEntity> entity = VelderEntity::Create("Audio");
    entity->AddComponent<AudioSource>();
    entity->AddComponent<AudioSource>();
    const Ref<AudioAssistant> audio = entity->AddComponent<AudioAssistant>();
    const Ref<AudioClip> level = Resources::Load<AudioClip>("Sounds/music_level");
    const Ref<AudioClip> map = Resources::Load<AudioClip>("Sounds/music_map");
    audio->tracks = {{"Level", "", "Level", level, 0}, {"Map", "", "Map", map, 1}};
    RunFrames(1);
    const Ref<AudioSource> music = audio->Music();
    const float full = AudioAssistant::musicVolume() * most;
    EXPECT_FLOAT_EQ(music->Volume(), full) << "set from the player's switch before the first frame";

    // Into silence there is nothing to fade out: the track comes in at once and rises.
    audio->PlayMusic("Level");
    RunFrames(1, 0.05f);
    EXPECT_EQ(music->Clip(), level);
    EXPECT_TRUE(music->IsPlaying());
    // The rise covers only the range from 0 to three tenths of the full volume, and the rest comes
    // in one jump at its end. After 0.25 s the volume is still under 0.3 of full; after 0.45 s it
    // is full.
    RunFrames(4, 0.05f);
    EXPECT_GT(music->Volume(), 0);
    EXPECT_LT(music->Volume(), 0.3f * full);
    RunFrames(4, 0.05f);
    EXPECT_FLOAT_EQ(music->Volume(), full);

    // An empty name fades the music out from a tenth of its volume and stops it, but the former name stays current.
    audio->PlayMusic("");
    // One short step catches the fade in progress. It starts at a tenth of the full volume, not at
    // the full volume; the 1e-6 allows for rounding.
    RunFrames(1, 0.02f);
    EXPECT_GT(music->Volume(), 0);
    EXPECT_LE(music->Volume(), 0.1f * full + 1e-6f);
    RunFrames(10, 0.02f);
    EXPECT_FALSE(music->Clip());
    EXPECT_FALSE(music->IsPlaying());
    audio->PlayMusic("Level");
    RunFrames(10, 0.05f);
    EXPECT_FALSE(music->IsPlaying()) << "the track asked for last is still current";

    // Switched off, the music is silenced, and a new track plays at no volume.
    player->IsMusicActive = false;
    // Applies the player's switch as it stands and does not flip it, so the switch is changed
    // first. The same call silences the music here and restores it further down.
    audio->MuteMusicButton();
    EXPECT_EQ(music->Volume(), 0);
    audio->PlayMusic("Map");
    RunFrames(10, 0.05f);
    // The track changes even while it cannot be heard, so switching the music on again brings in
    // the right one.
    EXPECT_EQ(music->Clip(), map);
    EXPECT_EQ(music->Volume(), 0);
    player->IsMusicActive = true;
    audio->MuteMusicButton();
    EXPECT_FLOAT_EQ(music->Volume(), full);
}

TEST_F(HudComponentsTest, TheSameSoundAskedForTwiceInAFrameIsAddedToTheWindowOnce) {
    StartSession();
    SessionAssistant::main->PlayerManager->PlayerModel->IsSoundEffectsActive = true;
    const Ref<VelderEntity> entity = VelderEntity::Create("Audio");
    entity->AddComponent<AudioSource>();
    entity->AddComponent<AudioSource>();
    const Ref<AudioAssistant> audio = entity->AddComponent<AudioAssistant>();
    // "Silent" is listed but has no clip, and "Nothing", asked for below, is not listed. Neither
    // may enter the window, which holds only sounds that are really played.
    audio->sounds = {{"YouWin", "", "YouWin", {Resources::Load<AudioClip>("Sounds/bomb")}, 0},
                     {"Silent", "", "Silent", {}, 1}};
    RunFrames(1);
    // The buffer is static, so it is cleared of whatever was asked for before this point.
    AudioAssistant::mixBuffer.clear();
    AudioAssistant::Shot("YouWin");
    AudioAssistant::Shot("YouWin");
    AudioAssistant::Shot("Silent");
    AudioAssistant::Shot("Nothing");
    EXPECT_EQ(AudioAssistant::mixBuffer, std::vector<std::string>{"YouWin"});
    // Two frames let the window run out and empty itself.
    RunFrames(2);
    AudioAssistant::Shot("YouWin");
    EXPECT_EQ(AudioAssistant::mixBuffer, std::vector<std::string>{"YouWin"}) << "a new window lets it play again";
}

TEST_F(HudComponentsTest, PhrasesGoByPositionAndAnUnknownKeyShowsItself) {
    // The loader takes the first attribute as the key and the second as the text, whatever they
    // are called, so the second phrase is kept as "swapped" with the text "ignored". Elements
    // other than phrase are skipped, and a later HELLO replaces the earlier one, which leaves two
    // entries.
    WriteAsset("resources/Languages/English.xml",
               R"(<phrases><phrase key="HELLO" text="Hello"/><phrase text="swapped" key="ignored"/>)"
               R"(<other key="X" text="no"/><phrase key="HELLO" text="Hi"/></phrases>)");
    const auto phrases = LocalizationAssistant::Load(SystemLanguage::English);
    ASSERT_EQ(phrases.size(), 2u);
    EXPECT_EQ(*phrases.Find("HELLO"), "Hi");
    EXPECT_EQ(*phrases.Find("swapped"), "ignored");
    // A language with nothing to load gives an empty table, not an error.
    EXPECT_TRUE(LocalizationAssistant::Load(SystemLanguage::Russian).size() == 0);
}

TEST_F(HudComponentsTest, TheLanguageFallsBackToEnglishAndTheSelectorGoesRound) {
    // A stored name that is no known language must not stop the component from starting.
    Preferences::SetString("Language", "Klingon");
    const Ref<VelderEntity> entity = VelderEntity::Create("Languages");
    const Ref<LocalizationAssistant> assistant = entity->AddComponent<LocalizationAssistant>();
    assistant->languages = {SystemLanguage::French, SystemLanguage::English, SystemLanguage::German};
    assistant->use_system_language_by_default = false;
    assistant->default_language = SystemLanguage::Japanese;
    // Fields come from data before it wakes; here it learns again as it would at its start.
    assistant->LearnLanguage(SystemLanguage::Japanese);
    EXPECT_EQ(Preferences::GetString("Language"), "Japanese");
    EXPECT_EQ((*assistant)["UNKNOWN"], "UNKNOWN");
    // The lookup above has added the unknown key to the table with itself as its text, which makes
    // this one phrase.
    EXPECT_EQ(assistant->phrases.size(), 1u);

    const Ref<LanguageSelector> selector = entity->AddComponent<LanguageSelector>();
    // Japanese is not among the three languages offered, so the first step forward lands on the
    // first of them.
    selector->Select(1);
    EXPECT_EQ(assistant->current_language, SystemLanguage::French);
    // From French at 0, one step back goes round to German at 2.
    selector->Select(-1);
    EXPECT_EQ(assistant->current_language, SystemLanguage::German);
    // A step beyond the end goes to the first language, however far it reaches: from German at 2,
    // 2 + 5 = 7 gives French at 0, not 7 mod 3 = 1, which would be English.
    selector->Select(5);
    EXPECT_EQ(assistant->current_language, SystemLanguage::French);
}

// At its start the table takes the stored language, else the one it is set to begin with, and one that it does not
// offer gives way to English, or to its first language without English; the language taken is stored.
TEST_F(HudComponentsTest, TheTableStartsInTheStoredLanguageOrFallsBackToEnglishOrItsFirst) {
    struct Case {
        const char* stored;
        const char* languages;
        SystemLanguage taken;
    };
    // With nothing stored, Japanese is tried, is not offered, and English is taken. Klingon cannot
    // be read and English is not offered, so French comes as the first. German is stored and
    // offered, so it stays. Spanish is a real language but not offered, so French is taken again.
    for (const Case& row : {Case{nullptr, "[French, English, German]", SystemLanguage::English},
                            Case{"Klingon", "[French, German]", SystemLanguage::French},
                            Case{"German", "[French, German]", SystemLanguage::German},
                            Case{"Spanish", "[French, German]", SystemLanguage::French}}) {
        SCOPED_TRACE(row.languages);
        if (row.stored) {
            Preferences::SetString("Language", row.stored);
        } else {
            // The row before has stored the language it took, so a row that needs none has to
            // remove the key, not merely skip the write.
            Preferences::DeleteKey("Language");
        }
        // Spawned from data, so that the list and the default are in place when the component
        // wakes and chooses.
        const Ref<LocalizationAssistant> assistant =
            Spawn(std::string("{ LocalizationAssistant: { languages: ") + row.languages +
                  ", use_system_language_by_default: false, default_language: Japanese } }")
                ->GetComponent<LocalizationAssistant>();
        EXPECT_EQ(assistant->current_language, row.taken);
        EXPECT_EQ(Preferences::GetString("Language"), EnumName(row.taken));
        // Removed with a frame to take effect, so that two tables are not alive together when the
        // next row starts.
        Destroy(assistant->Entity());
        RunFrames(1);
    }
}

// A hammer counter shows the hammers that the player holds, again each time the counters refresh, and 999 in a level
// opened from the level editor; one that is gone ignores the refresh.
TEST_F(HudComponentsTest, AHammerCounterShowsTheHammersHeldAndNineHundredNinetyNineInTheEditor) {
    StartSession();
    const Ref<PlayerManager> hub = SessionAssistant::main->PlayerManager;
    // StartSession sets only the player manager; the counter also needs the boosters, so they are
    // passed on here.
    SessionAssistant::main->BoostersManager = hub->BoostersManager;
    const Ref<BoostersManager> boosters = hub->BoostersManager;
    // Reads the amount anew on each call, so the expected text follows the model while the label
    // may lag behind it.
    const auto held = [&] {
        return std::to_string(boosters->GetBoosterAmountByType(BoostersManager::BoosterType::HAMMER));
    };
    const Ref<VelderEntity> entity = VelderEntity::Create("Hammers");
    const Ref<Tessaro::GUIControl::TQText> label = entity->AddComponent<Tessaro::GUIControl::TQText>();
    entity->AddComponent<ItemCounter>();
    EXPECT_EQ(label->Text(), held());

    const std::string before = held();
    boosters->AddBoosters(BoostersManager::BoosterType::HAMMER, 2);
    // Makes sure that the amount really changed; otherwise the next check would pass without
    // proving that the label waits.
    ASSERT_NE(held(), before);
    EXPECT_EQ(label->Text(), before) << "it waits for the refresh";
    ItemCounter::RefreshAll();
    EXPECT_EQ(label->Text(), held());

    LevelAssistant::fromLevelEditor = true;
    // The editor flag is read during the refresh. It is static, so it is put back right after
    // that, before the check, and does not reach other tests.
    ItemCounter::RefreshAll();
    LevelAssistant::fromLevelEditor = false;
    EXPECT_EQ(label->Text(), "999");

    Destroy(entity);
    RunFrames(1);
    // The check is that nothing goes wrong here: the refresh must no longer reach the destroyed
    // counter or its label.
    ItemCounter::RefreshAll();
}

// Records the events it is sent. Its settings are a string, an int, a float and a bool, so that
// storing and reading back is tried on each of these kinds, and their defaults show which settings
// were not given.
class TestIntegration final : public IAnalyticsIntegration {
public:
    // Only the fields described here go into the stored settings; the recorded events are left
    // out.
    static void Describe(TypeBuilder<TestIntegration>& type) {
        type.Field("appKey", &TestIntegration::appKey);
        type.Field("batchSize", &TestIntegration::batchSize);
        type.Field("rate", &TestIntegration::rate);
        type.Field("enabled", &TestIntegration::enabled);
    }

    std::string GetName() const override { return "Test"; }
    // Overriding Event hides the base class's other overloads of that name, which the using
    // declaration below brings back.
    void Event(const std::string& eventName) override { received.push_back(eventName); }
    void Event(const std::string& eventName, const Segmentation& segmentation) override {
        received.push_back(eventName);
        // Only the newest segmentation is kept, so it belongs to the last event that was sent with
        // one.
        last = segmentation;
    }
    using IAnalyticsIntegration::Event;

    std::vector<std::string> received;
    Segmentation last;
    std::string appKey = "none";
    int batchSize = 10;
    float rate = 1;
    bool enabled = true;
};

} // namespace

// Registration lets the hub create the type with no settings given and lets Deserialize find it by
// its name.
VELDER_REGISTER(TestIntegration);

namespace {

TEST_F(HudComponentsTest, TheAnalyticsHubForwardsErrorsAndExceptionsButNotWarnings) {
    const Ref<MirelleAnalytics> hub = VelderEntity::Create("Analytics")->AddComponent<MirelleAnalytics>();
    // No parameters are set, yet the hub holds one integration: it has made the registered type by
    // itself.
    ASSERT_EQ(hub->integrations.size(), 1u);
    const Ref<TestIntegration> integration = hub->integrations[0].As<TestIntegration>();
    ASSERT_TRUE(integration);

    Debug::Write(LogType::Warning, "careful");
    ExpectLoggedError("broken: badly");
    Debug::Write(LogType::Exception, "broken: badly", "here");
    // One entry after two writes: the warning was not passed on, and the exception arrived under
    // the event name "Exception".
    ASSERT_EQ(integration->received, (std::vector<std::string>{"Exception"}));
    // The condition is the part of the message before the colon, so "broken: badly" is reported as
    // "broken".
    EXPECT_EQ(*integration->last.Find("Condition"), "broken");
    EXPECT_EQ(*integration->last.Find("Version"), "1.0.0");

    // With log switched off the event is dropped, not held back: the count stays at 1.
    hub->log = false;
    MirelleAnalytics::Event("dropped");
    EXPECT_EQ(integration->received.size(), 1u);

    // Each entry is split at its colons and the first two parts are used, so "b:2:3" gives b the
    // value 2 and the 3 is lost.
    const auto segments = IAnalyticsIntegration::KeysToSementation({"a:1", "b:2:3"});
    EXPECT_EQ(*segments.Find("a"), "1");
    EXPECT_EQ(*segments.Find("b"), "2");
    EXPECT_EQ(IAnalyticsIntegration::Deserialize(integration->Serialize()).As<TestIntegration>() != nullptr, true);
    // An unknown type name gives an empty reference. Settings that cannot be read for a known type
    // throw instead, as the next test shows.
    EXPECT_FALSE(IAnalyticsIntegration::Deserialize({"NoSuchIntegration", "{}"}));
}

TEST_F(HudComponentsTest, AnIntegrationKeepsItsSettingsAsJsonAndTheHubStartsItFromThem) {
    const Ref<TestIntegration> original = Make<TestIntegration>();
    // The colon and the quotation marks would break the JSON if they were written without
    // escaping.
    original->appKey = "key:1 \"quoted\"";
    original->batchSize = 25;
    // 0.1 has no exact binary form, and the copy is compared for equality, so the JSON has to
    // carry enough digits to give back the same float.
    original->rate = 0.1f;
    original->enabled = false;
    const IAnalyticsIntegration::Parameters stored = original->Serialize();
    EXPECT_EQ(stored.typeName, TypeOf<TestIntegration>().FullName());
    const Ref<TestIntegration> copy = IAnalyticsIntegration::Deserialize(stored).As<TestIntegration>();
    ASSERT_TRUE(copy) << stored.json;
    EXPECT_EQ(copy->appKey, original->appKey);
    EXPECT_EQ(copy->batchSize, 25);
    EXPECT_EQ(copy->rate, 0.1f);
    EXPECT_FALSE(copy->enabled);

    const Ref<VelderEntity> entity = VelderEntity::Create("Analytics");
    // Kept inactive until the parameters are set, because the hub starts its integrations when it
    // wakes.
    entity->SetActive(false);
    const Ref<MirelleAnalytics> hub = entity->AddComponent<MirelleAnalytics>();
    // Only batchSize is given, so the started integration shows 3 there and keeps its own default,
    // "none", as appKey.
    hub->parameters = {{stored.typeName, R"({"batchSize": 3})"}};
    entity->SetActive(true);
    ASSERT_EQ(hub->integrations.size(), 1u);
    const Ref<TestIntegration> started = hub->integrations[0].As<TestIntegration>();
    EXPECT_EQ(started->batchSize, 3);
    EXPECT_EQ(started->appKey, "none");

    // An array where an object is needed, a field that the type does not have, a text for a
    // number, and JSON that breaks off: each one is refused whole, with no half-filled integration
    // returned.
    for (const char* unreadable : {"[1]", R"({"noSuchField": 1})", R"({"batchSize": "many"})", "{"}) {
        EXPECT_THROW(IAnalyticsIntegration::Deserialize({stored.typeName, unreadable}), FormatException) << unreadable;
    }
}

TEST_F(HudComponentsTest, TheChipColoursShowAsTheirOwnAndTheRestAsWhiteFire) {
    // The names of the item colours are not the colours shown: Orange appears as (0, 0.79, 1), a
    // light blue, and Purple belongs to Ice.
    EXPECT_EQ(RealColors::Get(ItemColor::Orange), (Color{0, 0.79f, 1, 1}));
    EXPECT_EQ(RealColors::GetElement(ItemColor::Purple), Element::Ice);
    // Universal has no colour of its own, so it takes the values used for the rest: white and
    // Fire.
    EXPECT_EQ(RealColors::Get(ItemColor::Universal), Color::White);
    EXPECT_EQ(RealColors::GetElement(ItemColor::Universal), Element::Fire);
}

TEST_F(HudComponentsTest, ALoopCallsBackItsCountAndThenRemovesItself) {
    const Ref<VelderEntity> entity = VelderEntity::Create("Counter");
    const Ref<AnimationLoopUpdate> loop = entity->AddComponent<AnimationLoopUpdate>();
    int calls = 0;
    Object owner;
    loop->Init({&owner, [&] { ++calls; }}, 5, 0.1f);
    // At an interval of 0.1 s the calls fall at 0.1, 0.2 and 0.3 s, so 0.35 s gives three. The
    // next second would have room for ten more, but the count stops them at five.
    RunSeconds(0.35f, 0.05f);
    EXPECT_EQ(calls, 3);
    RunSeconds(1, 0.05f);
    EXPECT_EQ(calls, 5);
    // Only the component goes when the count is reached; the entity stays.
    EXPECT_FALSE(entity->GetComponent<AnimationLoopUpdate>());
}

TEST_F(HudComponentsTest, ASpriteSheetShowsEachFrameInTurnFromTheFirst) {
    const Ref<VelderEntity> entity = VelderEntity::Create("Flame");
    // Inactive until the sprite sets are in place, so the animation does not wake without them.
    entity->SetActive(false);
    const Ref<SpriteRenderer> renderer = entity->AddComponent<SpriteRenderer>();
    const Ref<SpriteSheetAnimation> animation = entity->AddComponent<SpriteSheetAnimation>();
    AnimSpriteSet set;
    for (int i = 0; i < 4; ++i) {
        set.Anim_Sprites.push_back(Make<Sprite>(Texture::White()));
    }
    animation->AnimationSets = {set};
    entity->SetActive(true);
    // Ten frames a second gives each sprite 0.1 s. The first shows at 0.1 s, the fourth at 0.4 s,
    // and at 0.5 s the set begins again.
    animation->PlayAnimation(0, 10);
    RunSeconds(0.1f, 0.05f);
    EXPECT_EQ(renderer->GetSprite(), set.Anim_Sprites[0]);
    RunSeconds(0.3f, 0.05f);
    EXPECT_EQ(renderer->GetSprite(), set.Anim_Sprites[3]);
    RunSeconds(0.1f, 0.05f);
    EXPECT_EQ(renderer->GetSprite(), set.Anim_Sprites[0]);

    RunSeconds(0.2f, 0.05f);
    // Started again in the middle of a round. Were the earlier run still going, the two would set
    // the renderer in turn and the checks below would see sprites out of order.
    animation->PlayAnimation(0, 10);
    RunSeconds(0.1f, 0.05f);
    EXPECT_EQ(renderer->GetSprite(), set.Anim_Sprites[0]) << "played again, it starts from the first";
    RunSeconds(0.1f, 0.05f);
    EXPECT_EQ(renderer->GetSprite(), set.Anim_Sprites[1]) << "and only one animation runs";
}

/// A camera whose world units are the screen's pixels, so that a height in the world is a height on the screen.
Ref<Camera> PixelCamera() {
    const Ref<Camera> camera = VelderEntity::Create("Parallax Camera")->AddComponent<Camera>();
    camera->orthographic = true;
    // The orthographic size is half the visible height. On a screen 720 high it is 360, and with
    // the centre at 360 the view reaches from 0 to 720, which makes world y equal to screen y.
    camera->orthographicSize = Screen::Size().y / 2;
    camera->GetTransform()->SetPosition({Screen::Size() / 2, -10});
    return camera;
}

TEST_F(HudComponentsTest, AParallaxTweenFollowsItsPivotsHeightAndStopsAtTheEndsOfItsBand) {
    const Ref<VelderEntity> entity = VelderEntity::Create("Cloud");
    const Ref<SpriteRenderer> renderer = entity->AddComponent<SpriteRenderer>();
    const Ref<ParallaxTweenAnimator> tween = entity->AddComponent<ParallaxTweenAnimator>();
    const Ref<Transform> pivot = VelderEntity::Create("Pivot")->GetTransform();
    tween->pivot = pivot;
    // Progress runs from 0 at a quarter of the screen's height to 1 at three quarters: a pivot at
    // half the height gives (0.5 - 0.25) / 0.5 = 0.5.
    tween->start = 0.25f;
    tween->end = 0.75f;
    tween->position = true;
    tween->endPosition = {10, 0, 0};
    tween->rotation = true;
    // Turning from 350 to 10 degrees passes through 0 and takes 20 degrees. Blending the bare
    // numbers would give 180 halfway.
    tween->startRotation = 350;
    tween->endRotation = 10;
    tween->scale = true;
    tween->endScale = {3, 3, 3};
    tween->color = true;
    tween->startColor = Color::Black;
    tween->endColor = Color::White;
    const float height = Screen::Size().y;
    pivot->SetPosition({0, height / 2, 0});
    RunFrames(2);
    EXPECT_EQ(entity->GetTransform()->LocalPosition(), Vector3::Zero) << "without a camera it stays as authored";

    tween->SetCamera(PixelCamera());
    RunFrames(1);
    const Ref<Transform> own = entity->GetTransform();
    // Halfway through the band each value is the mean of its ends: position 0 to 10 gives 5, scale
    // 1 to 3 gives 2, and black to white gives 0.5.
    EXPECT_NEAR(own->LocalPosition().x, 5, 1e-3);
    EXPECT_NEAR(std::fmod(own->LocalEulerAngles().z + 360, 360.f), 0, 1e-2) << "the short way round";
    EXPECT_NEAR(own->LocalScale().x, 2, 1e-3);
    EXPECT_NEAR(renderer->color.r, 0.5f, 1e-3);

    // The full height would give a progress of 1.5; it is held at 1, so the values stop at their
    // ends and do not run past them.
    pivot->SetPosition({0, height, 0});
    RunFrames(1);
    EXPECT_NEAR(own->LocalPosition().x, 10, 1e-3) << "above the band it rests at the end";
    EXPECT_NEAR(own->LocalEulerAngles().z, 10, 1e-2);
    EXPECT_NEAR(own->LocalScale().x, 3, 1e-3);

    // Reversed, the ends change places, but not the colours.
    tween->Inverse();
    // At 0.9 of the height the progress is still held at 1, but the swapped ends now give position
    // 0 and scale 1, while the colour stays white.
    pivot->SetPosition({0, height * 0.9f, 0});
    RunFrames(1);
    EXPECT_NEAR(own->LocalPosition().x, 0, 1e-3);
    EXPECT_NEAR(own->LocalScale().x, 1, 1e-3);
    EXPECT_NEAR(renderer->color.r, 1, 1e-3);
}

TEST_F(HudComponentsTest, AParallaxAnimationShowsItsClipAtThePivotsHeight) {
    const Ref<VelderEntity> entity = Spawn(R"(
ParallaxAnimator: {}
AnimationPlayer:
  clips:
    Rise: { wrap: ClampForever, ease: Linear, keys: { position.x: { 0: 0, 1: 8 } } })");
    const Ref<AnimationPlayer> player = entity->GetComponent<AnimationPlayer>();
    // The parallax samples the player's default clip, so one is set before the first frame runs.
    player->SetDefaultClip(player->GetClip("Rise"));
    const Ref<ParallaxAnimator> parallax = entity->GetComponent<ParallaxAnimator>();
    const Ref<Transform> pivot = VelderEntity::Create("Pivot")->GetTransform();
    parallax->pivot = pivot;
    parallax->SetCamera(PixelCamera());
    // A quarter of the screen's height is a quarter of the clip, and its key at 1 holds 8, so x
    // becomes 2. At three quarters it becomes 6.
    pivot->SetPosition({0, Screen::Size().y / 4, 0});
    RunFrames(1);
    // The first frame switches the player off, so the clip no longer runs on its own; the position
    // is read after the next one.
    EXPECT_FALSE(player->IsEnabled()) << "it moves only when sampled";
    RunFrames(1);
    EXPECT_NEAR(entity->GetTransform()->Position().x, 2, 1e-3);
    RunFrames(10);
    EXPECT_NEAR(entity->GetTransform()->Position().x, 2, 1e-3) << "time alone does not move it";
    pivot->SetPosition({0, Screen::Size().y * 0.75f, 0});
    RunFrames(1);
    EXPECT_NEAR(entity->GetTransform()->Position().x, 6, 1e-3);
}

TEST_F(HudComponentsTest, ASpriteHelperGivesItsMaterialTheTextureAndTheSpritesSize) {
    const Ref<VelderEntity> entity = VelderEntity::Create("Poster");
    const Ref<SpriteRenderer> renderer = entity->AddComponent<SpriteRenderer>();
    renderer->SetSprite(Make<Sprite>(Texture::White()));
    entity->GetTransform()->SetLocalScale({2, 3, 1});
    const Ref<SpriteHelper> helper = entity->AddComponent<SpriteHelper>();
    helper->SetTeture(Texture::Placeholder());
    const Ref<Material>& material = renderer->OwnMaterial();
    EXPECT_EQ(material->GetTexture("_Tex"), Texture::Placeholder());
    const Vector3 size = renderer->WorldBounds().size;
    EXPECT_GT(size.x, 0);
    // The size comes from the renderer's world bounds, so it includes the entity's scale. The
    // ratio of 1.5 is the scale's 3 to 2.
    EXPECT_EQ(material->GetVector("_Size"), Vector4(size.x, size.y, size.z, 0));
    EXPECT_FLOAT_EQ(size.y / size.x, 1.5f);
}

TEST_F(HudComponentsTest, HeartsShowTheLivesLeftAndTheNextToBeRefilledKeepsWhatItShows) {
    Testing::ParseShippedGame(R"({"level": 6})");
    const Ref<PlayerManager> hub = Tessaro::Dependency::Services::Resolve<PlayerManager>();
    // Cleared first, so that the next life is a whole cooldown away.
    hub->LivesManager->ClearLives();
    hub->PlayerModel->Resources->Set(ResourcePool::kLiveResource, 3);
    ASSERT_EQ(hub->LivesManager->LivesAmount(), 3);
    std::vector<Ref<Image>> hearts;
    for (int number = 0; number < 6; ++number) {
        const Ref<VelderEntity> entity = VelderEntity::Create("Heart");
        const Ref<Image> image = entity->AddComponent<Image>();
        image->SetColor({1, 0, 0, 0.2f});
        entity->AddComponent<Heart>()->number = number;
        hearts.push_back(image);
    }
    EXPECT_EQ(hearts[3]->GetColor(), Color(1, 0, 0, 1)) << "made opaque as it is made";
    // Set to a value that the component would not choose, so the check can tell a heart left alone
    // from one that was written again.
    hearts[3]->SetAlpha(0.4f);
    RunFrames(2);
    // With three lives, hearts 0 to 2 are opaque and 4 and 5 invisible; heart 3, whose number
    // equals the lives, is not touched and keeps 0.4.
    const std::vector<float> shown = {1, 1, 1, 0.4f, 0, 0};
    for (int number = 0; number < 6; ++number) {
        EXPECT_FLOAT_EQ(hearts[number]->GetColor().a, shown[number]) << number;
        EXPECT_EQ(hearts[number]->GetColor().r, 1) << "only the alpha changes";
    }
    hub->PlayerModel->Resources->Set(ResourcePool::kLiveResource, LivesManager::kMaxLives);
    RunFrames(2);
    for (const Ref<Image>& heart : hearts) {
        EXPECT_FLOAT_EQ(heart->GetColor().a, 1) << "with full lives every heart shows";
    }
}

TEST_F(HudComponentsTest, RandomTransformsStayWithinTheirRangesAndLeaveEmptyOnesAlone) {
    // With no range given the component writes nothing, so the authored scale of 2, 3, 1 survives.
    const Ref<RandomTransform> still = Spawn("RandomTransform: {}\nscale: [2, 3, 1]")->GetComponent<RandomTransform>();
    EXPECT_EQ(still->GetTransform()->LocalScale(), Vector3(2, 3, 1));
    const Ref<RandomTransform> varied =
        Spawn("RandomTransform: { scaleX: [0.5, 0.8] }")->GetComponent<RandomTransform>();
    const float x = varied->GetTransform()->LocalScale().x;
    EXPECT_GE(x, 0.5f);
    EXPECT_LE(x, 0.8f);
    // Each axis has a range of its own: giving one for x leaves y as it was.
    EXPECT_EQ(varied->GetTransform()->LocalScale().y, 1);
}

TEST_F(HudComponentsTest, ASliderShowsTheValueKeptUnderItsKeyEachTimeItIsShown) {
    Preferences::SetFloat("Kept Slider", 0.7f);
    const Ref<VelderEntity> kept = Spawn("Slider: {}\nSliderValueFromMemory: { key: Kept Slider }");
    const Ref<Slider> slider = kept->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->Value(), 0.7f);
    Preferences::SetFloat("Kept Slider", 0.2f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.7f) << "read when shown, not followed";
    // The value is read when the entity becomes active, so hiding and showing it brings in the 0.2
    // stored in between.
    kept->SetActive(false);
    kept->SetActive(true);
    EXPECT_FLOAT_EQ(slider->Value(), 0.2f);

    // A key that was never stored gives 0, and that replaces the 0.9 from the data; the authored
    // value does not serve as the fallback.
    const Ref<VelderEntity> never = Spawn("Slider: { value: 0.9 }\nSliderValueFromMemory: { key: Never Kept }");
    EXPECT_FLOAT_EQ(never->GetComponent<Slider>()->Value(), 0.f);
}

TEST_F(HudComponentsTest, ATappedButtonWithItsSoundPlaysTheButtonSound) {
    StartSession();
    Spawn("base: Match3/AudioAssistant");
    // Cleared after the assistant has been spawned, so that only what the button asks for is
    // counted.
    AudioAssistant::mixBuffer.clear();

    const Ref<Button> button = Spawn("{ RectTransform: {}, Button: {}, ButtonSound: {} }")->GetComponent<Button>();
    RunFrames(1);
    EXPECT_TRUE(AudioAssistant::mixBuffer.empty());
    const Ref<PlayerModel> player = SessionAssistant::main->PlayerManager->PlayerModel;
    // The switch is read at each tap, so the same button falls silent and sounds again without
    // being set up anew.
    player->IsSoundEffectsActive = false;
    button->onClick.Raise();
    EXPECT_TRUE(AudioAssistant::mixBuffer.empty()) << "the player has switched effects off";
    player->IsSoundEffectsActive = true;
    button->onClick.Raise();
    EXPECT_EQ(AudioAssistant::mixBuffer, (std::vector<std::string>{"UIButton"}));
}

TEST_F(HudComponentsTest, TheBackKeyTapsTheButtonOncePerPress) {
    const Ref<Button> button =
        Spawn("{ RectTransform: {}, Button: {}, AndroidBackButton: {} }")->GetComponent<Button>();
    int taps = 0;
    button->onClick.Add(button, [&] { ++taps; });
    RunFrames(2);
    // The key stays down for three frames, but only the change from up to down counts as a tap.
    Input::Queue().SetKey(KeyCode::Escape, true);
    RunFrames(3);
    EXPECT_EQ(taps, 1) << "holding the key is one press";
    // Letting go must not count as another tap.
    Input::Queue().SetKey(KeyCode::Escape, false);
    RunFrames(2);
    EXPECT_EQ(taps, 1);
}

TEST_F(HudComponentsTest, AGraphicIsRebuiltEachFrameOnlyWhileThePanelAroundItPlays) {
    const Ref<VelderEntity> root = Spawn(R"({ CPanel: {}, children: {
        Label: { RectTransform: {}, CountingGraphic: {}, UIAnimationIssue: {} } } })");
    const Ref<CountingGraphic> graphic = root->GetTransform()->Find("Label")->Entity()->GetComponent<CountingGraphic>();
    // The first request builds the mesh, so the count kept next is a baseline that holds the
    // initial build.
    graphic->Surfaces();
    const int first = graphic->built;
    RunFrames(3);
    graphic->Surfaces();
    EXPECT_EQ(graphic->built, first) << "an idle panel changes nothing";

    root->GetComponent<CPanel>()->SetIsPlaying(true);
    for (int frame = 1; frame <= 2; ++frame) {
        RunFrames(1);
        // The mesh is built only on request, so it is asked for in each frame; two frames without
        // a request between them could be counted as one.
        graphic->Surfaces();
        EXPECT_EQ(graphic->built, first + frame);
    }
    // The panel is set back to idle, so the test does not end with it still playing.
    root->GetComponent<CPanel>()->SetIsPlaying(false);
}

TEST_F(HudComponentsTest, AClipInRealTimeStartsAtItsOffsetAndKeepsRunningWhileTheGameIsPaused) {
    // The clip moves x from 0 to 10 in 2 s, which is 5 units a second. The offset is a share of
    // its length, not seconds: 0.25 of 2 s is 0.5 s, where x is 2.5.
    const auto clip = [this](float speed) {
        return Spawn(R"(
AnimationPlayer: { autoPlay: true, clip: { length: 2, ease: Linear, keys: { position.x: { 0: 0, 2: 10 } } } }
AnimationSpeed: { offset: 0.25, realTimeScale: true, speed: )" +
                     std::to_string(speed) + " }");
    };
    const Ref<VelderEntity> slow = clip(1);
    const Ref<VelderEntity> fast = clip(2);
    // Stops game time before the first frame, so all the movement seen below can come only from
    // real time.
    Time::SetTimeScale(0);
    RunFrames(1);
    const float start = slow->GetTransform()->Position().x;
    EXPECT_NEAR(start, 2.5f, 0.3f) << "a quarter of the way through the clip";
    // A quarter of a second moves the slow clip by about 1.25 and the fast one by about 2.5. The
    // tolerances leave room for the frames at the start.
    RunSeconds(0.25f);
    EXPECT_GT(slow->GetTransform()->Position().x, start + 0.5f) << "the clip runs while the game is paused";
    EXPECT_NEAR(fast->GetTransform()->Position().x - 2.5f, 2 * (slow->GetTransform()->Position().x - 2.5f), 0.5f)
        << "at its own speed";
    // The time scale is global, so it is put back before the test ends.
    Time::SetTimeScale(1);
}

} // namespace
