/*
 * Declares an attribute storage for the iOS keychain that pairs a serializer with a parser and
 * makes a KeychainItem for a key through a private helper.
 */
#pragma once

#include "framework/data/attributes/attr_parser.h"
#include "framework/data/storage/attr_storage.h"

#include <optional>

namespace Tessaro::IosKeychain {
// A forward declaration is enough here because the class is just named as a return type; code that
// calls ItemOf needs the full definition.
class KeychainItem;
}

namespace Tessaro::Attributes {

/// Keeps each tree as JSON in the iOS keychain. On any other platform every operation raises.
class KeychainAttrStorage final : public Velder::Object, public IAttrStorage {
public:
    explicit KeychainAttrStorage(std::string prefix = {}, std::optional<std::string> accessGroup = {},
                                 std::optional<std::string> service = {});

    Velder::Ref<Attr> Load(const std::string& key) override;
    void Save(const std::string& key, const Velder::Ref<Attr>& tree) override;
    void Remove(const std::string& key) override;
    bool Has(const std::string& key) override;

    Velder::Ref<IAttrSerializer> Serializer;
    Velder::Ref<IAttrParser> Parser;
    std::string Prefix;
    // Being optional, it can tell an absent group from an empty one.
    std::optional<std::string> AccessGroup;
    std::optional<std::string> Service;

private:
    IosKeychain::KeychainItem ItemOf(const std::string& key) const;
};

} // namespace Tessaro::Attributes
