/*
 * Declares the parser of the whole game data, along with the small patch type and patch parser it
 * uses. GameParser holds the game model and its four section parsers weakly and passes each
 * section of the tree to the matching one. The model it returns is the one it was constructed
 * with.
 */
#pragma once

#include "framework/data/attributes/attr_obj_parser.h"
#include "game/meta/model/game_model.h"

/// The backend's changes to the configuration that it sends.
class ConfigPatch final : public Velder::Object {
public:
    explicit ConfigPatch(const Velder::Ref<Tessaro::Attributes::AttrList>& patch = nullptr);

    std::string ToString() const;

    // Never null. The handle is fixed at construction, though the list behind it is not const.
    const Velder::Ref<Tessaro::Attributes::AttrList> Patch;
};

class ConfigPatchParser final : public Velder::Object,
                                public Tessaro::Attributes::IAttrObjParser<Velder::Ref<ConfigPatch>> {
public:
    Velder::Ref<ConfigPatch> Parse(const Velder::Ref<Tessaro::Attributes::Attr>& data) override;
};

/// Fills the game model from the login's game data. It patches the configuration in that tree itself.
class GameParser final : public Velder::Object, public Tessaro::Attributes::IAttrObjParser<Velder::Ref<GameModel>> {
public:
    // Weak, so whoever creates the parsers must keep them alive while Parse may be called.
    template <class Model>
    using Parser = Velder::Weak<Tessaro::Attributes::IAttrObjParser<Velder::Ref<Model>>>;

    // These keys are all looked up at the top level of the game data.
    static constexpr const char* AttrKeyConfig = "config";
    static constexpr const char* AttrKeyUser = "user";
    static constexpr const char* AttrKeyMessages = "messages";
    static constexpr const char* AttrKeyConfigPatch = "config_patches";
    static constexpr const char* AttrKeyConfigChecksum = "config_checksum";
    static constexpr const char* AttrKeyDeployTS = "deploy_ts";
    static constexpr const char* AttrKeyABResolutions = "ab_resolutions";

    GameParser(Velder::Weak<GameModel> gameModel, Parser<ConfigModel> configParser, Parser<PlayerModel> playerParser,
               Parser<ConfigPatch> configPatchParser, Parser<NewsModel> newsParser);

    // Overwrites all three fields of results, whatever they held before.
    static void ParseResolutions(const Velder::Ref<Tessaro::Attributes::Attr>& data, GameModel::ABResolutions& results);

    // Because the patches alter data itself, a second call with the same tree applies them again
    // to a configuration already patched.
    Velder::Ref<GameModel> Parse(const Velder::Ref<Tessaro::Attributes::Attr>& data) override;

private:
    Velder::Weak<GameModel> _gameModel;
    Parser<ConfigModel> _configParser;
    Parser<PlayerModel> _playerParser;
    Parser<ConfigPatch> _configPatchParser;
    Parser<NewsModel> _newsParser;
};
