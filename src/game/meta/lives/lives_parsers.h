#pragma once

#include "framework/data/attributes/attr_obj_parser.h"
#include "game/meta/lives/lives_model.h"
#include "game/meta/model/config_model.h"

namespace LivesModelTypeParser {

/// A missing global counts as 0.
Velder::Ref<LivesTypeModel> Parse(const ConfigGlobals& globals);
/// None when the configuration lacks it.
Velder::Ref<Tessaro::Attributes::Attr> GetGlobal(const ConfigGlobals& globals, const std::string& name);

} // namespace LivesModelTypeParser

/// Refills the player's lives model, and writes it back.
class LivesModelParser final : public Velder::Object,
                               public Tessaro::Attributes::IAttrObjParser<Velder::Ref<LivesModel>>,
                               public Tessaro::Attributes::IAttrObjSerializer<Velder::Ref<LivesModel>> {
public:
    LivesModelParser(Velder::Ref<LivesModel> model, Velder::Weak<ConfigModel> config)
        : _model(std::move(model)), _config(std::move(config)) {}

    Velder::Ref<LivesModel> Parse(const Velder::Ref<Tessaro::Attributes::Attr>& data) override;
    Velder::Ref<Tessaro::Attributes::Attr> Serialize(const Velder::Ref<LivesModel>& model) override;

private:
    Velder::Ref<LivesModel> _model;
    Velder::Weak<ConfigModel> _config;
};
