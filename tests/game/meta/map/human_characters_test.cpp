/*
 * Checks how human characters are set up from configuration rows, read from and written to a
 * player's save, and looked up by id or asset. The fixture parses three rows into a ConfigModel
 * and keeps one empty HumanCharactersModel beside it. Tests fill that model through Load, whose
 * parser writes into the model it was constructed with. The configuration has to be in place
 * first, because a saved entry finds its type there by id.
 */
#include "game/meta/map/humans/human_character_parsers.h"
#include "game/meta/map/humans/human_characters_model.h"
#include "game/meta/model/config_model.h"

#include "support/json.h"

#include <gtest/gtest.h>

using namespace Velder;
using Testing::JsonValue;

namespace {

class HumanCharactersTest : public ::testing::Test {
protected:
    HumanCharactersTest() {
        ConfigTables tables;
        tables.HumanCharacters = HumanCharactersTypeModelParser().Parse(JsonValue(R"([
            {"id": 1, "asset_name": "Characters/Mentor/mentor", "from_start": true, "map_position": "1.5,0,-2",
             "map_rotation": "0,90,0", "character_name": "LID_MENTOR"},
            {"id": 2, "asset_name": "Characters/girl", "from_start": false},
            {"id": 3, "asset_name": "dad", "from_start": true}])"));
        _config->Init(std::move(tables));
    }

    Ref<HumanCharactersModel> Load(std::string_view json) {
        return HumanCharactersModelParser(_characters, _config).Parse(JsonValue(json));
    }

    Ref<ConfigModel> _config = Make<ConfigModel>();
    Ref<HumanCharactersModel> _characters = Make<HumanCharactersModel>();
};

} // namespace

TEST_F(HumanCharactersTest, AFirstStartPlacesTheCharactersThatAreThereFromTheStart) {
    Load("null");
    EXPECT_EQ(_characters->Count(), 0);
    _characters->SetInitialHumanCharactersModel();
    // Rows 1 and 3 carry from_start and row 2 does not, so two characters stand.
    ASSERT_EQ(_characters->Count(), 2);
    const auto mentor = _characters->GetHumanCharacterById(1);
    EXPECT_FLOAT_EQ(mentor->Position.x, 1.5f);
    EXPECT_FLOAT_EQ(mentor->Position.z, -2);
    EXPECT_FLOAT_EQ(mentor->Rotation.y, 90);
    // The row gives no scale, and an absent one reads as zero, not one.
    EXPECT_FLOAT_EQ(mentor->TypeModel->MapScale.x, 0);
    EXPECT_FALSE(_characters->GetHumanCharacterById(2));
}

TEST_F(HumanCharactersTest, PlacesSurviveSavingAndUnknownCharactersAreSkipped) {
    // Id 9 has no configuration row, so loading yields one character; the one obtained next makes
    // two.
    Load(R"([{"id": 2, "position": [4, 5, 6], "rotation": [0, 180, 0]}, {"id": 9, "position": [1, 1, 1]}])");
    _characters->ObtainHumanCharacterModel(_config->HumanCharacters->GetHumanCharacterById(1))
        ->SetTransform({7, 8, 9}, {1, 2, 3});
    const auto saved = HumanCharactersModelParser(_characters, _config).Serialize(_characters);
    auto reloaded = Make<HumanCharactersModel>();
    HumanCharactersModelParser(reloaded, _config).Parse(saved);
    ASSERT_EQ(reloaded->Count(), 2);
    // Character 2 was loaded before 1 was obtained, and the save keeps that order instead of
    // sorting by id.
    EXPECT_EQ(reloaded->HumanCharacters.begin()->first, 2);
    EXPECT_FLOAT_EQ(reloaded->GetHumanCharacterById(2)->Position.z, 6);
    EXPECT_FLOAT_EQ(reloaded->GetHumanCharacterById(2)->Rotation.y, 180);
    EXPECT_FLOAT_EQ(reloaded->GetHumanCharacterById(1)->Position.y, 8);
}

TEST_F(HumanCharactersTest, ThePlayerFindsByFileNameAndTheTableByWholePath) {
    Load(R"([{"id": 1}])");
    // The saved entry holds just an id; the asset name comes from its configuration row, cut to
    // what follows the last slash.
    EXPECT_EQ(_characters->GetHumanCharacterByAsset("mentor")->Id(), 1);
    EXPECT_FALSE(_characters->GetHumanCharacterByAsset("Characters/Mentor/mentor"));
    EXPECT_EQ(_config->HumanCharacters->GetHumanCharacterByAsset("Characters/Mentor/mentor")->Id, 1);
    EXPECT_FALSE(_config->HumanCharacters->GetHumanCharacterByAsset("mentor"));
}

TEST_F(HumanCharactersTest, ObtainingAPresentCharacterKeepsItWhereItIs) {
    Load(R"([{"id": 1, "position": [4, 5, 6]}])");
    const auto present = _characters->GetHumanCharacterById(1);
    // Obtaining returns the very object already there, so its saved x of 4 is not replaced by the
    // configured 1.5.
    EXPECT_EQ(_characters->ObtainHumanCharacterModel(present->TypeModel), present);
    EXPECT_FLOAT_EQ(present->Position.x, 4);
    EXPECT_ANY_THROW(HumanCharactersTypeModelParser().Parse(JsonValue(R"([{"id": 1}, {"id": 1}])")));
}
