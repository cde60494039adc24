/*
 * Drives the settings popup's handlers directly and checks the outcome in three places: the flags
 * on the hub's player model, the static mute states of NamedSounds and PlaylistController, and the
 * enabled pictures and label texts in the popup's tree. The fixture starts a hub with music and
 * sound on and records voices as they start. Each test goes through Open, which pushes a popup,
 * lets frames run and then empties that record, so later click counts cover the test's own
 * actions.
 */
#include "game/meta/economy/popups/settings_controller.h"

#include "../dragons/dragon_hub_test.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/manager/named_sounds.h"
#include "engine/audio/manager/playlist_controller.h"
#include "engine/audio/voice.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "game/meta/model/player_model.h"

#include <string>
#include <vector>

using namespace Velder;

namespace {

/// The map's settings over the game's own services, with the clicks that the popup asks for written down.
class SettingsPopupTest : public DragonHubTests::DragonHubTest {
protected:
    SettingsPopupTest() {
        Voice::Started().Add(&_listener, [this](const Ref<Voice>& voice) { started.push_back(voice); });
        hub = Hub(R"({"level": 4, "music_active": true, "sound_active": true})");
    }
    ~SettingsPopupTest() override {
        // The mute states are static and outlive the fixture. One test ends with both switches
        // off, so without this reset the next one could start muted.
        NamedSounds::SetMuted(false);
        PlaylistController::SetAllMuted(false);
    }

    Ref<SettingsController> Open(const char* name = "GUI_Settings") {
        const Ref<SettingsController> settings =
            Instantiate(Resources::Load<SettingsController>(name), stack->GetTransform());
        stack->Push(settings, true);
        RunFrames(30, 0.05f);
        // Drops the voices that started during opening; otherwise Clicks() could count them as
        // well.
        started.clear();
        return settings;
    }

    // Reads the enabled flag of the Image, not whether its entity is active. The path must lead to
    // an entity with an Image, since each step is dereferenced.
    static bool Shows(const Ref<SettingsController>& settings, const char* path) {
        return settings->GetTransform()->Find(path)->Entity()->GetComponent<Image>()->IsEnabled();
    }

    int Clicks() const {
        int clicks = 0;
        for (const Ref<Voice>& voice : started) {
            // A voice may have no clip, so the clip is tested before its name is read; such a
            // voice counts as 0.
            clicks += voice->Clip() && voice->Clip()->Name() == "btn_main" ? 1 : 0;
        }
        return clicks;
    }

    Ref<PlayerManager> hub;
    std::vector<Ref<Voice>> started;

private:
    Object _listener;
};

TEST_F(SettingsPopupTest, TheMusicSwitchMutesEveryPlaylistAndSwapsItsPicturesBothWays) {
    const Ref<SettingsController> settings = Open();
    EXPECT_TRUE(Shows(settings, "Frame/Content/Music/Switch/On"));
    EXPECT_FALSE(Shows(settings, "Frame/Content/Music/Switch/Off"));

    settings->OnMusicToggled();
    EXPECT_FALSE(hub->PlayerModel->IsMusicActive);
    EXPECT_TRUE(PlaylistController::AreAllMuted());
    EXPECT_FALSE(Shows(settings, "Frame/Content/Music/Switch/On"));
    EXPECT_TRUE(Shows(settings, "Frame/Content/Music/Switch/Off"));
    EXPECT_TRUE(hub->PlayerModel->IsSoundEffectsActive);
    // Effects are still on here, so the click of the music switch is heard.
    EXPECT_EQ(Clicks(), 1);

    settings->OnMusicToggled();
    EXPECT_TRUE(hub->PlayerModel->IsMusicActive);
    EXPECT_FALSE(PlaylistController::AreAllMuted());
    EXPECT_TRUE(Shows(settings, "Frame/Content/Music/Switch/On"));
    EXPECT_FALSE(Shows(settings, "Frame/Content/Music/Switch/Off"));
}

TEST_F(SettingsPopupTest, TheEffectsSwitchMutesTheMixerSilentlyAndItsClickSoundsWhenItTurnsThemOn) {
    const Ref<SettingsController> settings = Open();
    settings->OnEffectsToogled();
    EXPECT_FALSE(hub->PlayerModel->IsSoundEffectsActive);
    EXPECT_TRUE(NamedSounds::IsMuted());
    EXPECT_FALSE(Shows(settings, "Frame/Content/Effects/Switch/On"));
    EXPECT_TRUE(Shows(settings, "Frame/Content/Effects/Switch/Off"));
    // No click voice starts on the way to silence: the press that turns effects off is itself
    // unheard.
    EXPECT_EQ(Clicks(), 0);
    EXPECT_FALSE(PlaylistController::AreAllMuted());

    settings->OnEffectsToogled();
    EXPECT_TRUE(hub->PlayerModel->IsSoundEffectsActive);
    EXPECT_FALSE(NamedSounds::IsMuted());
    EXPECT_TRUE(Shows(settings, "Frame/Content/Effects/Switch/On"));
    // The record was not cleared between the two presses, so with 0 after the first, this 1
    // belongs to the second.
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(SettingsPopupTest, OpenedAgainTheSwitchesShowHowTheyWereLastSet) {
    Ref<SettingsController> settings = Open();
    settings->OnMusicToggled();
    settings->OnEffectsToogled();
    settings->OnExitClicked();
    RunFrames(30, 0.05f);
    EXPECT_EQ(stack->Count(), 0);

    // Open instantiates another controller, so the pictures below can't be left over from the
    // popup that was closed.
    settings = Open();
    EXPECT_TRUE(Shows(settings, "Frame/Content/Music/Switch/Off"));
    EXPECT_FALSE(Shows(settings, "Frame/Content/Music/Switch/On"));
    EXPECT_TRUE(Shows(settings, "Frame/Content/Effects/Switch/Off"));
    EXPECT_FALSE(Shows(settings, "Frame/Content/Effects/Switch/On"));
}

TEST_F(SettingsPopupTest, ATemplateWithoutTheInfoAndSomeButtonLabelsOpensAndKeepsTheirTexts) {
    // Only the title and the music switch's On picture are bound to the controller. Info and Help
    // exist in the tree but no field refers to them, so their drawn texts must survive opening.
    WriteAsset("resources/Test/BareSettings.yaml", R"(
base: Widgets/Popup
SettingsController:
  _title: Frame/Title
  _musicOnSprite: Frame/On
children:
  Frame/Title: { base: Widgets/Body }
  Frame/Info: { base: Widgets/Body, Label: { text: "as drawn" } }
  Frame/Help: { base: Widgets/Body, Label: { text: "Help as drawn" } }
  Frame/On: { Image: {} }
)");
    const Ref<SettingsController> settings = Open("Test/BareSettings");
    const auto text = [&](const char* path) {
        return settings->GetTransform()->Find(path)->Entity()->GetComponent<Label>()->Text();
    };
    EXPECT_EQ(text("Frame/Title"), "Settings");
    EXPECT_EQ(text("Frame/Info"), "as drawn");
    EXPECT_EQ(text("Frame/Help"), "Help as drawn");
    // Both handlers must cope with unbound fields: there is no Off picture to swap in, yet On is
    // still disabled.
    settings->OnMusicToggled();
    settings->OnHelpClicked();
    EXPECT_FALSE(Shows(settings, "Frame/On"));
}

} // namespace
