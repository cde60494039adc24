/*
 * Reads the rules of lives from the configuration's globals, and the player's clock and playing
 * flag from the saved state. The rules are attached to the model from the configuration at each
 * load and are not written back with it; the amount of lives is not stored here either.
 */
#include "game/meta/lives/lives_parsers.h"

using namespace Velder;
using namespace Tessaro::Attributes;

Ref<Attr> LivesModelTypeParser::GetGlobal(const ConfigGlobals& globals, const std::string& name) {
    return globals.GetOr(name);
}

Ref<LivesTypeModel> LivesModelTypeParser::Parse(const ConfigGlobals& globals) {
    const auto global = [&](const char* name) {
        const Ref<Attr> value = GetGlobal(globals, name);
        // The invalid attribute stands in for a missing global, so that the conversions below need
        // no null check.
        return (value ? value : Attr::Invalid())->AsValue();
    };
    const auto type = Make<LivesTypeModel>();
    type->MaxLives = global("MAX_LIVES")->ToInt();
    type->LivesCooldown = global("COOLDOWN_NEXT_LIFE")->ToLong();
    type->PriceLives = global("PRICE_LIVES")->ToInt();
    return type;
}

Ref<LivesModel> LivesModelParser::Parse(const Ref<Attr>& data) {
    const Ref<AttrDic> lives = data->AsDic();
    // LivesManager treats lives as unlimited until this is set.
    _model->LivesTypeModel = _config->LivesTypeModel;
    _model->TimeStampNextLive = lives->GetValue("nextLifeTimestamp")->ToLong();
    _model->PlayingLevel = lives->GetValue("playingLevel")->ToBool();
    return _model;
}

Ref<Attr> LivesModelParser::Serialize(const Ref<LivesModel>& model) {
    return AttrDic::Of({{"nextLifeTimestamp", model->TimeStampNextLive}, {"playingLevel", model->PlayingLevel}});
}
