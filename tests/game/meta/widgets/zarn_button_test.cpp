#include "../hub/hub_fixture.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/manager/named_sounds.h"
#include "engine/audio/manager/playlist_controller.h"
#include "engine/audio/voice.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/ui/events/event_data.h"
#include "game/meta/audio/audio_manager.h"
#include "game/meta/model/player_model.h"
#include "game/meta/widgets/zarn_button.h"
#include "support/engine_test.h"

#include <cstdlib>
#include <vector>

using namespace Velder;

namespace {

/// Counts the clicks that a template binds to it.
class ClickCounter final : public Component {
public:
    static void Describe(TypeBuilder<ClickCounter>& type) { type.Method("OnTapped", &ClickCounter::OnTapped); }
    void OnTapped() { ++taps; }
    int taps = 0;
};
VELDER_REGISTER(ClickCounter);

class ZarnButtonTest : public Testing::EngineTest {};

TEST_F(ZarnButtonTest, AClickOutsideAnyTutorialReachesTheHandlerThatTheTemplateBinds) {
    const Ref<VelderEntity> button = Spawn(R"(
Canvas: {}
ClickCounter: {}
children:
  Play:
    Image: {}
    ZarnButton: { sound: btn_main, onClick: { target: /, method: OnTapped } }
)");
    RunFrames(1);
    PointerEventData click{nullptr};
    click.button = InputButton::Left;
    button->GetTransform()->Find("Play")->GetComponent<ZarnButton>()->OnPointerClick(click);
    EXPECT_EQ(button->GetComponent<ClickCounter>()->taps, 1);
}

TEST(AudioManagerTest, WithoutAPlayerNothingSoundsAndTheMusicStaysAsItIs) {
    AudioManager audio(nullptr);
    EXPECT_FALSE(audio.PlaySound("btn_main"));
    audio.UpdateMusicVolume();
    EXPECT_FALSE(PlaylistController::AreAllMuted());
}

// The map's settings mute the named sounds as they flip the effects switch; a level's pause menu flips the switch
// alone. Either way every sound, those of the dialogues that ask the mute itself among them, goes with the switch.
using AudioManagerSwitchTest = Testing::PlayerManagerTest;

TEST_F(AudioManagerSwitchTest, TheEffectsSwitchHoldsForEverySoundWhicheverScreenFlipsIt) {
    const Ref<PlayerManager> hub = Hub(R"({"level": 1, "sound_active": false})");
    EXPECT_TRUE(NamedSounds::IsMuted());
    NamedSounds::SetMuted(true);

    hub->PlayerModel->IsSoundEffectsActive = true;
    EXPECT_FALSE(NamedSounds::IsMuted());
    EXPECT_TRUE(hub->AudioManager->PlaySound("btn_main"));
    EXPECT_TRUE(NamedSounds::Play("typing"));

    hub->PlayerModel->IsSoundEffectsActive = false;
    EXPECT_TRUE(NamedSounds::IsMuted());
    EXPECT_FALSE(NamedSounds::Play("typing"));
}

/// The game's sound service over a device that writes what it hears to a file.
class AudioManagerWithADeviceTest : public Testing::PlayerManagerTest {
protected:
    AudioManagerWithADeviceTest() {
        Voice::Started().Add(&_listener, [this](const Ref<Voice>& voice) { started.push_back(voice); });
    }
    ~AudioManagerWithADeviceTest() override { AudioOutput::Close(); }

    std::vector<Ref<Voice>> started;

private:
    Object _listener;
};

// A sound that finds every channel of the device taken is neither heard nor waiting: it is asked for once more, and
// the silent first voice stops. One that sounds, or a machine without a device, on which every sound runs in silence,
// is asked for once.
TEST_F(AudioManagerWithADeviceTest, ASoundThatFindsNoFreeChannelIsAskedForOnceMoreAndOneThatIsHeardIsNot) {
    const Ref<PlayerManager> hub = Hub(R"({"level": 1, "sound_active": true})");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (DataDirectory() + "/device.raw").c_str(), 1);
    ASSERT_TRUE(AudioOutput::Open());
    const Ref<Voice> heard = hub->AudioManager->PlaySound("btn_main");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_TRUE(heard->IsHeardOrScheduled());
    heard->Stop();

    std::vector<Ref<Voice>> taking;
    for (Ref<Voice> voice; !voice || voice->IsHeardOrScheduled();) {
        voice = Voice::Start(Resources::Load<AudioClip>("Sounds/win"), {.loop = true});
        taking.push_back(voice);
    }
    started.clear();
    const Ref<Voice> retried = hub->AudioManager->PlaySound("btn_main");
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(retried, started.back());
    EXPECT_FALSE(started.front()->IsPlaying());
    for (const Ref<Voice>& voice : taking) {
        voice->Stop();
    }

    AudioOutput::Close();
    started.clear();
    const Ref<Voice> silent = hub->AudioManager->PlaySound("btn_main");
    EXPECT_EQ(started.size(), 1u);
    EXPECT_TRUE(silent->IsHeardOrScheduled());
}

} // namespace
