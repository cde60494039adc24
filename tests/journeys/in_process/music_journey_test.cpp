/*
 * Runs the game inside the test process and checks which clips it plays and when: the sting over
 * the opening logo, the map's and the level's music, and the silence once sound is switched off.
 * Heard collects voices as they start, and the tests question that collection while driving the
 * game through taps and waits. It has to exist before Start, or the voices of the opening would be
 * missed. Where a test needs a returning player, PlayBefore plays an earlier session whose state
 * the next Start takes up.
 */
#include "in_process_journey.h"

#include "engine/assets/resources.h"
#include "engine/assets/scene_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/manager/named_sounds.h"
#include "engine/audio/voice.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "framework/core/dependency/services.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/model/player_model.h"
#include "launcher/driver/screen_reader.h"

#include <algorithm>

using namespace Velder;
using Tessaro::Dependency::Services;

namespace {

using Testing::InProcessJourney;

/// Every voice that the game starts, to be asked which of them still sound.
class Heard {
public:
    Heard() {
        // The references are kept after a voice has ended, so Started can look back over the whole
        // run while Playing asks each voice for its present state.
        Voice::Started().Add(&_listener, [this](const Ref<Voice>& voice) { _voices.push_back(voice); });
    }

    /// The loudest playing voice of the clip, or none.
    Ref<Voice> Playing(const std::string& clip) const {
        Ref<Voice> found;
        for (const Ref<Voice>& voice : _voices) {
            // The volume only ranks the voices, so one playing at zero is still returned. Of two
            // at 0.2 and 0.7 the second wins; of two equally loud, the one started first.
            if (voice->IsPlaying() && voice->Clip()->Name() == clip && (!found || voice->Volume() > found->Volume())) {
                found = voice;
            }
        }
        return found;
    }
    bool Started(const std::string& clip) const {
        return std::ranges::any_of(_voices, [&](const Ref<Voice>& voice) { return voice->Clip()->Name() == clip; });
    }
    bool Sounds(const std::string& clip) const {
        const Ref<Voice> voice = Playing(clip);
        // Looking at the loudest is enough: if it is at zero, no other playing voice of the clip
        // can be heard.
        return voice && voice->Volume() > 0;
    }

private:
    Object _listener;
    std::vector<Ref<Voice>> _voices;
};

// Every start opens on the studio's logo and its sting, over the loading screen that logs in beneath it; the logo
// stays its time though a returning player's map is ready under it sooner, and takes the taps on it, since it hides
// that map.
TEST_F(InProcessJourney, EveryStartOpensOnTheStudiosIntroWhichTakesNoTapMeantForTheMapBeneath) {
    const Heard heard;
    PlayBefore("wait Accept\ntap Accept\nwait BattleButton\nrun 3\n", "--player " + PastTheTutorials());
    GameDriver& game = Start();
    // Looks the entity up afresh on each call, so an intro that is gone counts as not showing,
    // just like an inactive one.
    const auto introShows = [] {
        const Ref<VelderEntity> intro = VelderEntity::Find("Intro");
        return intro && intro->IsActiveInHierarchy();
    };
    ASSERT_TRUE(game.RunUntil(introShows, 0.1f));
    EXPECT_TRUE(Shows("Loading/Bottom/Bar")) << "the loading screen is there beneath it";
    ASSERT_TRUE(game.RunUntil([&] { return heard.Started("sfx_intro"); }, 0.1f));
    const Ref<VelderEntity> button = game.Wait("BattleButton");
    // The checks on the covered button mean something only while the intro still stands over it.
    ASSERT_TRUE(introShows()) << "a map without drawing is ready within a few frames";
    EXPECT_FALSE(ScreenReader::TapPoint(button));
    EXPECT_EQ(ScreenReader::DescribeObstacle(button), "Intro/Canvas/Sky");
    // The button has no tap point while covered, so the tap goes to the centre of its rectangle
    // instead of to its name.
    game.Tap(ScreenReader::Flip(RectTransformUtility::ScreenRect(*button->GetComponent<RectTransform>()).Center()));
    game.Run(0.2f);
    EXPECT_FALSE(Shows("LevelStartPopup")) << "the tap where the hidden button lies reaches nothing";
    EXPECT_TRUE(introShows()) << "the tap does not cut the logo short";
    ASSERT_TRUE(game.RunUntil([&] { return !introShows(); }, 1));
    EXPECT_FALSE(heard.Playing("sfx_intro")) << "the sting rings out with the logo";
    EXPECT_FALSE(Shows("LevelStartPopup"));
    // The same button opens the popup now, which shows that it was the intro that kept the earlier
    // tap from it.
    game.Tap("BattleButton");
    game.Wait("LevelStartPopup/Play");
    // The message is evaluated only when the expectation fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

TEST_F(InProcessJourney, TheMapsMusicGivesWayToTheLevelsAndComesBackAndTheSwitchSilencesIt) {
    const Heard heard;
    GameDriver& game = Start("narrative", PastTheTutorials());
    game.Tap("Accept");
    game.Wait("BattleButton");
    ASSERT_TRUE(game.RunUntil([&] { return heard.Sounds("music_map") && heard.Sounds("ambience_map"); }, 10));
    EXPECT_FALSE(heard.Playing("music_level"));

    game.Tap("BattleButton");
    game.Tap("LevelStartPopup/Play");
    ASSERT_TRUE(game.RunUntil([] { return Shows("PauseButton"); }));
    ASSERT_TRUE(game.RunUntil([&] { return heard.Sounds("music_level"); }, 10));
    EXPECT_TRUE(heard.Started("btn_main"));
    EXPECT_TRUE(heard.Started("btn_play"));
    // Playing is stricter than Sounds here: a map voice still running at zero volume would fail
    // too.
    EXPECT_FALSE(heard.Playing("music_map"));
    EXPECT_FALSE(heard.Playing("ambience_map"));
    // The track lasts about half a minute; a level lasts longer.
    game.Run(heard.Playing("music_level")->Clip()->Length() + 5);
    EXPECT_TRUE(heard.Sounds("music_level"));

    game.Autoplay();
    game.Tap("WinPopup/Continue");
    game.Wait("BattleButton");
    ASSERT_TRUE(game.RunUntil([&] { return heard.Sounds("music_map") && !heard.Playing("music_level"); }, 10));

    game.Tap("SettingsButton");
    game.Tap("GUI_Settings(Clone)/Frame/Content/Music/Switch");
    game.Run(1);
    EXPECT_FALSE(Services::Resolve<PlayerManager>()->PlayerModel->IsMusicActive);
    // Asks for audible sound only, since switched-off music may go on playing at zero volume.
    EXPECT_FALSE(heard.Sounds("music_map"));
    EXPECT_FALSE(heard.Sounds("ambience_map"));
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

TEST_F(InProcessJourney, MusicAndEffectsSwitchedOffStaySilentAfterARestartOnTheMapAndInALevel) {
    PlayBefore("wait Accept\ntap Accept\nwait BattleButton\ntap SettingsButton\n"
               "wait GUI_Settings(Clone)/Frame/Content/Music/Switch\n"
               "tap GUI_Settings(Clone)/Frame/Content/Music/Switch\n"
               "tap GUI_Settings(Clone)/Frame/Content/Effects/Switch\n"
               "tap GUI_Settings(Clone)/Frame/Close\nrun 2\n",
               "--player " + PastTheTutorials());
    const Heard heard;
    std::string musicHeard;
    // Notes the first music heard and the scene it was heard in, and keeps that one. It returns
    // false every time, so as a condition it listens at each check without ending the wait.
    const auto listen = [&] {
        for (const char* music : {"music_map", "ambience_map", "music_level"}) {
            if (musicHeard.empty() && heard.Sounds(music)) {
                musicHeard = std::string(music) + " in " + SceneManager::ActiveScene().name;
            }
        }
        return false;
    };
    GameDriver& game = Start();
    ASSERT_TRUE(game.RunUntil([&] { return listen() || Shows("BattleButton"); }));
    game.Run(3);
    const Ref<PlayerModel> player = Services::Resolve<PlayerManager>()->PlayerModel;
    EXPECT_FALSE(player->IsMusicActive);
    EXPECT_FALSE(player->IsSoundEffectsActive);
    EXPECT_TRUE(heard.Playing("music_map")) << "the music goes on, unheard, to be switched on again";
    // The sounds that cutscenes, dialogues and the studio's intro play by themselves keep quiet too.
    EXPECT_FALSE(NamedSounds::Play("btn_main"));
    const Ref<VelderEntity> intro = Instantiate(Resources::Load<VelderEntity>("IntroScreen/IntroScreenView"));
    game.Run(0.1f);
    // The collection began before Start, so this covers the intro of the start itself as well as
    // the one instantiated here.
    EXPECT_FALSE(heard.Started("sfx_intro"));
    // Removed before the next taps, as an intro on screen takes those meant for the map beneath.
    Destroy(intro);
    game.Run(0.1f);

    game.Tap("BattleButton");
    game.Tap("LevelStartPopup/Play");
    ASSERT_TRUE(game.RunUntil([&] { return listen() || Shows("PauseButton"); }));
    // With listen as its condition this runs the full three seconds; what was heard is judged from
    // musicHeard below.
    EXPECT_FALSE(game.RunUntil(listen, 3));
    EXPECT_EQ(musicHeard, "");
    // The two taps that started these clips with the effects on, in the journey before, start
    // neither now.
    EXPECT_FALSE(heard.Started("btn_main"));
    EXPECT_FALSE(heard.Started("btn_play"));
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

} // namespace
