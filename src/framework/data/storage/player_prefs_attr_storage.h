#pragma once

#include "framework/data/attributes/attr_parser.h"
#include "framework/data/storage/attr_storage.h"

namespace Tessaro::Attributes {

/// Keeps each tree as JSON in a player preference, and writes the preferences to disk on every save.
class PlayerPrefsAttrStorage final : public Velder::Object, public IAttrStorage {
public:
    explicit PlayerPrefsAttrStorage(std::string prefix = {});

    Velder::Ref<Attr> Load(const std::string& key) override;
    void Save(const std::string& key, const Velder::Ref<Attr>& tree) override;
    void Remove(const std::string& key) override;
    bool Has(const std::string& key) override;

    Velder::Ref<IAttrSerializer> Serializer;
    Velder::Ref<IAttrParser> Parser;
    std::string Prefix;
};

} // namespace Tessaro::Attributes
