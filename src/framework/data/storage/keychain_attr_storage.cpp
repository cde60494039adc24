#include "framework/data/storage/keychain_attr_storage.h"

#include "framework/data/json/json_attr_parser.h"
#include "framework/data/json/json_attr_serializer.h"
#include "framework/device/keychain/keychain_item.h"

using namespace Velder;

namespace Tessaro::Attributes {

KeychainAttrStorage::KeychainAttrStorage(std::string prefix, std::optional<std::string> accessGroup,
                                         std::optional<std::string> service)
    : Serializer(Make<JsonAttrSerializer>()),
      Parser(Make<JsonAttrParser>()),
      Prefix(std::move(prefix)),
      AccessGroup(std::move(accessGroup)),
      Service(std::move(service)) {}

Ref<Attr> KeychainAttrStorage::Load(const std::string& key) {
    const std::optional<std::string> text = ItemOf(key).Value();
    return text ? Parser->ParseString(*text) : nullptr;
}

void KeychainAttrStorage::Save(const std::string& key, const Ref<Attr>& tree) {
    ItemOf(key).SetValue(Serializer->SerializeString(tree));
}

void KeychainAttrStorage::Remove(const std::string& key) {
    ItemOf(key).Clear();
}

bool KeychainAttrStorage::Has(const std::string& key) {
    return ItemOf(key).Value().has_value();
}

IosKeychain::KeychainItem KeychainAttrStorage::ItemOf(const std::string& key) const {
    return IosKeychain::KeychainItem(Prefix + key, AccessGroup, Service);
}

} // namespace Tessaro::Attributes
