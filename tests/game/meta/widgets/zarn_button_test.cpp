#include "engine/audio/manager/playlist_controller.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/ui/events/event_data.h"
#include "game/meta/audio/audio_manager.h"
#include "game/meta/widgets/zarn_button.h"
#include "support/engine_test.h"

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

} // namespace
