/*
 * Drives the board's blockers and the goals that count them through real content, checking layers,
 * pictures, scores and timing. A test draws a small board, puts pieces on it, then either hits a
 * cell or raises the project events that a departing chip would raise, and runs frames until
 * delayed effects have happened. Destructions reach the tests through a listener that logs the
 * content with its time, so a test can count them or compare their order. Several tests also
 * replace process-wide state, such as the current session, the interactive slots and the dirt
 * renderers, which has to be put back before another test runs.
 */
#include "../rules_fixture.h"
#include "engine/assets/resources.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/scene/velder_entity.h"
#include "game/match3/board/contents/dirt.h"
#include "game/match3/board/hit_context.h"
#include "game/match3/chips/destroyable_chip.h"
#include "game/match3/goals/blocker_goals.h"
#include "game/match3/goals/special_goals.h"
#include "game/match3/hud/boosters/glove_booster.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/pieces/blockers/apples.h"
#include "game/match3/pieces/blockers/gummy_bear.h"
#include "game/match3/pieces/blockers/honey.h"
#include "game/match3/pieces/blockers/ice.h"
#include "game/match3/pieces/blockers/music_generator.h"
#include "game/match3/pieces/blockers/oil.h"
#include "game/match3/pieces/blockers/pinecone.h"
#include "game/match3/pieces/blockers/sandwich.h"
#include "game/match3/pieces/blockers/teleport.h"
#include "game/match3/pieces/shared_region.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/session/project.h"

#include "engine/core/time.h"

#include <algorithm>

#include <pugixml.hpp>

using namespace Velder;

namespace {

// Shared ground for the tests. GoogleTest builds a new fixture for each test, so the log of
// destructions starts empty, while the static state of the game classes outlives the fixture and
// is restored by the destructor or at the end of the test that changed it.
class BlockersTest : public Testing::RulesTest {
protected:
    BlockersTest() {
        // The content table is filled by hand with just the prefabs used here. An entry has to be
        // pushed before Initialize runs, and a test that emits a further kind of content needs its
        // path added to this list.
        for (const char* path : {"Match3/Content/Honey",
                                 "Match3/Content/Pinecone",
                                 "Match3/Content/Ice",
                                 "Match3/Content/Oil",
                                 "Match3/Content/OilRenderers/Oils",
                                 "Match3/Content/Stone",
                                 "Match3/Content/Sandwich",
                                 "Match3/Content/SandwichLinked",
                                 "Match3/Content/MusicGenerator",
                                 "Match3/Content/Teleport",
                                 "Match3/Content/UndeadBlocker",
                                 "Match3/Content/GummyBear",
                                 "Match3/Content/Dirt",
                                 "Match3/Content/DirtRenderers/DirtLayer1",
                                 "Match3/Content/DirtRenderers/DirtLayer2",
                                 "Match3/Content/Apples",
                                 "Match3/Content/ExplodingTarget",
                                 "Match3/Content/ExplodingTargetChip",
                                 "Match3/Content/Effects/StoneBurst",
                                 "Match3/Content/Effects/CookieBurst",
                                 "Match3/Content/Effects/DirtBurst"}) {
            Content::main->cItems.push_back({Resources::Load<VelderEntity>(path), path});
        }
        Content::main->Initialize();
        // The time is stored beside the content because the linked sandwiches are checked for the
        // gap between one destruction and the next. Content may be logged more than once: a music
        // generator raises this event for each note.
        Project::onSlotContentDestroyed.Add(
            &listener, [this](const Ref<ISlotContent>& content) { destroyed.push_back({content, Time::Now()}); });
    }

    ~BlockersTest() override {
        // Some tests and the apples fixture reset this optional, so it is filled again here
        // whichever test ran. The dirt renderers are static too and would otherwise carry one
        // test's board into the next.
        Slot::interactive.emplace();
        Dirt::renderers = {};
    }

    /// Sets a template up on a cell as the board builder does, with the design's "layer" and other parameters.
    template <class T>
    Ref<T> Place(const char* name, int2 cell, int layers = 1, std::optional<int2> target = {}) {
        // Order matters: the piece is emitted, then bound to its cell or cells, and only then
        // given its design record, so the setup that reads "layer" and "target" already finds it
        // on the board.
        const Ref<T> content = Content::Emit<T>(name);
        if constexpr (std::is_base_of_v<IBigObject, T>) {
            content->BigSetup(At(cell.x, cell.y));
        } else {
            // Pieces that span several cells go through BigSetup with the given cell as their
            // origin; for example, a tree placed at (1, 1) takes (1, 1) to (2, 2). The choice is
            // made at compile time, so T needs only the setup method of its own kind.
            content->Setup(At(cell.x, cell.y));
        }
        const Ref<SlotContent> record = Make<SlotContent>(name, SlotContent::Type::Block);
        record->Item("layer")->SetInt(layers);
        // Without a target the record's "target" item is left untouched, which is how a teleport
        // with no destination is made.
        if (target) {
            record->Item("target")->Coordinate = *target;
        }
        // Content that does not take a design record ends its setup here, and the layers argument
        // then has no effect on it.
        if constexpr (std::is_base_of_v<INeedToBeSetup, T>) {
            content->OnSetupByContentInfo(At(cell.x, cell.y), record);
        }
        return content;
    }

    /// The chip of a cell beginning to go, and then gone, as a blow of that reason destroys it.
    void ChipGoes(int2 cell, HitReason reason, bool gone = false) {
        // The cell must hold a chip, since its context is written straight away. Only one of the
        // two events is raised per call and the chip itself is not removed, so a test can raise
        // the "prepare" phase and the "gone" phase separately for the same chip and see which one
        // a blocker answers.
        const Ref<ISlotContent> chip = At(cell.x, cell.y)->Chip();
        chip->context = Make<HitContext>(At(cell.x, cell.y), At(cell.x, cell.y), reason);
        (gone ? Project::onSlotContentDestroyed : Project::onSlotContentPrepareToDestroy).Raise(chip);
    }

    // Counts log entries for this very object, not for its kind, so two honeys on one board are
    // told apart.
    int TimesDestroyed(const Ref<ISlotContent>& content) const {
        return static_cast<int>(
            std::ranges::count_if(destroyed, [&](const auto& entry) { return entry.first == content; }));
    }

    std::vector<std::pair<Ref<ISlotContent>, float>> destroyed;
};

TEST_F(BlockersTest, HoneyBreaksWithBlastsBesideItAsTheyBeginAndWithOtherBlowsOnceTheChipIsGone) {
    // The last string is row y = 0 and the first is the highest row, so here (0, 0) is G and (2,
    // 1) is B. A letter puts a chip in the cell and '-' leaves the cell without one.
    DrawBoard({"RGB", "GBR"});
    const Ref<Honey> honey = Place<Honey>("Honey", {1, 0}, 3);
    EXPECT_EQ(honey->renderer->GetSprite(), Resources::Load<Sprite>("Blockers/honey_3"));

    // Three layers are spent by three different routes: a blast beside the honey at the "prepare"
    // phase takes 3 to 2, a match beside it at the "gone" phase takes 2 to 1, and a direct hit on
    // the cell takes the last. Counting a match in both phases would cost two layers for one chip.
    ChipGoes({0, 0}, HitReason::BombExplosion);
    EXPECT_EQ(honey->layer, 2);
    ChipGoes({2, 0}, HitReason::Matching);
    EXPECT_EQ(honey->layer, 2) << "a matched chip counts once it has gone";
    ChipGoes({2, 0}, HitReason::Matching, true);
    EXPECT_EQ(honey->layer, 1);
    EXPECT_EQ(honey->renderer->GetSprite(), Resources::Load<Sprite>("Blockers/honey_1"));
    ChipGoes({2, 1}, HitReason::Matching, true);
    EXPECT_EQ(honey->layer, 1) << "a diagonal chip is not beside it";

    EXPECT_EQ(At(1, 0)->Hit(Make<HitContext>(At(1, 0))), 1);
    // The block leaves its cell some time after the hit, so the test waits for it with a limit
    // instead of looking at once.
    ASSERT_TRUE(RunUntil([&] { return !At(1, 0)->block; }, 3));
    EXPECT_TRUE(At(1, 0)->Chip()) << "the chip under the honey stays";
}

TEST_F(BlockersTest, TheHammerTakesHoneyForATargetEvenWhereNoChipLiesUnderIt) {
    DrawBoard({"R-B"});
    EXPECT_FALSE(GloveBooster::IsTarget(At(1, 0)));
    Place<Honey>("Honey", {1, 0}, 1);
    EXPECT_TRUE(GloveBooster::IsTarget(At(1, 0)));
}

TEST_F(BlockersTest, APineconeBreaksOnlyWithTheHoneyAroundIt) {
    DrawBoard({"R--", "GBR"});
    const Ref<Pinecone> alone = Content::Emit<Pinecone>("Pinecone");
    alone->Setup(At(1, 1));
    const Ref<Pinecone> held = Content::Emit<Pinecone>("Pinecone");
    held->Setup(At(2, 1));
    Place<Honey>("Honey", {2, 1}, 1);

    // Two pinecones sit side by side, one bare and one under honey. The bare one scores 0 even for
    // a bomb, and stays when its neighbour's honey breaks, so only honey on the pinecone's own
    // cell frees it.
    EXPECT_EQ(At(1, 1)->Hit(Make<HitContext>(At(1, 1), At(1, 1), HitReason::BombExplosion)), 0);
    EXPECT_EQ(held->Hit(Make<HitContext>(At(2, 1))), 0) << "the honey stands";
    // This goes through the cell and so reaches the honey, whereas the line before struck the
    // pinecone directly. With a single layer the honey breaks, and the pinecone follows without a
    // further blow.
    At(2, 1)->Hit(Make<HitContext>(At(2, 1)));
    ASSERT_TRUE(RunUntil([&] { return TimesDestroyed(held) == 1; }, 3));
    EXPECT_FALSE(alone->destroying);
    EXPECT_FALSE(At(2, 1)->Chip());
}

TEST_F(BlockersTest, TheDesignsLayersAreKeptToWhatABlockerCanShow) {
    DrawBoard({"----", "RGBY"});
    struct Case {
        int asked;
        int kept;
    };
    // Requests below one are raised to 1 and those above the last picture are cut to 3. Ice keeps
    // the larger number but still shows picture 3: asked for 9, it has layer 9 and the sprite
    // ice_3.
    for (const Case& each : {Case{0, 1}, Case{-2, 1}, Case{2, 2}, Case{9, 3}}) {
        SCOPED_TRACE(each.asked);
        const Ref<Honey> honey = Place<Honey>("Honey", {0, 0}, each.asked);
        EXPECT_EQ(honey->layer, each.kept);
        EXPECT_TRUE(honey->renderer->GetSprite());
        const Ref<Ice> ice = Place<Ice>("Ice", {1, 0}, each.asked);
        EXPECT_EQ(ice->layer, std::max(1, each.asked)) << "ice may have more layers than pictures";
        EXPECT_EQ(ice->renderer->GetSprite(), Resources::Load<Sprite>("Blockers/ice_" + std::to_string(each.kept)));
        const Ref<Sandwich> sandwich = Place<Sandwich>("Sandwich", {0, 1}, each.asked);
        EXPECT_EQ(sandwich->layer, each.kept);
        // The tree's ceiling is 8, above the 3 of the others, so the case of 9 is turned into 12
        // to overshoot it clearly. The tree takes (2, 0) to (3, 1), which keeps it clear of the
        // three single-cell blockers.
        const Ref<Apples> tree = Place<Apples>("Apples", {2, 0}, each.asked == 9 ? 12 : each.asked);
        EXPECT_EQ(tree->layer, each.asked == 9 ? 8 : each.kept);
        for (const Ref<ISlotContent>& content : std::vector<Ref<ISlotContent>>{honey, ice, sandwich, tree}) {
            content->Hide();
        }
        // The next case places its blockers on the same cells, so the hidden ones are given a
        // frame first.
        RunFrames(1);
    }
}

TEST_F(BlockersTest, OilGoesWithAnyBlowWhoseCellsCoverItEvenUnderABlock) {
    DrawBoard({"RGB", "GBR"});
    std::vector<Ref<Oil>> oils;
    for (int x = 0; x < 3; ++x) {
        oils.push_back(Place<Oil>("Oil", {x, 0}));
    }
    const Ref<Oil> under = Place<Oil>("Oil", {0, 1});
    const Ref<Ice> ice = Place<Ice>("Ice", {1, 0}, 2);
    // Separate oils are drawn by one shared region, which is looked up only after some frames have
    // passed. It lists four cells here: the three of the bottom row and (0, 1).
    RunFrames(30);
    const Ref<SlotRenderer> region = SharedRegion<Oil>::sRenderer;
    ASSERT_TRUE(region);
    EXPECT_EQ(region->slots.size(), 4u);

    // Creating the context is the whole blow as far as oil is concerned: it is never passed to
    // Hit, yet the three oils in its cells start to go. The ice on (1, 0) loses nothing, because
    // no cell was struck.
    const Ref<HitContext> row =
        Make<HitContext>(At(0, 0), std::vector<Ref<Slot>>{At(0, 0), At(1, 0), At(2, 0)}, HitReason::Matching);
    for (const Ref<Oil>& oil : oils) {
        EXPECT_TRUE(oil->destroying);
    }
    EXPECT_EQ(ice->layer, 2) << "the blow itself is not dealt by the oil";
    RunFrames(10);
    // The region drops the cells of oil that has gone, leaving just the one in the upper row.
    EXPECT_EQ(region->slots, (std::vector<int2>{{0, 1}}));

    const Ref<DestroyableChip> stone = Content::Emit<DestroyableChip>("Stone");
    // The drawn chip is taken out first, so that the stone becomes the chip of that cell.
    At(2, 1)->SetChip(nullptr);
    stone->Setup(At(2, 1));
    // The blow covers the oil at (0, 1), but the stone at (2, 1) is among its cells, so creating
    // the context does not take the oil. The next blow covers only (1, 1) and misses it, and it
    // goes when its own cell is hit.
    Make<HitContext>(At(0, 1), std::vector<Ref<Slot>>{At(0, 1), At(1, 1), At(2, 1)}, HitReason::BombExplosion);
    EXPECT_FALSE(under->destroying) << "a blow that takes a stone leaves the oil to its cell's hit";
    Make<HitContext>(At(1, 1), At(1, 1), HitReason::BombExplosion);
    EXPECT_FALSE(under->destroying);
    At(0, 1)->Hit(Make<HitContext>(At(0, 1)));
    EXPECT_TRUE(under->destroying);
}

TEST_F(BlockersTest, AStoneOnOilBreaksFromTheMatchBesideItAndLeavesTheOil) {
    DrawBoard({"RGB", "GBR"});
    const Ref<DestroyableChip> stone = Content::Emit<DestroyableChip>("Stone");
    At(1, 0)->SetChip(nullptr);
    stone->Setup(At(1, 0));
    const Ref<Oil> oil = Place<Oil>("Oil", {1, 0});
    RunFrames(1);

    // The stone answers the "prepare" phase of a match in the next cell. Oil under it is judged by
    // the cells of a blow, and (1, 0) is not one of them, so it outlasts the stone.
    ChipGoes({0, 0}, HitReason::Matching);
    EXPECT_TRUE(stone->destroying);
    EXPECT_FALSE(oil->destroying);
    ASSERT_TRUE(RunUntil([&] { return TimesDestroyed(stone) == 1; }, 3));
    EXPECT_FALSE(oil->destroying);
    EXPECT_EQ(TimesDestroyed(oil), 0);
}

TEST_F(BlockersTest, ASandwichShowsOnlyItsLayerAndLosesOneForEachChipMatchedBesideIt) {
    DrawBoard({"RRR", "G-G"});
    const Ref<Sandwich> sandwich = Place<Sandwich>("Sandwich", {1, 0}, 2);
    // Layer n is shown by the object at index n - 1, with the others hidden or gone. A two-layer
    // sandwich therefore has index 1 active, index 0 inactive and nothing at index 2; after one
    // loss, index 0 takes over.
    ASSERT_EQ(sandwich->layerObjects.size(), 3u);
    EXPECT_FALSE(sandwich->layerObjects[2]) << "a layer above the design's is gone";
    EXPECT_FALSE(sandwich->layerObjects[0]->IsActiveSelf());
    EXPECT_TRUE(sandwich->layerObjects[1]->IsActiveSelf());

    ChipGoes({0, 1}, HitReason::Matching);
    EXPECT_EQ(sandwich->layer, 2) << "a diagonal chip is not beside it";
    // Unlike honey, a sandwich already loses its layer when the matched chip begins to go, so the
    // later phase is not raised here.
    ChipGoes({1, 1}, HitReason::Matching);
    EXPECT_EQ(sandwich->layer, 1);
    EXPECT_TRUE(sandwich->layerObjects[0]->IsActiveSelf());
    EXPECT_EQ(At(1, 0)->Hit(Make<HitContext>(At(1, 0))), 3);
    ASSERT_TRUE(RunUntil([&] { return TimesDestroyed(sandwich) == 1; }, 3));
    EXPECT_FALSE(At(1, 0)->block);
}

TEST_F(BlockersTest, LinkedSandwichesGoOneAfterAnotherAndLeaveThePlainOnesBesideThem) {
    DrawBoard({"-----", "-----"});
    // Four linked sandwiches form a chain along the bottom row. The plain one touches the chain
    // from above and the fifth linked one meets it only at a corner, which separates the two
    // conditions for joining: the kind and a shared side.
    std::vector<Ref<Sandwich>> row;
    for (int x = 0; x < 4; ++x) {
        row.push_back(Place<SandwichLinked>("SandwichLinked", {x, 0}, 2));
    }
    const Ref<Sandwich> plain = Place<Sandwich>("Sandwich", {1, 1}, 2);
    const Ref<Sandwich> apart = Place<SandwichLinked>("SandwichLinked", {4, 1}, 2);

    At(0, 0)->Hit(Make<HitContext>(At(0, 0)));
    EXPECT_EQ(row[0]->layer, 1);
    // The first hit took one of the struck sandwich's two layers. This one takes its last and sets
    // off the chain, in which the other three go although they were never hit themselves.
    At(0, 0)->Hit(Make<HitContext>(At(0, 0)));
    ASSERT_TRUE(RunUntil([&] { return TimesDestroyed(row[3]) == 1; }, 5));
    // The negative start marks that no sandwich has been looked at yet, so the first has no gap to
    // respect. Each later one must follow its neighbour by 0.1 seconds, less a thousandth for
    // rounding in the float times.
    float last = -1;
    for (const Ref<Sandwich>& sandwich : row) {
        const auto found = std::ranges::find_if(destroyed, [&](const auto& entry) { return entry.first == sandwich; });
        ASSERT_NE(found, destroyed.end());
        EXPECT_GE(found->second - last, last < 0 ? 0 : 0.1f - 0.001f);
        last = found->second;
    }
    EXPECT_EQ(plain->layer, 2);
    EXPECT_FALSE(plain->destroying);
    EXPECT_FALSE(apart->destroying) << "a linked sandwich on the diagonal is not beside the chain";
}

TEST_F(BlockersTest, AMusicGeneratorPlaysANoteForEachBlowButAMatchAndStays) {
    DrawBoard({"RRR", "G-G"});
    const Ref<MusicGenerator> music = Place<MusicGenerator>("MusicGenerator", {1, 0});

    const Ref<HitContext> blast = Make<HitContext>(At(1, 0), At(1, 0), HitReason::BombExplosion);
    blast->delay = 0.2f;
    EXPECT_EQ(At(1, 0)->Hit(blast), 0);
    // The destroyed event stands for a note here, not for the end of the block, so this count is
    // the number of notes played so far.
    EXPECT_EQ(TimesDestroyed(music), 0) << "the note waits for the blow's delay";
    RunSeconds(0.3f);
    EXPECT_EQ(TimesDestroyed(music), 1);

    EXPECT_EQ(At(1, 0)->Hit(Make<HitContext>(At(1, 0), At(1, 0), HitReason::Matching)), 0);
    RunFrames(3);
    EXPECT_EQ(TimesDestroyed(music), 1) << "a match on its cell plays nothing";

    // Reasons work in opposite ways by place: on the generator's own cell a blast plays and a
    // match does not, while beside it a match plays and a blast does not.
    ChipGoes({1, 1}, HitReason::Matching);
    EXPECT_EQ(TimesDestroyed(music), 2) << "a chip matched beside it plays at once";
    ChipGoes({0, 1}, HitReason::Matching);
    ChipGoes({2, 0}, HitReason::BombExplosion);
    EXPECT_EQ(TimesDestroyed(music), 2) << "a diagonal chip, or a blasted one beside it";
    EXPECT_EQ(At(1, 0)->block, music);
}

TEST_F(BlockersTest, ATeleportWithoutATargetCellLeavesTheBoard) {
    DrawBoard({"RG.", "BRG"});
    // The '.' at (2, 1) means that the board has no cell there, so the target cannot be found and
    // the teleport takes itself off. Leaving the target out altogether ends the same way, and no
    // teleport remains among the live content.
    Place<Teleport>("Teleport", {0, 1}, 1, int2{2, 1});
    EXPECT_FALSE(At(0, 1)->Find<Teleport>());
    Place<Teleport>("Teleport", {1, 1});
    EXPECT_FALSE(At(1, 1)->Find<Teleport>());
    EXPECT_FALSE(ILiveContent::Contains<Teleport>());

    const Ref<Teleport> teleport = Place<Teleport>("Teleport", {0, 1}, 1, int2{2, 0});
    ASSERT_TRUE(teleport);
    EXPECT_EQ(teleport->target, At(2, 0));
    EXPECT_EQ(teleport->exit->Parent(), At(2, 0)->GetTransform()) << "its exit marks the target cell";
}

TEST_F(BlockersTest, ATeleportMovesAChipThatHasComeToRestOnlyWhileTheBoardFalls) {
    DrawBoard({"R-", "B-"});
    const Ref<Teleport> teleport = Place<Teleport>("Teleport", {0, 1}, 1, int2{1, 0});
    const Ref<IChip> chip = At(0, 1)->Chip();
    // With gravity off in the chip's cell, its arrival in (1, 0) can be put down to the teleport
    // and not to a fall.
    At(0, 1)->gravity = false;
    const Ref<SessionInfo> session = Make<SessionInfo>(Make<LevelDesign>());
    session->rule = rule;
    SessionInfo::current = session;
    session->isPlaying = true;
    // The teleport works from the mode of the current session's rule, so the session has to be
    // playing and share the fixture's rule before changing the mode has an effect.
    rule->mode = PlayingMode::Wait;
    RunFrames(5);
    EXPECT_EQ(At(0, 1)->Chip(), chip) << "not while the board waits";

    rule->mode = PlayingMode::Gravity;
    // An ice can hold the chip, but a block in either cell keeps the teleport from looking at all.
    const Ref<Ice> ice = Place<Ice>("Ice", {1, 0}, 1);
    RunSeconds(0.5f);
    EXPECT_EQ(At(0, 1)->Chip(), chip);
    // The last look starts at -10 and is written only when the teleport examines its cell. Finding
    // it unchanged shows that neither the waiting mode nor the blocked target got as far as a
    // look, which the chip's staying put could not show by itself.
    EXPECT_EQ(teleport->lastTime, -10) << "no look was taken";
    At(1, 0)->DetachContent(ice);

    // A chip 0.3 from the centre of its cell is still on its way and one at 0.2 counts as arrived,
    // so the limit lies between them. The look is taken and its time noted even when the chip is
    // too far off.
    chip->GetTransform()->SetPosition(At(0, 1)->GetTransform()->Position() + Vector3(0.3f, 0, 0));
    RunFrames(1);
    EXPECT_EQ(At(0, 1)->Chip(), chip) << "not before it is near its cell";
    const float looked = teleport->lastTime;
    EXPECT_GT(looked, 0);
    RunSeconds(0.1f);
    EXPECT_EQ(teleport->lastTime, looked) << "looks are 0.15 seconds apart";
    chip->GetTransform()->SetPosition(At(0, 1)->GetTransform()->Position() + Vector3(0.2f, 0, 0));
    // At 0.1 seconds after the last look the teleport was still pausing; another 0.2 brings it to
    // 0.3, past the 0.15 pause, so a new look finds the chip in reach and moves it.
    RunSeconds(0.2f);
    EXPECT_EQ(At(1, 0)->Chip(), chip);
    EXPECT_FALSE(At(0, 1)->Chip());
    // The session is static and ~BlockersTest does not clear it, so the test that set it lets it
    // go.
    SessionInfo::current = nullptr;
}

TEST_F(BlockersTest, ATeleportRefusesAFullTargetAndABlockThatHoldsNoChip) {
    DrawBoard({"RG-", "B--"});
    const Ref<IChip> chip = At(0, 1)->Chip();
    // Called directly, the move needs no playing session or falling board. Its three targets are a
    // cell with a chip, an empty one under a sandwich and an empty one under ice; only the last
    // takes the chip, which is put at the cell's position at once.
    EXPECT_FALSE(Teleport::TeleportChip(chip, At(1, 1)));
    Place<Sandwich>("Sandwich", {2, 1}, 1);
    EXPECT_FALSE(Teleport::TeleportChip(chip, At(2, 1)));
    Place<Ice>("Ice", {1, 0}, 1);
    EXPECT_TRUE(Teleport::TeleportChip(chip, At(1, 0))) << "an ice can hold the chip";
    EXPECT_EQ(At(1, 0)->Chip(), chip);
    EXPECT_EQ(chip->GetTransform()->Position(), At(1, 0)->GetTransform()->Position());
}

TEST_F(BlockersTest, TheUndeadBlockerTakesBackItsCellWheneverAnotherBlockGoes) {
    DrawBoard({"--"});
    const Ref<UndeadBlocker> undead = Place<UndeadBlocker>("UndeadBlocker", {0, 0});
    EXPECT_EQ(At(0, 0)->UndeadBlocker, undead);
    // The honey becomes the cell's block while the undead blocker is still remembered by the slot.
    // Detaching the honey brings it back, and the second cell, with no undead blocker of its own,
    // simply ends up without a block.
    const Ref<Honey> honey = Place<Honey>("Honey", {0, 0}, 1);
    EXPECT_EQ(At(0, 0)->block, honey);
    At(0, 0)->DetachContent(honey);
    EXPECT_EQ(At(0, 0)->block, undead);

    const Ref<Honey> other = Place<Honey>("Honey", {1, 0}, 1);
    At(1, 0)->DetachContent(other);
    EXPECT_FALSE(At(1, 0)->block);
    EXPECT_EQ(undead->Hit(Make<HitContext>(At(0, 0))), 0);
    EXPECT_FALSE(undead->destroying);
}

TEST_F(BlockersTest, AGummyBearIsFreedByTheFirstBlowOnceNoDirtIsLeftOverIt) {
    DrawBoard({"RG", "BR", "GB"});
    // The bear covers two columns by three rows, which is the whole board, so a blow on any of the
    // cells used below concerns the same bear.
    const Ref<GummyBear> bear = Place<GummyBear>("GummyBear", {0, 0});
    EXPECT_EQ(bear->Shape(), (std::vector<int2>{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}));
    EXPECT_EQ(bear->GetSlots().size(), 6u);

    // Dirt is a modifier and not a block, so its record is written out here instead of using
    // Place. It covers (1, 2), one of the bear's six cells, and that is enough to make a blow on
    // (0, 0) score 0.
    const Ref<Dirt> dirt = Content::Emit<Dirt>("Dirt");
    dirt->Setup(At(1, 2));
    const Ref<SlotContent> record = Make<SlotContent>("Dirt", SlotContent::Type::Modifier);
    record->Item("layer")->SetInt(1);
    dirt->OnSetupByContentInfo(At(1, 2), record);

    EXPECT_EQ(bear->Hit(Make<HitContext>(At(0, 0))), 0);
    EXPECT_FALSE(bear->destroying);
    EXPECT_EQ(dirt->Hit(Make<HitContext>(At(1, 2))), dirt->DestroyReward());
    const Ref<GummyBearGoal> goal = Spawn("{ GummyBearGoal: {} }")->GetComponent<GummyBearGoal>();
    goal->count = 1;
    const Ref<SessionInfo> session = Make<SessionInfo>(Make<LevelDesign>());
    session->goals.push_back(goal);
    SessionInfo::current = session;

    // No frame has run since the dirt was struck, so it may still be on its way out. Dirt that is
    // already breaking is not counted as cover, and the blow scores 10 and frees the bear.
    EXPECT_EQ(bear->Hit(Make<HitContext>(At(1, 1))), 10) << "breaking dirt no longer holds it";
    ASSERT_TRUE(RunUntil([&] { return goal->count == 0; }, 3));
    ASSERT_TRUE(RunUntil([&] { return TimesDestroyed(bear) == 1; }, 3));
    for (const Ref<Slot>& cell : {At(0, 0), At(1, 2)}) {
        EXPECT_FALSE(cell->Find<GummyBear>());
    }
    SessionInfo::current = nullptr;
}

TEST_F(BlockersTest, TheTreeGoalCountsEachTreesApplesOnceAndStopsListeningWhenNoneAreLeft) {
    Slot::interactive.reset();
    DrawBoard({"--R--", "--G--"});
    const Ref<ApplesGoal> goal = Spawn("{ ApplesGoal: {} }")->GetComponent<ApplesGoal>();
    goal->SetInfo(Make<LevelGoalInfo>(), nullptr, false);
    EXPECT_EQ(goal->count, 0) << "no amount is read from the level";
    const Ref<Apples> full = Place<Apples>("Apples", {0, 0}, 3);
    const Ref<Apples> last = Place<Apples>("Apples", {3, 0}, 1);

    // The goal counts by cell, and a tree fills four, so the factor of 0.25 makes the four cells
    // add up to one tree's share: 8 + 4 = 12 gives 3. With only the smaller tree left, 4 x 0.25
    // gives 1.
    Project::onChangeLayer.Raise(full);
    EXPECT_EQ(goal->count, 3) << "(4 x 2 + 4 x 1) x 0.25";
    // The tree has to be off the board before its destruction is announced, because the goal
    // recounts what is standing when it hears the event.
    full->Hide();
    RunFrames(1);
    Project::onSlotContentDestroyed.Raise(full);
    EXPECT_EQ(goal->count, 1);
    last->Hide();
    RunFrames(1);
    Project::onSlotContentDestroyed.Raise(last);
    EXPECT_EQ(goal->count, 0);

    // Reaching 0 ends the goal's listening, so a tree that appears afterwards cannot reopen a goal
    // already met.
    const Ref<Apples> late = Place<Apples>("Apples", {0, 0}, 2);
    Project::onChangeLayer.Raise(late);
    Project::onSlotContentDestroyed.Raise(late);
    EXPECT_EQ(goal->count, 0) << "the goal no longer listens";
}

TEST_F(BlockersTest, TheOilGoalRecountsAtEachNewMoveAndStopsListeningWhenTheOilIsGone) {
    DrawBoard({"RGB", "GBR"});
    const Ref<OilGoal> goal = Spawn("{ OilGoal: {} }")->GetComponent<OilGoal>();
    goal->SetInfo(Make<LevelGoalInfo>(), nullptr, false);
    const Ref<Oil> first = Place<Oil>("Oil", {0, 0});
    EXPECT_EQ(goal->count, 0) << "nothing is counted before the first move";

    Project::onStartWaitingNextMove.Raise();
    // The amount comes from a count of the oil on the board at each new move, not from the level
    // or from events of single oils. It can therefore rise from 1 to 2 when oil spreads, until a
    // count of 0 ends the listening.
    EXPECT_EQ(goal->count, 1);
    const Ref<Oil> spread = Place<Oil>("Oil", {1, 0});
    Project::onStartWaitingNextMove.Raise();
    EXPECT_EQ(goal->count, 2) << "oil that spreads counts too";

    first->Hide();
    spread->Hide();
    RunFrames(1);
    Project::onStartWaitingNextMove.Raise();
    EXPECT_EQ(goal->count, 0);
    Place<Oil>("Oil", {2, 0});
    Project::onStartWaitingNextMove.Raise();
    EXPECT_EQ(goal->count, 0) << "the goal no longer listens";
}

TEST_F(BlockersTest, TheExplodingTargetGoalStartsAtOneAndCountsHalfTheBlowsLeftOnceThePanelIsBuilt) {
    Slot::interactive.reset();
    DrawBoard({"RGB", "--B"});
    const Ref<ExplodingTargetGoal> goal = Spawn("{ ExplodingTargetGoal: {} }")->GetComponent<ExplodingTargetGoal>();
    goal->SetInfo(Make<LevelGoalInfo>(), nullptr, false);
    EXPECT_EQ(goal->count, 1);
    const Ref<ExplodingTarget> target = Content::Emit<ExplodingTarget>("ExplodingTarget");
    // The blows are set before the setup calls, which derive the target's layer from them.
    target->hits = 3;
    target->BigSetup(At(0, 0));
    target->OnSetupByContentInfo(At(0, 0), Make<SlotContent>("ExplodingTarget", SlotContent::Type::Block));
    const Ref<SessionInfo> session = Make<SessionInfo>(Make<LevelDesign>());
    session->goals.push_back(goal);
    SessionInfo::current = session;

    // Until the panel is built the count is a placeholder of 1, which keeps the goal from looking
    // met. With the session current, this event replaces it by 2 cells x 3 blows / 2 = 3.
    Project::onTargetCountersUpdated.Raise();
    EXPECT_EQ(goal->count, 3) << "three blows on each of its two cells, halved";
    // Cells under the target are worth 100 to the goal and a cell outside it nothing; (1, 0) is
    // the target's second cell, so its whole area counts.
    EXPECT_EQ(goal->GetAssess(At(1, 0)), 100);
    EXPECT_EQ(goal->GetAssess(At(2, 0)), 0);
    SessionInfo::current = nullptr;
}

// The level's panel is built again whenever a resource bar has stood over it, as the out-of-moves offer's coins do.
TEST_F(BlockersTest, TheExplodingTargetGoalKeepsThePiecesClearedWhenThePanelIsBuiltAgain) {
    Slot::interactive.reset();
    DrawBoard({"RGB", "GRG"});
    const Ref<ExplodingTargetGoal> goal =
        Spawn("{ ExplodingTargetGoal: { target: Match3/Content/ExplodingTargetChip } }")
            ->GetComponent<ExplodingTargetGoal>();
    goal->SetInfo(Make<LevelGoalInfo>(), nullptr, false);
    const Ref<ExplodingTarget> target = Place<ExplodingTarget>("ExplodingTarget", {0, 0});
    target->hits = 2;
    const Ref<SessionInfo> session = Make<SessionInfo>(Make<LevelDesign>());
    session->goals.push_back(goal);
    SessionInfo::current = session;
    Project::onTargetCountersUpdated.Raise();
    ASSERT_EQ(goal->count, 2);

    // The target has gone and left its pieces; the player clears one of them.
    target->Hide();
    RunFrames(1);
    // Both cells are emptied by hand, so a fresh count of the board would find no target left to
    // add up.
    At(0, 0)->block = nullptr;
    At(1, 0)->block = nullptr;
    // The piece is never set on a cell, as the goal recognises it by its kind when the event is
    // raised and takes 2 down to 1.
    const Ref<ISlotContent> piece = Content::Emit<ISlotContent>("ExplodingTargetChip");
    Project::onSlotContentPrepareToDestroy.Raise(piece);
    ASSERT_EQ(goal->count, 1);

    // A second build must not count afresh: with the target gone that would give 0 and finish the
    // goal while a piece is still owed.
    Project::onTargetCountersUpdated.Raise();
    EXPECT_EQ(goal->count, 1) << "the piece still on the board is still asked for";
    EXPECT_FALSE(goal->IsComplete());
    SessionInfo::current = nullptr;
}

TEST_F(BlockersTest, ASnapshotKeepsTheLayersLeftAndTheTeleportsTargetCell) {
    DrawBoard({"RRR", "GBG", "BGB"});
    const Ref<Sandwich> sandwich = Place<Sandwich>("Sandwich", {1, 0}, 2);
    ChipGoes({1, 1}, HitReason::Matching);
    ASSERT_EQ(sandwich->layer, 1);
    const Ref<Teleport> teleport = Place<Teleport>("Teleport", {0, 2}, 1, int2{2, 1});
    ASSERT_TRUE(teleport);

    // Writes the live content to XML and reads it into a blank record. Deserialize fills the
    // record, not the piece, so what is compared is the design from which a restored board would
    // be set up.
    const auto readBack = [](ISlotContent& content) {
        pugi::xml_document document;
        pugi::xml_node element = document.append_child(content.Name().c_str());
        content.Serialize(element);
        const Ref<SlotContent> record = Make<SlotContent>(content.Name(), SlotContent::Type::Block);
        content.Deserialize(element, record);
        return record;
    };
    EXPECT_EQ(readBack(*sandwich)->Item("layer")->Int(), 1);
    EXPECT_EQ(readBack(*teleport)->Item("target")->Coordinate, (int2{2, 1}));

    // With the cell reference gone, the stored coordinates are written instead, so the target
    // survives even when its slot cannot be named.
    teleport->target = nullptr;
    teleport->target_postion = {1, 2};
    EXPECT_EQ(readBack(*teleport)->Item("target")->Coordinate, (int2{1, 2})) << "without its cell, the cell it names";

    const Ref<Dirt> dirt = Content::Emit<Dirt>("Dirt");
    dirt->Setup(At(2, 2));
    const Ref<SlotContent> design = Make<SlotContent>("Dirt", SlotContent::Type::Modifier);
    design->Item("layer")->SetInt(2);
    dirt->OnSetupByContentInfo(At(2, 2), design);
    EXPECT_EQ(readBack(*dirt)->Item("layer")->Int(), 2);

    pugi::xml_document document;
    pugi::xml_node unreadable = document.append_child("Dirt");
    unreadable.append_attribute("layer") = "two";
    EXPECT_THROW(dirt->Deserialize(unreadable, Make<SlotContent>("Dirt", SlotContent::Type::Modifier)), FormatException)
        << "dirt without a number of layers";
}

// Adds a tree of eight apples in the middle of a four by four board. It covers (1, 1) to (2, 2),
// the cells drawn without chips, and has chips on all sides to break beside it. The base
// constructor has already loaded the content by the time the tree is placed.
class ApplesTest : public BlockersTest {
protected:
    ApplesTest() {
        Slot::interactive.reset();
        DrawBoard({"RGBY", "G--B", "B--G", "RRRY"});
        tree = Place<Apples>("Apples", {1, 1}, 8);
    }

    // Counts what the player would see, apart from the layer number, so a test can check that the
    // two agree.
    int ApplesShown() const {
        return static_cast<int>(std::ranges::count_if(
            tree->appleList, [](const Ref<SpriteRenderer>& apple) { return apple->Entity()->IsActiveSelf(); }));
    }

    Ref<Apples> tree;
};

TEST_F(ApplesTest, ATreesSnapshotHoldsTheApplesLeft) {
    // One apple is lost first, so the 7 read back can only be the amount left and not the 8 of the
    // design.
    ChipGoes({1, 0}, HitReason::Matching);
    pugi::xml_document document;
    pugi::xml_node element = document.append_child("Apples");
    tree->Serialize(element);
    const Ref<SlotContent> record = Make<SlotContent>("Apples", SlotContent::Type::Block);
    tree->Deserialize(element, record);
    EXPECT_EQ(record->Item("layer")->Int(), 7);
}

TEST_F(ApplesTest, EachChipBrokenBesideTheTreeButByABlastKnocksAnAppleOff) {
    for (const int2 cell : {int2{1, 1}, int2{2, 2}, int2{2, 1}, int2{1, 2}}) {
        EXPECT_EQ(At(cell.x, cell.y)->block, tree);
    }
    // Two cells along each of the four sides make eight; the four corner cells are left out, which
    // is why (0, 0) has no effect below.
    EXPECT_EQ(tree->hitterSlots.size(), 8u);

    ChipGoes({0, 0}, HitReason::Matching);
    EXPECT_EQ(tree->layer, 8) << "a diagonal chip is not beside it";
    ChipGoes({1, 0}, HitReason::Matching);
    ChipGoes({2, 0}, HitReason::Matching);
    EXPECT_EQ(tree->layer, 6);
    // Apples leave from the end of the list: going from 8 layers to 6 hides indices 7 and 6.
    EXPECT_FALSE(tree->appleList[7]->Entity()->IsActiveSelf());
    EXPECT_FALSE(tree->appleList[6]->Entity()->IsActiveSelf());
    EXPECT_EQ(ApplesShown(), 6);
    // A blast beside the tree is ignored here because blasts count through the tree's own cells
    // when those are hit. Other reasons, such as a match or a reaction, take an apple when the
    // chip beside it begins to go.
    ChipGoes({0, 1}, HitReason::BombExplosion);
    EXPECT_EQ(tree->layer, 6);
    ChipGoes({3, 2}, HitReason::Reaction);
    EXPECT_EQ(tree->layer, 5);
}

TEST_F(ApplesTest, EveryCellOfTheTreeThatABlastCoversTakesAnAppleAndTheLastOneTakesTheTree) {
    // One context is reused for the four hits and each still takes an apple, 8 down to 4, so the
    // tree does not limit a blast to a single loss.
    const Ref<HitContext> blast = Make<HitContext>(At(0, 0), std::vector<Ref<Slot>>{}, HitReason::BombExplosion);
    for (const int2 cell : {int2{1, 1}, int2{2, 1}, int2{1, 2}, int2{2, 2}}) {
        EXPECT_EQ(At(cell.x, cell.y)->Hit(blast), 0);
    }
    EXPECT_EQ(tree->layer, 4);
    tree->layer = 1;
    const Ref<SpriteRenderer> last = tree->appleList[0];
    At(2, 2)->Hit(blast);
    EXPECT_TRUE(tree->destroying);
    // The end has two stages: the last apple disappears first, and only later is the tree reported
    // destroyed and its four cells freed. The apple is fetched beforehand so that it can be
    // watched on its own.
    ASSERT_TRUE(RunUntil([&] { return !last->Entity()->IsActiveSelf(); }, 3)) << "the last apple goes with the tree";
    EXPECT_EQ(TimesDestroyed(tree), 0);
    ASSERT_TRUE(RunUntil([&] { return TimesDestroyed(tree) == 1; }, 3));
    for (const int2 cell : {int2{1, 1}, int2{2, 1}, int2{1, 2}, int2{2, 2}}) {
        EXPECT_FALSE(At(cell.x, cell.y)->block);
    }
}

TEST_F(ApplesTest, AnExplodingTargetCoversItsOwnSizeAndTurnsChipsIntoPiecesWhenItGoes) {
    tree->Hide();
    RunFrames(1);
    // Hiding the tree is followed by clearing its four cells by hand, so the target is set up on
    // cells that no longer name the tree as their block.
    At(1, 1)->block = nullptr;
    At(2, 1)->block = nullptr;
    At(1, 2)->block = nullptr;
    At(2, 2)->block = nullptr;
    const Ref<ExplodingTarget> target = Content::Emit<ExplodingTarget>("ExplodingTarget");
    target->hits = 2;
    target->BigSetup(At(1, 1));
    target->OnSetupByContentInfo(At(1, 1), Make<SlotContent>("ExplodingTarget", SlotContent::Type::Block));
    EXPECT_EQ(At(2, 1)->block, target);
    EXPECT_FALSE(At(1, 2)->block);
    EXPECT_EQ(target->layer, 2);
    EXPECT_EQ(target->appleList.size(), 2u) << "a light for each blow";

    // The two blows land on different cells but draw on the same two layers, so together they
    // finish the target.
    At(1, 1)->Hit(Make<HitContext>(At(1, 1)));
    At(2, 1)->Hit(Make<HitContext>(At(2, 1)));
    ASSERT_TRUE(RunUntil([&] { return TimesDestroyed(target) == 1; }, 3));
    int pieces = 0;
    for (const auto& [position, cell] : Slot::all) {
        const Ref<IChip> chip = cell->Chip();
        // The && binds before the conditional, and a cell without a chip stops there without
        // asking for a name.
        pieces += chip && chip->Name() == "ExplodingTargetChip" ? 1 : 0;
    }
    EXPECT_EQ(pieces, 4) << "four chips, drawn at random, became pieces";
}

TEST_F(ApplesTest, AnExplodingTargetOnABoardWithoutColouredChipsLeavesNothing) {
    tree->Hide();
    RunFrames(1);
    for (const auto& [position, cell] : Slot::all) {
        if (const Ref<IChip> chip = cell->Chip()) {
            // The chip is detached before it is killed, so the cell no longer refers to it; the
            // local reference keeps it reachable for the second call.
            cell->DetachContent(chip);
            chip->Kill();
        }
        cell->block = nullptr;
    }
    const Ref<ExplodingTarget> target = Place<ExplodingTarget>("ExplodingTarget", {0, 0});
    // One layer is forced so that a single hit ends the target. With no chips to turn into pieces,
    // it must still finish and leave the cells empty.
    target->layer = 1;
    At(0, 0)->Hit(Make<HitContext>(At(0, 0)));
    ASSERT_TRUE(RunUntil([&] { return TimesDestroyed(target) == 1; }, 3));
    for (const auto& [position, cell] : Slot::all) {
        EXPECT_FALSE(cell->Chip());
    }
}

} // namespace
