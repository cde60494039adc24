/*
 * Writes small level documents as assets, asks for a level through the static calls PlayLevel and
 * TestLevel, then spawns the component that does the loading. The request is visible in
 * Preferences keys and static flags, and the result in LevelDesign::selected, so a test has to
 * place its file and its request before it spawns the assistant. Loading happens in the frames
 * after the spawn, which is why the loading tests run two frames before they look at the result.
 * Failed loads are checked by the logged error and by a selection that stays empty.
 */
#include "engine/core/preferences.h"
#include "engine/scene/scene_object.h"
#include "game/match3/levels/level_assistant.h"
#include "game/match3/levels/level_design.h"
#include "support/engine_test.h"

using namespace Velder;

namespace {

class LevelAssistantTest : public Testing::EngineTest {
protected:
    Ref<LevelAssistant> SpawnAssistant() { return Spawn("{ LevelAssistant: {} }")->GetComponent<LevelAssistant>(); }
};

// The smallest document these tests load with success: one empty cell, number 7 and 12 moves.
constexpr const char* levelSeven =
    R"x(<level type="" bonus="" number="7" deep="0" color="5" size="(5, 5)" moves="12" path="">)x"
    R"x(<parameters/><goals/><extensions/><slots><slot position="(0, 0)"/></slots></level>)x";

} // namespace

TEST_F(LevelAssistantTest, APendingLevelIsReadFromItsFileOneFrameAfterTheSceneStarts) {
    WriteAsset("resources/Levels/level_7.xml", levelSeven);
    // The key has to exist beforehand, so that its absence at the end shows that loading removed
    // it.
    Preferences::SetInt("TestLevel", 1);
    LevelAssistant::PlayLevel(7, "Normal");
    EXPECT_EQ(Preferences::GetInt("TestLevelNumber"), 7);
    EXPECT_EQ(LevelAssistant::Origin, "Normal");

    SpawnAssistant();
    // Spawning alone selects nothing; a caller that needs the design has to let frames pass first.
    EXPECT_FALSE(LevelDesign::selected);
    RunFrames(2);

    ASSERT_TRUE(LevelDesign::selected);
    EXPECT_EQ(LevelDesign::selected->number, 7);
    EXPECT_EQ(LevelDesign::selected->movesCount, 12);
    EXPECT_FALSE(Preferences::HasKey("TestLevel"));
}

TEST_F(LevelAssistantTest, AFileHoldingAnotherLevelPlaysAsTheLevelAskedFor) {
    // A level's temporary stand-in, copied from level seven: its retry and goals must be those of level twelve.
    WriteAsset("resources/Levels/level_12.xml", levelSeven);
    LevelAssistant::PlayLevel(12, "Normal");
    SpawnAssistant();
    RunFrames(2);
    ASSERT_TRUE(LevelDesign::selected);
    // The number comes from the request and replaces the 7 in the file, while the 12 moves are
    // still the file's own.
    EXPECT_EQ(LevelDesign::selected->number, 12);
    EXPECT_EQ(LevelDesign::selected->movesCount, 12);
}

TEST_F(LevelAssistantTest, TheTestEntryMarksTheLevelAsOneFromTheEditor) {
    LevelAssistant::TestLevel(3);
    EXPECT_TRUE(LevelAssistant::testLevel);
    EXPECT_TRUE(LevelAssistant::fromLevelEditor);
    EXPECT_EQ(Preferences::GetInt("TestLevelNumber"), 3);
    EXPECT_EQ(Preferences::GetInt("LevelFromEditor"), 1);
}

TEST_F(LevelAssistantTest, AMissingOrDamagedLevelIsLoggedAndStartsNothing) {
    struct Case {
        const char* file;
        const char* contents;
        const char* logged;
    };
    // The null file name means that nothing is written for level 108, so its asset is absent.
    // Level 109 is XML cut off inside its tag, and level 110 is well-formed XML whose number is
    // not numeric.
    for (const Case& c : {Case{nullptr, nullptr, "There is no level at \"Levels/level_108\""},
                          Case{"resources/Levels/level_109.xml", "<level number=\"9\"", "cannot be read"},
                          Case{"resources/Levels/level_110.xml", "<level number=\"x\"/>", "cannot be read"}}) {
        if (c.file) {
            WriteAsset(c.file, c.contents);
        }
        ExpectLoggedError(c.logged);
    }
    for (const int number : {108, 109, 110}) {
        LevelAssistant::PlayLevel(number, "Normal");
        const Ref<LevelAssistant> assistant = SpawnAssistant();
        RunFrames(2);
        EXPECT_FALSE(LevelDesign::selected) << number;
        EXPECT_FALSE(LevelAssistant::testLevel) << number;
        // Takes this round's assistant down, so that it does not linger beside the one spawned for
        // the next number.
        Destroy(Ref<VelderEntity>(assistant->Entity()));
    }
}

TEST_F(LevelAssistantTest, AFlagThatIsNeitherOneNorZeroIsLoggedWithItsFileAndAttribute) {
    WriteAsset("resources/Levels/level_111.xml", R"x(<level number="111" type="" bonus="" deep="yes"/>)x");
    // The document also lacks color, size and moves, yet the error names the flag, its value and
    // its file.
    ExpectLoggedError(R"x(The level "Levels/level_111" cannot be read: the attribute "deep" holds "yes")x");
    LevelAssistant::PlayLevel(111, "Normal");
    SpawnAssistant();
    RunFrames(2);
    EXPECT_FALSE(LevelDesign::selected);
}

TEST_F(LevelAssistantTest, GetDesignCountsFromOne) {
    const Ref<LevelAssistant> assistant = SpawnAssistant();
    // Number 1 maps to index 0. With two designs, 0 and 3 are just outside the range on either
    // side and give null instead of failing.
    assistant->designs = {Make<LevelDesign>(), Make<LevelDesign>()};
    EXPECT_FALSE(assistant->GetDesign(0));
    EXPECT_EQ(assistant->GetDesign(1), assistant->designs[0]);
    EXPECT_EQ(assistant->GetDesign(2), assistant->designs[1]);
    EXPECT_FALSE(assistant->GetDesign(3));
}
