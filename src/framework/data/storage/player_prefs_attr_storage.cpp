/*
 * Stores each attribute tree as one string in the player preferences, with Serializer and Parser
 * as the two directions of the same format. All four operations build the stored name in the same
 * way, so changing Prefix later makes earlier values unreachable.
 */
#include "framework/data/storage/player_prefs_attr_storage.h"

#include "engine/core/preferences.h"
#include "framework/data/json/json_attr_parser.h"
#include "framework/data/json/json_attr_serializer.h"

using namespace Velder;

namespace Tessaro::Attributes {

PlayerPrefsAttrStorage::PlayerPrefsAttrStorage(std::string prefix)
    : Serializer(Make<JsonAttrSerializer>()), Parser(Make<JsonAttrParser>()), Prefix(std::move(prefix)) {}

Ref<Attr> PlayerPrefsAttrStorage::Load(const std::string& key) {
    const std::string text = Preferences::GetString(Prefix + key);
    // Empty text gives a null tree and never reaches the parser.
    return text.empty() ? nullptr : Parser->ParseString(text);
}

void PlayerPrefsAttrStorage::Save(const std::string& key, const Ref<Attr>& tree) {
    Preferences::SetString(Prefix + key, Serializer->SerializeString(tree));
    Preferences::Save();
}

void PlayerPrefsAttrStorage::Remove(const std::string& key) {
    Preferences::DeleteKey(Prefix + key);
}

bool PlayerPrefsAttrStorage::Has(const std::string& key) {
    return Preferences::HasKey(Prefix + key);
}

} // namespace Tessaro::Attributes
