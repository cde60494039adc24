#include "shipped_game.h"

#include "engine/assets/resources.h"
#include "engine/core/asset.h"
#include "framework/core/dependency/services.h"
#include "framework/data/attributes/attr_obj_parser.h"
#include "framework/data/json/json_attr_parser.h"
#include "game/meta/model/game_model.h"

namespace Testing {

void ParseShippedGame(const std::string& user) {
    using namespace Tessaro::Attributes;
    const auto game = Velder::Make<AttrDic>();
    game->Set("config", JsonAttrParser().ParseString(Velder::Resources::Load<Velder::TextAsset>("game")->text));
    game->Set("user", JsonAttrParser().ParseString(user));
    Tessaro::Dependency::Services::Resolve<IAttrObjParser<Velder::Ref<GameModel>>>()->Parse(game);
}

} // namespace Testing
