#include "engine/assets/resources.h"
#include "game/match3/chips/i_bomb.h"
#include "game/match3/effects/bursts/particle_effect.h"
#include "game/match3/effects/players/content_sound.h"
#include "game/match3/effects/strikes/node_effect.h"
#include "game/match3/hud/audio_assistant.h"
#include "game/match3/hud/boosters/glove_booster.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/pieces/bombs/airplane.h"
#include "game/match3/pieces/bombs/node_bomb.h"
#include "game/match3/pieces/mixes/i_chip_mix.h"
#include "game/match3/rules/match_three_swap_rule.h"
#include "support/engine_test.h"

#include <gmock/gmock.h>

#include <set>
#include <string>

using namespace Velder;

namespace {

class BoardSoundsTest : public Testing::EngineTest {
protected:
    BoardSoundsTest() { audio = Spawn("base: Match3/AudioAssistant")->GetComponent<AudioAssistant>(); }

    /// The sound that a template plays for a logical name, or an empty text when it plays none.
    static std::string SoundOf(const Ref<Component>& effect, const std::string& name) {
        const Ref<ContentSound> sound = effect ? effect->GetComponent<ContentSound>() : nullptr;
        const std::string* found = sound ? sound->clips.Find(name) : nullptr;
        return found ? *found : std::string();
    }

    /// A burst plays its "Destroying" sound as it goes off.
    void ExpectABurstWithItsOwnSound(const Ref<IEffect>& effect, const std::string& expected) const {
        ASSERT_TRUE(effect);
        EXPECT_TRUE(effect.Is<ParticleEffect>()) << effect->Entity()->Name() << " plays no sound as it goes off";
        EXPECT_EQ(SoundOf(effect, "Destroying"), expected) << effect->Entity()->Name();
        EXPECT_TRUE(audio->GetSoundByName(expected)) << expected;
    }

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

TEST_F(BoardSoundsTest, TheHammerThePlanesAndTheMixesGoOffWithSoundsOfTheirOwn) {
    const Ref<GloveBooster> hammer =
        Resources::Load<VelderEntity>("Match3/Boosters/Hammer")->GetComponent<GloveBooster>();
    ExpectABurstWithItsOwnSound(hammer->destroyingEffect, "hammer");

    const Ref<Airplane> plane = Resources::Load<VelderEntity>("Match3/Content/Airplane")->GetComponent<Airplane>();
    EXPECT_EQ(SoundOf(plane->mixingNodeEffect, "OnAwake"), "airplane");
    ExpectABurstWithItsOwnSound(plane->reachedTheTargetEffect, "airplane_hit");

    for (const char* mix : {"RocketCross", "WideCross", "BigExplosion", "Explosion"}) {
        SCOPED_TRACE(mix);
        const Ref<IChipMix> chipMix =
            Resources::Load<VelderEntity>(std::string("Match3/Content/Mixes/") + mix)->GetComponent<IChipMix>();
        ASSERT_TRUE(chipMix);
        ExpectABurstWithItsOwnSound(chipMix->mixEffect, "mix");
    }
}

// A special piece is heard as it is made, by a match, a mix, the dragon or a lesson, apart from the match of its chips;
// the board's first pieces stay quiet, as the session plays no sound before it has begun.
TEST_F(BoardSoundsTest, EverySpecialPieceSoundsAsItIsMade) {
    const Ref<Content> registry = Spawn("base: Match3Rules/Registry")->GetComponent<Content>();
    std::set<std::string> pieces;
    for (const Content::Item& item : registry->cItems) {
        if (item.item && item.item->GetComponent<IBomb>()) {
            pieces.insert(item.item->Name());
            const Ref<ISlotContent> content = item.item->GetComponent<ISlotContent>();
            EXPECT_EQ(SoundOf(content, "Awake"), "special") << item.item->Name();
            EXPECT_THAT(content->GetSoundNames(), testing::Contains("Awake"));
        }
    }
    const Ref<MatchThreeSwapRule> rule =
        Resources::Load<VelderEntity>("Match3Rules/SwapRule")->GetComponent<MatchThreeSwapRule>();
    for (const MatchThreeSwapRule::Combination& earned : rule->combinations) {
        EXPECT_TRUE(pieces.contains(earned.bomb->Entity()->Name())) << earned.bomb->Entity()->Name();
    }
}

// The deal of a stuck board, a chip through a teleport, the carpet spreading to a cell, a gust of wind, oil cleared
// away and the colour bomb's burst: each template maps the name that its code plays to a sound of the level's list.
TEST_F(BoardSoundsTest, TheDealTeleportsCarpetWindOilAndTheColourBurstPlaySoundsOfTheirOwn) {
    struct Case {
        const char* resource;
        const char* name;
        const char* sound;
    };
    const std::vector<Case> cases{
        {"Match3Rules/SwapRule", "Shuffle", "shuffle"}, {"Match3/Content/Teleport", "Teleport", "portal"},
        {"Match3/Content/Carpet", "Awake", "spread"},   {"Match3/Wind", "Gust", "wind"},
        {"Match3/Content/Oil", "Destroying", "bubble"}, {"Match3/Content/Effects/ColorBurst", "Destroying", "rainbow"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.resource);
        const Ref<VelderEntity> made = Resources::Load<VelderEntity>(each.resource);
        ASSERT_TRUE(made);
        EXPECT_EQ(SoundOf(made->GetComponent<ContentSound>(), each.name), each.sound);
        EXPECT_TRUE(audio->GetSoundByName(each.sound)) << each.sound;
        // Where the piece lists the names that it plays, this one is among them.
        const Ref<ISlotContent> content = made->GetComponent<ISlotContent>();
        const Ref<MatchThreeSwapRule> rule = made->GetComponent<MatchThreeSwapRule>();
        if (content || rule) {
            EXPECT_THAT(content ? content->GetSoundNames() : rule->GetSoundNames(), testing::Contains(each.name));
        }
    }
    const Ref<NodeBomb> colourBomb = Resources::Load<VelderEntity>("Match3/Content/Cake")->GetComponent<NodeBomb>();
    EXPECT_EQ(SoundOf(colourBomb->destroyingEffect, "Destroying"), "rainbow");
}

} // namespace
