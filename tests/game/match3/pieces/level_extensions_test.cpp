/*
 * Checks how the extension records of a level design change its board: walls, turned gravity and
 * wind. Build writes a record into a level's text, parses it, makes it the current session and
 * runs the field's routine to its end, after which the tests read each cell's neighbours and
 * falls. The other tests go without a built board: borders loaded from a list of designs, wall
 * coordinates worked out from bare slot records, and wind driven by raised events and counted
 * frames.
 */
#include "../rules_fixture.h"
#include "engine/animation/spline/spline_follower.h"
#include "engine/assets/resources.h"
#include "engine/render/geometry/mesh.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_assistant.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/pieces/extensions/anti_gravitation.h"
#include "game/match3/pieces/extensions/wall.h"
#include "game/match3/pieces/extensions/wind.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_info.h"
#include "game/match3/view/meshes/border_renderer.h"

using namespace Velder;

namespace {

class LevelExtensionsTest : public Testing::RulesTest {
protected:
    LevelExtensionsTest() {
        for (const char* path : {"Match3/Content/Wall", "Match3/Content/AntiGravitation"}) {
            Content::main->cItems.push_back({Resources::Load<VelderEntity>(path), path});
        }
        Content::main->Initialize();
    }

    /// Builds the board of a level of plain chips, three rows of two, with one extension record.
    [[nodiscard]] bool Build(const std::string& extension) {
        std::string document = LevelDocument({"RG", "BY", "GR"}, 20, 0, false);
        // 13 is the length of "<extensions/>". If the document lacked that tag, find would give
        // npos and replace would throw, so a record cannot go missing unnoticed.
        document.replace(document.find("<extensions/>"), 13, "<extensions>" + extension + "</extensions>");
        // The session is set before the field is created, as CreateField is given no design of its
        // own.
        SessionInfo::current = Make<SessionInfo>(LevelDesign::FromText(document));
        const RoutineHandle build = FieldAssistant::main->StartRoutine(FieldAssistant::main->CreateField());
        // False means that the routine was still running at the limit, so callers assert the
        // result before they touch a cell.
        return RunUntil([&] { return !build.IsRunning(); }, 5);
    }

    // An empty result means that the cell does not fall to that side.
    Ref<Slot> FallsInto(int x, int y, Side side) const { return At(x, y)->falling.GetOr(side); }
};

TEST_F(LevelExtensionsTest, AWallCutsBothLinksBetweenItsCellsAndIsDrawnOnItsEdge) {
    // "h" on (0,1) is its lower edge, "v" on (1,0) its left edge; "v" on (0,2) has no cell to its left.
    ASSERT_TRUE(Build(R"x(<exten type="Wall">
        <slot coord="(0, 1)"><param name="h" value="1"/></slot>
        <slot coord="(1, 0)"><param name="v" value="1"/></slot>
        <slot coord="(0, 2)"><param name="v" value="1"/></slot>
        <slot coord="(1, 2)"><param name="h" value="0"/></slot></exten>)x"));

    // The mark on (0, 1) cuts its link down to (0, 0) and the link back up; the mark on (1, 0)
    // does the same with (0, 0) to its left. A wall cut from one side only would still let one of
    // the two cells reach the other.
    EXPECT_FALSE(At(0, 1)->Near(Side::Bottom));
    EXPECT_FALSE(At(0, 0)->Near(Side::Top));
    EXPECT_FALSE(FallsInto(0, 1, Side::Bottom)) << "nothing falls through the wall";
    EXPECT_FALSE(At(0, 0)->Near(Side::Right));
    EXPECT_FALSE(At(1, 0)->Near(Side::Left));

    EXPECT_EQ(At(1, 2)->Near(Side::Bottom), At(1, 1)) << "a wall parameter of 0 is no wall";
    EXPECT_EQ(FallsInto(1, 1, Side::Bottom), At(1, 0));
    // The mark on the board's left edge cuts nothing, leaves the cell's right link alone and, as
    // the border lists below show, is not drawn.
    EXPECT_EQ(At(0, 2)->Near(Side::Right), At(1, 2));

    const std::vector<Ref<Wall>> walls = ILiveContent::GetAll<Wall>();
    // One Wall serves the whole record, however many cells it marks.
    ASSERT_EQ(walls.size(), 1u);
    const Ref<BorderRenderer> borders = walls.front()->Entity()->GetComponent<BorderRenderer>();
    EXPECT_EQ(borders->verticalBorders, (std::vector<int2>{{1, 0}}));
    EXPECT_EQ(borders->horizontalBorders, (std::vector<int2>{{0, 1}}));
}

TEST_F(LevelExtensionsTest, TheBordersOfTheLastLoadedDesignAreItsWalls) {
    std::string walled = LevelDocument({"RG", "BY", "GR"}, 20, 0, false);
    walled.replace(walled.find("<extensions/>"), 13, R"x(<extensions><exten type="Wall">
        <slot coord="(0, 1)"><param name="h" value="1"/></slot>
        <slot coord="(1, 0)"><param name="v" value="1"/></slot></exten></extensions>)x");
    const std::string plain = LevelDocument({"RG"}, 20, 0, false);
    const Ref<LevelAssistant> levels = VelderEntity::Create("Levels")->AddComponent<LevelAssistant>();
    const Ref<BorderRenderer> borders = VelderEntity::Create("Walls")->AddComponent<BorderRenderer>();
    // This old border must be gone after LoadLevel, which shows that loading replaces the lists
    // rather than adding to them.
    borders->Rebuild({{5, 5}}, {});

    // The walled design stands last, so its two walls are the ones loaded.
    levels->designs = {LevelDesign::FromText(plain), LevelDesign::FromText(walled)};
    borders->LoadLevel();
    EXPECT_EQ(borders->verticalBorders, (std::vector<int2>{{1, 0}}));
    EXPECT_EQ(borders->horizontalBorders, (std::vector<int2>{{0, 1}}));
    EXPECT_EQ(borders->mesh->VertexCount(), 8);

    // A plain design is now the last: both lists empty, yet the mesh keeps its 8 vertices. The
    // vertex count therefore does not tell whether the loaded design has walls.
    levels->designs.push_back(LevelDesign::FromText(plain));
    borders->LoadLevel();
    EXPECT_TRUE(borders->verticalBorders.empty());
    EXPECT_TRUE(borders->horizontalBorders.empty());
    EXPECT_EQ(borders->mesh->VertexCount(), 8) << "a design without walls leaves the mesh as it was";
}

TEST_F(LevelExtensionsTest, WallCoordinatesNameTheCellThatHoldsTheMark) {
    Wall::SlotRecords slots;
    // Three cells in an L: one to the right of (0, 0) and one above it, with none at (1, 1).
    for (const int2 cell : {int2{0, 0}, int2{1, 0}, int2{0, 1}}) {
        slots.Set(cell, Make<SlotSettings>(cell));
    }
    struct Case {
        int2 coord;
        Side side;
        bool exist;
        int2 at;
        bool vert;
    };
    // A wall has one name whichever of its two cells asks. An upright wall belongs to the
    // right-hand cell, so (0, 0) Right and (1, 0) Left both give (1, 0); a level one belongs to
    // the upper cell, so (0, 0) Top and (0, 1) Bottom both give (0, 1). A side with no cell beyond
    // it, or a diagonal, gives no wall.
    for (const Case& c : {Case{{0, 0}, Side::Right, true, {1, 0}, true}, Case{{1, 0}, Side::Left, true, {1, 0}, true},
                          Case{{0, 0}, Side::Top, true, {0, 1}, false}, Case{{0, 1}, Side::Bottom, true, {0, 1}, false},
                          Case{{0, 0}, Side::Left, false, {}, false}, Case{{0, 0}, Side::TopRight, false, {}, false}}) {
        const Wall::Coord wall = Wall::GetCoord(c.coord, c.side, slots);
        EXPECT_EQ(wall.exist, c.exist) << c.coord.ToString() << static_cast<int>(c.side);
        if (c.exist) {
            EXPECT_EQ(wall.coord, c.at) << c.coord.ToString() << static_cast<int>(c.side);
            EXPECT_EQ(wall.vert, c.vert) << c.coord.ToString() << static_cast<int>(c.side);
        }
    }
}

TEST_F(LevelExtensionsTest, TurnedGravityFallsWhereTheDesignSaysAndUnlistedCellsDoNotFall) {
    ASSERT_TRUE(Build(R"x(<exten type="AntiGravitation">
        <slot coord="(0, 0)"><param name="Top" value="1"/></slot>
        <slot coord="(1, 1)"><param name="Left" value="1"/><param name="Bottom" value="1"/></slot></exten>)x"));

    // Listed sides replace the usual fall instead of joining it: (0, 0) has Top alone, while (1,
    // 1) falls down only because Bottom is listed beside Left.
    EXPECT_EQ(At(0, 0)->falling.size(), 1u);
    EXPECT_EQ(FallsInto(0, 0, Side::Top), At(0, 1));
    EXPECT_EQ(At(1, 1)->falling.size(), 2u);
    EXPECT_EQ(FallsInto(1, 1, Side::Left), At(0, 1));
    EXPECT_EQ(FallsInto(1, 1, Side::Bottom), At(1, 0));
    // Both cells have a cell beneath them, but neither is listed, so they have no fall at all.
    EXPECT_TRUE(At(1, 2)->falling.empty());
    EXPECT_TRUE(At(0, 1)->falling.empty());
}

TEST_F(LevelExtensionsTest, GustsComeAfterFiveSecondsOfWaitingThenEveryTenAndASwapStopsThem) {
    const Ref<Wind> wind =
        Spawn(R"({ Wind: { _fxSplines: [Path] }, children: { Path: { SplineFollower: {} } } })")->GetComponent<Wind>();
    const Ref<SplineFollower> path = wind->GetTransform()->Find("Path")->Entity()->GetComponent<SplineFollower>();
    EXPECT_FLOAT_EQ(path->speed, 0.3f);

    Project::onStartWaitingNextMove.Raise();
    RunFrames(45, 0.1f);
    // After 4.5 seconds the path is switched off by hand, so that finding it on at 5.5 seconds
    // shows that the gust did it.
    path->SetEnabled(false);
    RunFrames(10, 0.1f);
    EXPECT_TRUE(path->IsEnabled()) << "the first gust, after five seconds";

    Project::onSwapStart.Raise();
    EXPECT_FALSE(path->IsEnabled());
    EXPECT_EQ(path->Distance(), 0);

    Project::onStartWaitingNextMove.Raise();
    // Six seconds would be enough for the first delay of five, so a path still off shows that the
    // longer delay applies even after a swap and a new wait. The next 45 frames bring the wait to
    // 10.5 seconds, past ten.
    RunFrames(60, 0.1f);
    EXPECT_FALSE(path->IsEnabled()) << "later gusts wait ten seconds";
    RunFrames(45, 0.1f);
    EXPECT_TRUE(path->IsEnabled());
}

} // namespace
