/*
 * Installs the game's bindings into a container and checks what comes out: cost parsers, the
 * resource pool, the player seen by the social layer, the player parser and the loader. The first
 * fixture only installs, so those tests see the bindings before any game data is loaded. The
 * second sets up the file paths and also calls Initialize, which is the step that loads local data
 * when the setting asks for it. Several checks compare resolved objects by identity, because the
 * services must share one player model. The purchase test needs no container and calls the economy
 * installer directly.
 */
#include "game/meta/installers/economy_installer.h"
#include "game/meta/installers/game_installer.h"

#include "framework/backend/login/alternatives/empty_login.h"
#include "framework/core/dependency/dependency_container.h"
#include "framework/data/files/paths_manager.h"
#include "framework/purchase/empty_game_purchase_store.h"
#include "game/meta/economy/costs/cost_parsers.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/loading/game_loader.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/game_model.h"
#include "game/meta/model/parsing/player_parser.h"
#include "game/meta/model/player_model.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::Dependency;
using Tessaro::Attributes::AttrDic;
using Tessaro::Attributes::IAttrObjParser;
using Tessaro::Attributes::IAttrObjSerializer;

namespace {

class GameInstallerTest : public ::testing::Test {
protected:
    // Each test gets a fresh container, so what one test resolves or changes cannot reach another.
    GameInstallerTest() { container.Install(Make<GameInstaller>()); }

    DependencyContainer container;
};

} // namespace

TEST_F(GameInstallerTest, CostsAreReadInResourcesAndInPurchases) {
    const std::vector<Ref<ICostChildParser>> children = container.ResolveList<ICostChildParser>();
    // Fatal, because the lines below index the list. They also fix its order: resources before
    // purchases.
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0]->Name(), "resources");
    EXPECT_EQ(children[1]->Name(), "purchase");
    const Ref<ICost> cost =
        container.Resolve<IAttrObjParser<Ref<ICost>>>()->Parse(AttrDic::Of({{"type", "purchase"}, {"value", "coins"}}));
    EXPECT_EQ(cost->ToString(), "[PurchaseCost = id:coins ]");
}

TEST_F(GameInstallerTest, ThePoolIsHandedOutAsItWasAtItsFirstResolution) {
    EXPECT_FALSE(container.Resolve<ResourcePool>());
    // The first resolution found no pool and that empty result is kept, so a pool given to the
    // player afterwards is not seen through the container. Code that needs the current pool has to
    // read it from the player model.
    container.Resolve<PlayerModel>()->Resources = Make<ResourcePool>();
    EXPECT_FALSE(container.Resolve<ResourcePool>());
}

TEST_F(GameInstallerTest, TheSocialLayerSeesEveryPlayerUnderOneNameAndTheirIdInDecimal) {
    const auto login = Make<Login::EmptyLogin>();
    // The largest unsigned 64-bit value; a signed conversion on the way to text would turn it into
    // -1.
    login->SetUserId(18'446'744'073'709'551'615u);
    container.Bind<Login::ILoginData>().ToInstance(login);
    const Ref<SocialFramework::IPlayerData> data = container.Resolve<SocialFramework::IPlayerData>();
    // Set after the player data was resolved, so the level must be read from the model on each
    // call and not copied at construction.
    container.Resolve<PlayerModel>()->Level = 12;
    EXPECT_EQ(data->Name(), "Player Name");
    EXPECT_EQ(data->Level(), 12);
    EXPECT_EQ(data->Id(), "18446744073709551615");
}

TEST_F(GameInstallerTest, OnePlayerParserReadsAndWritesThePlayersState) {
    const Ref<IAttrObjParser<Ref<PlayerModel>>> parser = container.Resolve<IAttrObjParser<Ref<PlayerModel>>>();
    const Ref<IAttrObjSerializer<Ref<PlayerModel>>> serializer =
        container.Resolve<IAttrObjSerializer<Ref<PlayerModel>>>();
    ASSERT_TRUE(parser.Is<PlayerParser>());
    // The two interfaces are different types, so both are brought to Object before comparing.
    // Equality means one parser instance serves reading and writing.
    EXPECT_EQ(parser.As<Object>(), serializer.As<Object>());
    EXPECT_EQ(container.Resolve<PlayerModel>(), container.Resolve<GameModel>()->Player);
}

TEST_F(GameInstallerTest, TheLoaderNeedsNoCommandQueue) {
    EXPECT_TRUE(container.Resolve<GameLoader>());
    EXPECT_EQ(container.Resolve<IGameLoader>().As<Object>(), container.Resolve<GameLoader>().As<Object>());
}

/// With the game's files where a run keeps them.
class LocalGameInstallerTest : public Testing::EngineTest {
protected:
    LocalGameInstallerTest() { IO::PathsManager::Init(); }
};

TEST_F(LocalGameInstallerTest, WhenAskedTheInstallerLoadsTheGameFromLocalDataAtItsInitialisation) {
    // Both settings run against a new container and installer, so the loaded models of one pass
    // cannot satisfy the other. Without local loading the config store and the player's resources
    // stay null.
    for (const bool loadLocalJson : {false, true}) {
        DependencyContainer container;
        const auto installer = Make<GameInstaller>();
        installer->Settings.LoadLocalJson = loadLocalJson;
        container.Install(installer);
        installer->Initialize(container);
        EXPECT_EQ(static_cast<bool>(container.Resolve<ConfigModel>()->Store), loadLocalJson);
        EXPECT_EQ(static_cast<bool>(container.Resolve<PlayerModel>()->Resources), loadLocalJson);
    }
}

TEST(EconomyInstallerTest, AnyPurchaseButACompletedOneIsAnError) {
    std::vector<std::string> answers;
    // The answer is checked right after the call, so the store has to reply before Purchase
    // returns. The whole vector is compared, which also rules out a second report.
    EconomyInstaller::Purchase(
        "coins", Base::ErrorDelegate::Unowned([&](const Base::Error& error) { answers.push_back(error.Msg); }),
        Make<Purchase::EmptyGamePurchaseStore>());
    EXPECT_EQ(answers, std::vector<std::string>{"Purchase error: Error"});
}
