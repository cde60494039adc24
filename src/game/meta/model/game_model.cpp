/*
 * Creates the config, player and news models up front, so none of the three handles starts empty.
 * LoadPlayer swaps the player, Init raises Initialized and Cleanup disposes all three.
 */
#include "game/meta/model/game_model.h"

#include "engine/core/text/format.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/news/news_model.h"

using namespace Velder;

GameModel::GameModel() : Config(Make<ConfigModel>()), Player(Make<PlayerModel>()), News(Make<NewsModel>()) {}

Ref<GameModel> GameModel::Init() {
    Initialized.Raise(this);
    return this;
}

void GameModel::LoadPlayer(Ref<PlayerModel> player) {
    // Disposed first, while this handle still leads to the old player.
    Player->Dispose();
    Player = std::move(player);
}

void GameModel::Cleanup() {
    Config->Dispose();
    Player->Dispose();
    News->Dispose();
}

std::string GameModel::ToString() const {
    return Format("[GameModel: Config={0}, Player={1}, News={2}]", Config->ToString(), Player->ToString(),
                  News->ToString());
}
