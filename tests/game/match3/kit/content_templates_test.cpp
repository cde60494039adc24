/*
 * Checks that the board and effect templates on disk load with the component their users look up,
 * and that the level registry lists a few of them. The first test loads each prefab by path; the
 * second spawns the registry asset and queries it through the static Content lookups.
 */
#include "engine/assets/resources.h"
#include "engine/scene/instantiate.h"
#include "game/match3/board/contents/i_slot_content.h"
#include "game/match3/chips/i_chip.h"
#include "game/match3/effects/bursts/score_effect.h"
#include "game/match3/effects/i_effect.h"
#include "game/match3/kit/content/content.h"
#include "support/engine_test.h"

using namespace Velder;

namespace {

using ContentTemplatesTest = Testing::EngineTest;

TEST_F(ContentTemplatesTest, EveryBoardTemplateLoadsAndCopiesCleanly) {
    for (const char* path : {"Match3/Content/SimpleChip", "Match3/Content/Stone", "Match3/Content/WishStone",
                             "Match3/Content/ExplodingTargetChip", "Match3/Content/Generator",
                             "Match3/Content/GeneratorExtended", "Match3/Content/Dirt"}) {
        // Puts the path into any failure message, since the same assertions run for every entry.
        SCOPED_TRACE(path);
        const Ref<VelderEntity> prefab = Resources::Load<VelderEntity>(path);
        // The lines below dereference the prefab, so a template that fails to load ends the whole
        // test and later paths go unchecked.
        ASSERT_TRUE(prefab);
        EXPECT_TRUE(prefab->GetComponent<ISlotContent>());
        EXPECT_TRUE(Instantiate(prefab));
    }
    for (const char* path : {"ChipBurst", "StoneBurst", "CookieBurst", "LineBeam", "LineStart", "Flash", "Score",
                             "Spark", "Collection", "Rocket", "DirtBurst"}) {
        SCOPED_TRACE(path);
        const Ref<VelderEntity> prefab = Resources::Load<VelderEntity>(std::string("Match3/Content/Effects/") + path);
        ASSERT_TRUE(prefab);
        EXPECT_TRUE(prefab->GetComponent<IEffect>());
    }
}

TEST_F(ContentTemplatesTest, TheLevelRegistryListsTheBoardTemplatesWithThePlainChipFirst) {
    Spawn("base: Match3Rules/Registry");
    // With no name given, the lookup answers with the first template of that type, so SimpleChip
    // has to stay ahead of other chips in the registry.
    EXPECT_EQ(Content::GetPrefab<IChip>()->Name(), "SimpleChip");
    EXPECT_TRUE(Content::GetPrefab("Generator"));
    EXPECT_TRUE(Content::GetPrefab("GeneratorExtended"));
    EXPECT_TRUE(Content::GetPrefab("ExplodingTargetChip"));
    EXPECT_TRUE(Content::GetPrefab<ScoreEffect>());
}

} // namespace
