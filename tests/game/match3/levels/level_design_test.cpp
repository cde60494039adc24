/*
 * Feeds hand-written level documents to LevelDesign::FromText and checks the design that comes
 * out, the documents it refuses, and how designs and their records are copied, looked up and
 * written back. Document wraps cells in an otherwise valid level so that a test spells out just
 * what it varies, and Reparse gives a bare element to the tests that work on one parameter or
 * extension. Most tests need no scene. Those on LevelDesignSceneTest do, because reading a level
 * consults the session spawned there, and contents have to be live to be classed.
 */
#include "../board_fixture.h"
#include "engine/core/exception.h"
#include "game/match3/board/contents/i_slot_content.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/session/session_assistant.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

using namespace Velder;

namespace {

// Extra attributes land inside the root's start tag, after a trailing blank, so they need no
// leading one. Extra children follow the cells. The fixed values, such as number 3, size (6, 7)
// and 22 moves, are what the tests below compare with.
std::string Document(const std::string& slots, const std::string& extraAttributes = {},
                     const std::string& extraChildren = {}) {
    return R"x(<level type="MatchThreeSwapRule" bonus="BombsBonus" number="3" deep="0" color="4" size="(6, 7)" )x"
           R"x(moves="22" path="" )x" +
           extraAttributes + R"x(><parameters/><goals/><extensions/><slots>)x" + slots + "</slots>" + extraChildren +
           "</level>";
}

// Colour 100 is the written form of ItemColor::Unknown, so this chip reads back with unknownColor
// set.
const std::string plainCell =
    R"x(<slot position="(0, 0)"><c name="SimpleChip" type="0"><p name="color" value="0" color="100"/></c></slot>)x";

// The caller owns the document because a pugixml node is just a handle into it: the document has
// to outlive the returned root element. A malformed text fails the expectation here.
pugi::xml_node Reparse(pugi::xml_document& document, const std::string& text) {
    EXPECT_TRUE(document.load_string(text.c_str()));
    return document.document_element();
}

/// A match-3 scene, for what a level reads from the scene: the session's moves and the contents spawned there.
class LevelDesignSceneTest : public Testing::BoardTest {};

} // namespace

TEST(LevelDesignTest, ADocumentWithOnlyTheRequiredPartsTakesTheDefaults) {
    const Ref<LevelDesign> design = LevelDesign::FromText(Document(plainCell));

    EXPECT_EQ(design->number, 3);
    EXPECT_EQ(design->colorCount, 4);
    EXPECT_EQ(design->fieldSize, (int2{6, 7}));
    EXPECT_EQ(design->movesCount, 22);
    EXPECT_EQ(design->initialMovesCount, 22);
    EXPECT_EQ(design->chipPhysic, "Realistic");
    EXPECT_EQ(design->deepHeight, 9);
    EXPECT_EQ(design->deepWidth, 11);
    EXPECT_FALSE(design->showWindFX);
    EXPECT_TRUE(design->windPrefab.empty());
    EXPECT_FALSE(design->randomizeColors);
    EXPECT_TRUE(design->bigObjects.empty());
    ASSERT_EQ(design->slots.size(), 1u);
    EXPECT_TRUE(design->slots[0]->Chip()->unknownColor);
    // A level that is not deep covers its field size of 6 by 7, whatever the default deep size of
    // 11 by 9 says.
    EXPECT_EQ(design->Area(), (area{int2::zero, {6, 7}}));
}

TEST_F(LevelDesignSceneTest, TheMatchThreeScenesMoveSettingReplacesTheDocumentsMoves) {
    // The session has to be in the scene before FromText runs, since the moves are settled while
    // the document is read.
    Spawn("{ SessionAssistant: { _movesByConfig: 25 } }");
    for (const std::string& moves : {std::string(R"(moves="30")"), std::string()}) {
        std::string text = Document(plainCell);
        // The attribute is 10 characters long. The first round swaps in 30 moves and the second
        // removes the attribute, which would make the document unreadable without the session's
        // setting.
        text.replace(text.find(R"(moves="22")"), 10, moves);
        const Ref<LevelDesign> design = LevelDesign::FromText(text);
        EXPECT_EQ(design->movesCount, 25) << moves;
        EXPECT_EQ(design->initialMovesCount, 25) << moves;
    }
}

TEST_F(LevelDesignSceneTest, ALiveContentIsClassedAsChipBlockOrModifier) {
    using Type = SlotContent::Type;
    EXPECT_EQ(SlotContent::GetContentType(Spawn("{ SimpleChip: ~ }")->GetComponent<ISlotContent>()), Type::Chip);
    EXPECT_EQ(SlotContent::GetContentType(Spawn("{ Honey: ~ }")->GetComponent<ISlotContent>()), Type::Block);
    EXPECT_EQ(SlotContent::GetContentType(Spawn("{ Dirt: ~ }")->GetComponent<ISlotContent>()), Type::Modifier);
    // Null is a valid argument and is classed as Unknown.
    EXPECT_EQ(SlotContent::GetContentType(nullptr), Type::Unknown);
}

TEST(LevelDesignTest, ADeepLevelCoversTheWholeGridAndParsesItsDirectionOnce) {
    const Ref<LevelDesign> design = LevelDesign::FromText(
        Document(plainCell, R"x(deepHeight="20" deepWidth="4" deepLevelDirection="Up" physic="Straight")x"));
    // Document always writes deep="0", so the flag is raised by hand after reading.
    design->deep = true;

    // The whole grid takes its height of 20 from deepHeight but stays 6 wide, although deepWidth
    // is 4. The active area remains the 6 by 7 field.
    EXPECT_EQ(design->Area(), (area{int2::zero, {6, 20}}));
    EXPECT_EQ(design->ActiveArea(), (area{int2::zero, {6, 7}}));
    EXPECT_EQ(design->LevelDirection(), DeepLevelDirection::Up);
    EXPECT_TRUE(design->IsVerticalDeep());
    EXPECT_EQ(design->chipPhysic, "Straight");

    // A parsed direction is cached, so changing the text after the first LevelDirection call has
    // no effect on that design.
    design->deepLevelDirection.clear();
    EXPECT_EQ(design->LevelDirection(), DeepLevelDirection::Up) << "the first answer is kept";

    const Ref<LevelDesign> flat = LevelDesign::FromText(Document(plainCell));
    EXPECT_EQ(flat->LevelDirection(), DeepLevelDirection::None);
    // None, the answer for an empty text, is not kept: the text set afterwards is still parsed.
    // Names are matched by case, so "up" throws where "Up" is accepted.
    flat->deepLevelDirection = "up";
    EXPECT_THROW(flat->LevelDirection(), ArgumentException);
}

TEST(LevelDesignTest, CoordinatesTakeBlanksAfterTheCommaOnly) {
    struct Case {
        const char* text;
        bool reads;
        int2 value;
    };
    // A blank may follow the comma, but one after the opening bracket, or missing brackets, makes
    // the value unreadable. Negative numbers are allowed.
    for (const Case& c : {Case{"(3,4)", true, {3, 4}}, Case{"(3, 4)", true, {3, 4}}, Case{"(-1, 2)", true, {-1, 2}},
                          Case{"( 3,4)", false, {}}, Case{"3, 4", false, {}}}) {
        pugi::xml_document document;
        const pugi::xml_node element =
            Reparse(document, std::string(R"x(<param name="at" coord=")x") + c.text + R"x("/>)x");
        LevelParameter parameter;
        if (c.reads) {
            parameter.Deserialize(element);
            EXPECT_EQ(parameter.Coordinate, c.value) << c.text;
        } else {
            EXPECT_THROW(parameter.Deserialize(element), FormatException) << c.text;
        }
    }
    // A cell's position follows the same format, here without the blank.
    EXPECT_EQ(LevelDesign::FromText(Document(R"x(<slot position="(2,3)"/>)x"))->slots[0]->position, (int2{2, 3}));
}

TEST(LevelDesignTest, ADocumentThatLacksAPartOrHoldsABadValueIsUnreadable) {
    // Each text breaks one thing: an unclosed tag, a deepHeight or content type that is not a
    // number, a content without a name, a cell without a position, cells outside the field, a big
    // object without content, no moves, a flag of "yes", no extensions. The field is 6 wide, so
    // columns run from 0 to 5 and (6, 0) is the first one outside.
    for (const std::string& text :
         {std::string("<level"), Document(plainCell, R"x(deepHeight="tall")x"),
          Document(R"x(<slot position="(0, 0)"><c name="SimpleChip" type="zero"/></slot>)x"),
          Document(R"x(<slot position="(0, 0)"><c type="0"/></slot>)x"), Document(R"x(<slot/>)x"),
          Document(R"x(<slot position="(6, 0)"/>)x"), Document(R"x(<slot position="(0, -1)"/>)x"),
          Document(plainCell, {}, R"x(<bigObjects><bigObject position="(1, 1)"/></bigObjects>)x"),
          std::string(R"x(<level type="" bonus="" number="1" deep="0" color="5" size="(5, 5)" path="">)x"
                      R"x(<parameters/><goals/><extensions/><slots/></level>)x"),
          std::string(R"x(<level type="" bonus="" number="1" deep="yes" color="5" size="(5, 5)" moves="3" path="">)x"
                      R"x(<parameters/><goals/><extensions/><slots/></level>)x"),
          std::string(R"x(<level type="" bonus="" number="1" deep="0" color="5" size="(5, 5)" moves="3" path="">)x"
                      R"x(<parameters/><goals/><slots/></level>)x")}) {
        EXPECT_THROW(LevelDesign::FromText(text), FormatException) << text;
    }
}

TEST(LevelDesignTest, ParametersWriteWhatDiffersFromTheirDefaultsAndReadBackTheSame) {
    LevelParameter parameter("count");
    parameter.Float = 0.5f;
    pugi::xml_document written;
    pugi::xml_node root = written.append_child("root");
    const pugi::xml_node element = parameter.Serialize(root, "param");

    EXPECT_STREQ(element.attribute("value").value(), "0.5");
    // A zero coordinate is left out, and reading takes its absence as zero. The colour is written
    // even when it is unknown, as 100.
    EXPECT_FALSE(element.attribute("coord"));
    EXPECT_STREQ(element.attribute("color").value(), "100");
    EXPECT_TRUE(std::string(element.text().get()).empty());

    LevelParameter read;
    read.Deserialize(element);
    EXPECT_EQ(read.name, "count");
    EXPECT_EQ(read.Float, 0.5f);
    EXPECT_EQ(read.Coordinate, int2::zero);
    EXPECT_EQ(read.ItemColor, ItemColor::Unknown);
    EXPECT_TRUE(read.Text.empty());

    // Sets the coordinate, colour and text that the first parameter left at their defaults, so
    // that each of them is seen to survive the round trip.
    LevelParameter full("target");
    full.Coordinate = {2, -3};
    full.ItemColor = ItemColor::Blue;
    full.Text = "Levels/world";
    pugi::xml_node fullElement = full.Serialize(root, "p");
    LevelParameter fullRead;
    fullRead.Deserialize(fullElement);
    EXPECT_EQ(fullRead.Coordinate, (int2{2, -3}));
    EXPECT_EQ(fullRead.ItemColor, ItemColor::Blue);
    EXPECT_EQ(fullRead.Text, "Levels/world");
}

TEST(LevelDesignTest, WholeNumbersRoundAHalfToTheEvenNeighbour) {
    LevelParameter parameter;
    // Ties go to the even neighbour: 2.5 gives 2 but 3.5 gives 4, and -0.5 gives 0. Adding a half
    // and truncating would turn 2.5 into 3.
    for (const auto& [value, expected] : {std::pair{2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {1.49f, 1}, {7.0f, 7}}) {
        parameter.Float = value;
        EXPECT_EQ(parameter.Int(), expected) << value;
    }
    parameter.SetBool(true);
    EXPECT_TRUE(parameter.Bool());
    // Int would round 0.999 up to 1, yet Bool stays false, so the two cannot stand in for each
    // other on fractional values.
    parameter.Float = 0.999f;
    EXPECT_FALSE(parameter.Bool());
}

TEST(LevelDesignTest, ReadingAMissingParameterAddsItAsZero) {
    LevelGoalInfo goal;
    EXPECT_FALSE(goal.HasParameter("count"));
    // Item inserts a zero parameter when the name is missing, so even a read changes the goal.
    // HasParameter asks without adding.
    EXPECT_EQ(goal.Item("count")->Int(), 0);
    EXPECT_TRUE(goal.HasParameter("count"));
    goal.Item("count")->SetInt(4);
    EXPECT_EQ(goal.Item("count")->Int(), 4);
    // Later calls with the same name returned the record that the first one added, so there is
    // still one.
    EXPECT_EQ(goal.parameters.size(), 1u);
}

TEST(LevelDesignTest, ACellsCopyListsItsChipAndThenItsBlockLast) {
    // Type 0 is a chip, 1 a block and 2 a modifier. The cell lists them out of order and holds two
    // chips, SimpleChip and Stone.
    const Ref<LevelDesign> design = LevelDesign::FromText(Document(
        R"x(<slot position="(1, 2)"><c name="Glass" type="2"/><c name="Ice" type="1"/><c name="SimpleChip" type="0"/>)x"
        R"x(<c name="Stone" type="0"/></slot>)x"));
    const Ref<SlotSettings> cell = design->slots[0];
    ASSERT_EQ(cell->content.size(), 4u);
    // With both present, Current prefers the block to the chip, while Chip returns the first chip
    // in the list.
    EXPECT_EQ(cell->Current()->name, "Ice");
    EXPECT_EQ(cell->Chip()->name, "SimpleChip");

    const Ref<SlotSettings> copy = cell->Clone();
    std::vector<std::string> names;
    for (const Ref<SlotContent>& record : copy->content) {
        names.push_back(record->name);
    }
    // The copy is rebuilt as modifiers, then the chip, then the block. It keeps the one chip that
    // Chip returns, so Stone is lost and four records become three.
    EXPECT_EQ(names, (std::vector<std::string>{"Glass", "SimpleChip", "Ice"}));
    // The chip's record is itself copied, so changing it in the copy leaves the source cell alone.
    EXPECT_NE(copy->Chip(), cell->Chip());
    EXPECT_TRUE(copy->HasContent("Glass"));
    EXPECT_FALSE(copy->HasContent("Stone"));
}

TEST(LevelDesignTest, ACopySharesTheParametersButNotTheCellsOrGoals) {
    const Ref<LevelDesign> design = LevelDesign::FromText(
        Document(plainCell, {},
                 R"x(<bigObjects><bigObject position="(1, 1)"><c name="Apples" type="1"/></bigObject>)x"
                 R"x(</bigObjects>)x"));
    design->goals.push_back(Make<LevelGoalInfo>());
    // Item adds the missing "timer" parameter, which gives the design a parameter to compare by
    // identity below.
    design->Item("timer")->SetInt(60);

    const Ref<LevelDesign> copy = design->Clone();
    copy->movesCount = 5;
    copy->slots[0]->position = {4, 4};

    EXPECT_EQ(design->movesCount, 22);
    EXPECT_EQ(design->slots[0]->position, int2::zero);
    EXPECT_NE(copy->goals[0], design->goals[0]);
    // Parameters and big objects are the same records in both designs, so editing one of them
    // through the copy also changes the source. Cells and goals can be edited separately.
    EXPECT_EQ(copy->parameters[0], design->parameters[0]);
    EXPECT_EQ(copy->bigObjects[0], design->bigObjects[0]);
    EXPECT_EQ(copy->bigObjects[0]->content->name, "Apples");
}

TEST(LevelDesignTest, AWrittenDesignReadsBackAsItWas) {
    const Ref<LevelDesign> design = LevelDesign::FromText(Document(
        R"x(<slot position="(0, 0)"><c name="SimpleChip" type="0"><p name="color" value="0" color="3"/></c></slot>)x"
        R"x(<slot position="(1, 0)"/>)x",
        R"x(r_colors="1" show_wind="1" wind="WindEffect")x",
        R"x(<bigObjects><bigObject position="(1, 1)"><c name="Apples" type="1"><p name="layer" value="3" color="100"/>)x"
        R"x(</c></bigObject></bigObjects>)x"));
    // Added after reading, so it reaches the second design only if ToText writes the design's
    // current state.
    design->Item("timer")->SetInt(90);

    const Ref<LevelDesign> again = LevelDesign::FromText(design->ToText());

    // Equal texts would not reveal a value that ToText leaves out both times, so the values are
    // also checked one by one below.
    EXPECT_EQ(again->ToText(), design->ToText());
    EXPECT_TRUE(again->randomizeColors);
    EXPECT_TRUE(again->showWindFX);
    EXPECT_EQ(again->windPrefab, "WindEffect");
    // Colour 3 reads as Yellow, and a known colour leaves unknownColor unset, unlike the 100 in
    // plainCell.
    EXPECT_EQ(again->slots[0]->Chip()->parameters[0]->ItemColor, ItemColor::Yellow);
    EXPECT_FALSE(again->slots[0]->Chip()->unknownColor);
    EXPECT_EQ(again->bigObjects[0]->content->Item("layer")->Int(), 3);
    EXPECT_EQ(again->Item("timer")->Int(), 90);
}

TEST(LevelDesignTest, TheRootsChildrenMayCarryAnyName) {
    // The root is called x, one parameter is called other and the cell is called cell, and all of
    // them are read. The sections that hold them keep their usual names.
    const Ref<LevelDesign> design =
        LevelDesign::FromText(R"x(<x type="" bonus="" number="1" deep="0" color="5" size="(5, 5)" moves="3" path="">)x"
                              R"x(<parameters><param name="a" value="1"/><other name="b" value="2"/></parameters>)x"
                              R"x(<goals/><extensions/><slots><cell position="(0, 0)"/></slots></x>)x");
    ASSERT_EQ(design->parameters.size(), 2u);
    EXPECT_EQ(design->parameters[1]->name, "b");
    EXPECT_EQ(design->slots.size(), 1u);
}

TEST(LevelDesignTest, AnExtensionWithoutTypeIsSkippedAndOneWithoutTemplateIsWrittenBare) {
    const Ref<LevelDesign> design = LevelDesign::FromText(
        R"x(<level type="" bonus="" number="1" deep="0" color="5" size="(5, 5)" moves="3" path=""><parameters/>)x"
        R"x(<goals/><extensions><exten><slot coord="(1, 1)"/></exten><exten type="NoSuchWall">)x"
        R"x(<slot coord="(1, 1)"><param name="v" value="1"/></slot><level name="speed" value="2"/></exten>)x"
        R"x(</extensions><slots/></level>)x");
    // The first extension has no type attribute and is dropped. The second names a type without a
    // template: it is kept with its cell and level parameters, but its prefab is null.
    ASSERT_EQ(design->extensions.size(), 1u);
    const Ref<ILevelExtension::LevelExtensionInfo> info = design->extensions[0];
    EXPECT_FALSE(info->prefab);
    EXPECT_EQ(info->slotParameters.size(), 1u);
    EXPECT_EQ(info->levelParameters.size(), 1u);

    pugi::xml_document document;
    const pugi::xml_node bare = info->Serialize(document, "exten");
    // Without a prefab, Serialize writes an empty element with neither type nor parameters, so
    // saving such a level loses the records that are still held in memory.
    EXPECT_FALSE(bare.first_attribute());
    EXPECT_FALSE(bare.first_child());
}

TEST(LevelDesignTest, TheFirstLookUpOfAnExtensionCellDropsItsLaterDuplicates) {
    pugi::xml_document document;
    // The type attribute is present but empty, which is enough for the record to be created. Cell
    // (2, 3) occurs twice, with the values 1 and 2.
    const pugi::xml_node element =
        Reparse(document, R"x(<exten type=""><slot coord="(2, 3)"><param name="v" value="1"/></slot>)x"
                          R"x(<slot coord="(2, 3)"><param name="v" value="2"/></slot><slot coord="(0, 0)"/></exten>)x");
    const Ref<ILevelExtension::LevelExtensionInfo> info =
        ILevelExtension::LevelExtensionInfo::CteateAndDeserialize(element);
    ASSERT_TRUE(info);
    ASSERT_EQ(info->slotParameters.size(), 3u);
    EXPECT_EQ(info->GetSlot({2, 3})->Item("v")->Int(), 1);

    // Item goes through an index of cells. Building it keeps the first record for (2, 3), with
    // value 1, and removes the later one from the list, so three records become two.
    EXPECT_EQ(info->Item({2, 3}, false)->Item("v")->Int(), 1);
    EXPECT_EQ(info->slotParameters.size(), 2u);
    EXPECT_FALSE(info->Item({5, 5}, false));

    // With true as its second argument, Item creates the missing cell and adds it to the list;
    // with false it returned null for the same cell.
    const Ref<SlotExtension> created = info->Item({5, 5}, true);
    EXPECT_EQ(created->coord, (int2{5, 5}));
    EXPECT_EQ(info->slotParameters.size(), 3u);

    // The record's own coord has to match the cell being set, otherwise the call changes nothing.
    // Passing null removes the cell's record.
    info->SetItem({0, 0}, false, Make<SlotExtension>(int2{1, 1}));
    EXPECT_TRUE(info->Item({0, 0}, false)) << "a record for another cell is ignored";
    info->SetItem({0, 0}, false, nullptr);
    EXPECT_FALSE(info->Item({0, 0}, false));
    EXPECT_TRUE(info->ContainsSlot([](const Ref<SlotExtension>& slot) { return slot->coord == int2{5, 5}; }));
    EXPECT_EQ(info->FindSlot([](const Ref<SlotExtension>& slot) { return slot->HasParameter("v"); })->coord,
              (int2{2, 3}));

    // A cell added to the list by hand is found once the index is rebuilt.
    info->slotParameters.push_back(Make<SlotExtension>(int2{7, 7}));
    // The index does not notice a direct change to slotParameters, so the new cell stays invisible
    // to Item until Refresh is called.
    EXPECT_FALSE(info->Item({7, 7}, false));
    info->Refresh();
    EXPECT_TRUE(info->Item({7, 7}, false));

    const Ref<ILevelExtension::LevelExtensionInfo> copy = info->Clone();
    EXPECT_EQ(copy->slotParameters.size(), info->slotParameters.size());
    // Clone copies the cell records themselves, so the two infos can be edited apart.
    EXPECT_NE(copy->slotParameters[0], info->slotParameters[0]);

    // Clearing empties the index along with the list: a lookup of (5, 5), found earlier, now gives
    // null.
    info->ClearSlots();
    EXPECT_TRUE(info->slotParameters.empty());
    EXPECT_FALSE(info->Item({5, 5}, false));
}
