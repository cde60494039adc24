/*
 * Checks how the local player is made from server data or from the game's own player, how a player
 * is read from and written to a dictionary, and how components are kept on it. The game's player
 * and the badge below are minimal stubs whose values differ from the data, so a result shows its
 * source.
 */
#include "framework/realtime/players/i_player_data.h"
#include "framework/social/realtime/social_manager.h"

#include "framework/data/attributes/attr.h"

#include <gtest/gtest.h>

using namespace Tessaro::SocialFramework;
using Tessaro::Attributes::AttrDic;
using Velder::Make;
using Velder::Ref;

namespace {

class GamePlayer final : public IPlayerData {
public:
    std::string Id() const override { return "1234"; }
    std::string Name() const override { return "Mira"; }
    int Level() const override { return 7; }
};

// A second component class beside BasicData, with a text that tells one instance from another.
class Badge final : public SocialPlayer::IComponent {
public:
    explicit Badge(std::string text) : Text(std::move(text)) {}
    std::string ToString() const override { return Text; }
    std::string Text;
};

} // namespace

TEST(SocialManagerTest, TheGamesOwnPlayerWinsOverTheDataAndTheScoreStartsAtZero) {
    SocialManager manager;
    Ref<AttrDic> announced;
    Velder::Object listener;
    manager.OnLocalPlayerLoaded.Add({&listener, [&](const Ref<AttrDic>& data) { announced = data; }});

    // Differs from GamePlayer in id, name and level, so the checks show which source won.
    const auto data = AttrDic::Of({{"id", "99"}, {"name", "Other"}, {"level", 3}, {"score", 500}});
    manager.SetLocalPlayerData(data, Make<GamePlayer>());

    const Ref<SocialPlayer> player = manager.LocalPlayer();
    EXPECT_EQ(player->Uid(), "1234");
    EXPECT_EQ(player->Name(), "Mira");
    EXPECT_EQ(player->Level(), 7);
    // The 500 in the data is not taken over, as the player was built from IPlayerData, which shows
    // no score here.
    EXPECT_EQ(player->Score(), 0);
    // Listeners get the dictionary that was passed in, with id "99", although the player itself
    // has "1234".
    EXPECT_EQ(announced, data);

    const auto again = AttrDic::Of({{"id", "99"}, {"score", 500}});
    manager.SetLocalPlayerData(again);
    EXPECT_EQ(manager.LocalPlayer()->Uid(), "99") << "without the game's player the data alone makes it";
    EXPECT_EQ(manager.LocalPlayer()->Score(), 500);
    EXPECT_EQ(announced, again);
}

TEST(SocialManagerTest, MissingKeysGiveEmptyTextsAndZerosAndWriteBackAsTheyCame) {
    const SocialPlayerFactory factory;
    const auto empty = factory.CreateSocialPlayer(Make<AttrDic>());
    EXPECT_EQ(empty->Uid(), "");
    EXPECT_EQ(empty->Level(), 0);

    const auto data = AttrDic::Of({{"id", "5"}, {"name", "Ada"}, {"level", 12}, {"score", 40}});
    const auto written = factory.SerializeSocialPlayer(factory.CreateSocialPlayer(data));
    // Compares the texts, so the written keys must match the data in content and order.
    EXPECT_EQ(written->ToString(), data->ToString());
}

TEST(SocialPlayerTest, AComponentReplacesOneOfItsOwnClassOnly) {
    SocialPlayer player;
    EXPECT_FALSE(player.HasComponent<Badge>());
    EXPECT_FALSE(player.GetComponent<Badge>());

    player.AddComponent(Make<SocialPlayer::BasicData>("Ada", 2));
    player.AddComponent(Make<Badge>("first"));
    player.AddComponent(Make<Badge>("second"));

    EXPECT_EQ(player.GetComponent<Badge>()->Text, "second");
    // The second badge took the place of the first and left BasicData alone. The id is empty
    // because BasicData was given just a name and a level.
    EXPECT_EQ(player.ToString(), "BasicData:\n\tId: \n\tName: Ada\n\tLevel: 2\n\tScore: 0\nsecond");
}
