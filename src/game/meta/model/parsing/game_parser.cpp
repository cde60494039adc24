/*
 * Fills the game model from one tree of game data. Parse patches the configuration section, sets
 * the A/B results, runs the config, player and news parsers, whose return values go unused, and
 * stores the checksum and deploy texts. It does not raise Initialized; that is left to
 * GameModel::Init.
 */
#include "game/meta/model/parsing/game_parser.h"

#include "engine/core/text/format.h"
#include "framework/data/attributes/attr_patcher.h"

using namespace Velder;
using namespace Tessaro::Attributes;

// A null list becomes an empty one, so ToString and the patching need no check.
ConfigPatch::ConfigPatch(const Ref<AttrList>& patch) : Patch(patch ? patch : Make<AttrList>()) {}

std::string ConfigPatch::ToString() const {
    return Format("[ConfigPatch: Patches={0}]", Patch->ToString());
}

Ref<ConfigPatch> ConfigPatchParser::Parse(const Ref<Attr>& data) {
    return Make<ConfigPatch>(data->AsList());
}

GameParser::GameParser(Weak<GameModel> gameModel, Parser<ConfigModel> configParser, Parser<PlayerModel> playerParser,
                       Parser<ConfigPatch> configPatchParser, Parser<NewsModel> newsParser)
    : _gameModel(gameModel),
      _configParser(configParser),
      _playerParser(playerParser),
      _configPatchParser(configPatchParser),
      _newsParser(newsParser) {}

void GameParser::ParseResolutions(const Ref<Attr>& data, GameModel::ABResolutions& results) {
    const Ref<AttrDic> resolutions = data->AsDic();
    const auto textOr = [&](const char* key, const std::string& fallback) {
        const std::string text = resolutions->GetValue(key)->ToString();
        // Empty text counts as no choice: an empty "core" gives "narrative".
        return text.empty() ? fallback : text;
    };
    // The fallbacks come from a fresh object, not from results, so a choice made by an earlier
    // load does not linger: "dragons" followed by an empty text goes back to "narrative".
    const GameModel::ABResolutions defaults;
    results.Core = textOr("core", defaults.Core);
    results.Match3 = textOr("match3", defaults.Match3);
    results.Dragons = resolutions->GetValue("dragons")->ToBool();
}

Ref<GameModel> GameParser::Parse(const Ref<Attr>& data) {
    const Ref<AttrDic> game = data->AsDic();
    const Ref<Attr> config = game->Get(AttrKeyConfig);
    // Patching changes the config node itself, so it has to precede the config parser, which reads
    // the same node.
    AttrPatcher::Patch(_configPatchParser->Parse(game->Get(AttrKeyConfigPatch))->Patch, config);

    // The variant decides which tabs of the configuration count.
    ParseResolutions(game->Get(AttrKeyABResolutions), *_gameModel->ABResults);
    _configParser->Parse(config);
    _playerParser->Parse(game->Get(AttrKeyUser));
    _newsParser->Parse(game->Get(AttrKeyMessages));
    _gameModel->ConfigChecksum = game->GetValue(AttrKeyConfigChecksum)->ToString();
    _gameModel->DeployTS = game->GetValue(AttrKeyDeployTS)->ToString();
    return _gameModel;
}
