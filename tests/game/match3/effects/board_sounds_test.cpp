#include "engine/assets/resources.h"
#include "game/match3/effects/players/content_sound.h"
#include "game/match3/hud/audio_assistant.h"
#include "game/match3/kit/content/content.h"
#include "support/engine_test.h"

using namespace Velder;

namespace {

class BoardSoundsTest : public Testing::EngineTest {
protected:
    BoardSoundsTest() { audio = Spawn("base: Match3/AudioAssistant")->GetComponent<AudioAssistant>(); }

    Ref<AudioAssistant> audio;
};

TEST_F(BoardSoundsTest, EverySoundThatABoardTemplateNamesIsInTheLevelsSoundTable) {
    const Ref<Content> registry = Spawn("base: Match3Rules/Registry")->GetComponent<Content>();
    std::vector<Ref<VelderEntity>> templates{Resources::Load<VelderEntity>("Match3Rules/SwapRule")};
    for (const Content::Item& item : registry->cItems) {
        templates.push_back(item.item);
    }
    for (const Ref<VelderEntity>& each : templates) {
        ASSERT_TRUE(each);
        for (const Ref<ContentSound>& sound : each->GetComponentsInChildren<ContentSound>(true)) {
            for (const auto& [name, played] : sound->clips) {
                const AudioAssistant::Sound* found = audio->GetSoundByName(played);
                EXPECT_TRUE(found && !found->clips.empty())
                    << each->Name() << " asks for the sound " << played << " for " << name;
            }
        }
    }
}

} // namespace
