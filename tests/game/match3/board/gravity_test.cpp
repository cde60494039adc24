#include "../board_fixture.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_info.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Velder;

namespace {

/// A playing session over a board built by hand.
class GravityTest : public Testing::BoardTest {
protected:
    GravityTest() {
        WriteAsset("resources/Rules.yaml", "library: { SwapRule: { MatchThreeSwapRule: ~ } }");
        Spawn("{ Content: { cItems: [Rules/SwapRule] } }");
    }

    ~GravityTest() override { SessionInfo::current = nullptr; }

    void Play(int2 size, const std::vector<int2>& cells) {
        const Ref<LevelDesign> design = Make<LevelDesign>();
        design->fieldSize = size;
        design->chipPhysic = "Straight";
        SessionInfo::current = Make<SessionInfo>(design);
        SessionInfo::current->isPlaying = true;
        for (const int2 cell : cells) {
            AddSlot(cell);
        }
        Slot::InitializeAll();
    }

    Ref<IChip> PutChip(int2 cell) { return Put<IChip>(Slot::HasSlot(cell), "{ SimpleChip: { color: Red } }"); }
};

} // namespace

TEST_F(GravityTest, AChipFallsCellByCellAcrossAHole) {
    Play({1, 4}, {{0, 0}, {0, 2}, {0, 3}});
    const Ref<IChip> chip = PutChip({0, 3});
    ASSERT_TRUE(RunUntil([&] { return Slot::HasSlot(0, 0)->Chip() == chip && !chip->falling; }, 5));
    EXPECT_FALSE(Slot::HasSlot(0, 3)->Chip());
    EXPECT_FALSE(Slot::HasSlot(0, 2)->Chip());
    EXPECT_EQ(chip->slot, Slot::HasSlot(0, 0));
}

TEST_F(GravityTest, ADestructionHoldsItsColumnAndAColourBombTheWholeBoard) {
    Play({2, 2}, {{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    const Ref<IChip> held = PutChip({0, 1});
    const Ref<IChip> free = PutChip({1, 1});
    const Ref<Velder::VelderEntity> locker = Spawn("{ Slot: ~ }");
    locker->GetTransform()->SetPosition(Slot::HasSlot(0, 0)->GetTransform()->Position());
    ISlotContent::gravityLockers.push_back(locker->GetComponent<Slot>());
    RunSeconds(1);
    EXPECT_EQ(Slot::HasSlot(0, 1)->Chip(), held);
    EXPECT_EQ(Slot::HasSlot(1, 0)->Chip(), free);

    ISlotContent::rainbowLockers.push_back(locker->GetComponent<Slot>());
    ISlotContent::gravityLockers.clear();
    RunSeconds(1);
    EXPECT_EQ(Slot::HasSlot(0, 1)->Chip(), held);
    ISlotContent::rainbowLockers.clear();
    EXPECT_TRUE(RunUntil([&] { return Slot::HasSlot(0, 0)->Chip() == held; }, 3));
}

TEST_F(GravityTest, NothingFallsIntoASwappingCellOrWhileTheLevelIsNotPlayed) {
    Play({1, 2}, {{0, 0}, {0, 1}});
    const Ref<IChip> chip = PutChip({0, 1});
    Slot::HasSlot(0, 0)->swapping = true;
    RunSeconds(0.5f);
    EXPECT_EQ(Slot::HasSlot(0, 1)->Chip(), chip);
    Slot::HasSlot(0, 0)->swapping = false;
    SessionInfo::current->isPlaying = false;
    EXPECT_FALSE(Slot::HasSlot(0, 1)->GravityReaction());
    SessionInfo::current->isPlaying = true;
    EXPECT_TRUE(Slot::HasSlot(0, 1)->GravityReaction());
    EXPECT_EQ(Slot::HasSlot(0, 0)->Chip(), chip);
    EXPECT_TRUE(chip->toLand);
}

TEST_F(GravityTest, AChipThatComesInFastFromTheSideComesToRestInsteadOfSwingingOverTheCentre) {
    Play({1, 1}, {{0, 0}});
    const Ref<IChip> chip = PutChip({0, 0});
    RunFrames(2);
    // At the top speed a frame carries the chip about 0.28 units, further than the width of the centre region, so
    // from here it would pass from one side of the centre to the other and back for ever.
    chip->velocity = 17;
    chip->GetTransform()->SetLocalPosition({0.1424f, 0, 0});
    EXPECT_TRUE(RunUntil([&] { return !chip->falling && chip->GetTransform()->LocalPosition() == Vector3::Zero; }, 2));
}

TEST_F(GravityTest, AFallingChipComesToRestInItsCellAtAnyFrameLength) {
    // A frame longer than 25 ms splits the fall into sub-steps. A loaded machine's frames come a hair over the lengths
    // that divide the budget evenly, so that the whole sub-steps leave a rounding error of it over, and a chip that
    // nears the centre there must still come to rest.
    Play({1, 1}, {{0, 0}});
    const Ref<IChip> chip = PutChip({0, 0});
    RunFrames(2);
    for (const float frame :
         {1.f / 60, std::nextafter(0.05f, 1.f), std::nextafter(0.1f, 1.f), std::nextafter(0.2f, 1.f)}) {
        for (const float speed : {1.f, 5.f, 9.f}) {
            for (int height = 20; height <= 150; height += 2) {
                chip->velocity = speed;
                chip->GetTransform()->SetLocalPosition({0, static_cast<float>(height) / 100, 0});
                bool rests = false;
                for (float waited = 0; waited < 3 && !rests; waited += frame) {
                    RunFrames(1, frame);
                    rests = !chip->falling && chip->GetTransform()->LocalPosition() == Vector3::Zero;
                }
                ASSERT_TRUE(rests) << "frames of " << frame << " s, from " << height
                                   << " hundredths above the centre at " << speed;
            }
        }
    }
}
