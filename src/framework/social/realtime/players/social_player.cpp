/*
 * Stores a player's components in a small list keyed by runtime class, which the typed getters of
 * the header search.
 */
#include "framework/social/realtime/players/social_player.h"

#include "engine/core/exception.h"

namespace Tessaro::SocialFramework {

std::string SocialPlayer::BasicData::ToString() const {
    return "BasicData:\n\tId: " + Uid + "\n\tName: " + Name + "\n\tLevel: " + std::to_string(Level) +
           "\n\tScore: " + std::to_string(Score) + "\n";
}

void SocialPlayer::AddComponent(const Velder::Ref<IComponent>& component) {
    const IComponent& added = *component;
    // typeid on a dereferenced object gives its dynamic class, so basic data passed as an
    // IComponent is filed under BasicData, where GetComponent looks it up.
    const std::type_index type = typeid(added);
    for (auto& [storedType, stored] : _components) {
        if (storedType == type) {
            stored = component;
            return;
        }
    }
    _components.emplace_back(type, component);
}

// Matches the exact class; asking for a base such as IComponent finds nothing.
Velder::Ref<SocialPlayer::IComponent> SocialPlayer::Find(std::type_index type) const {
    for (const auto& [storedType, stored] : _components) {
        if (storedType == type) {
            return stored;
        }
    }
    return nullptr;
}

Velder::Ref<SocialPlayer::BasicData> SocialPlayer::Basic() const {
    const auto basic = GetComponent<BasicData>();
    if (!basic) {
        throw Velder::InvalidOperationException("A social player without basic data has no id, name, level or score");
    }
    return basic;
}

std::string SocialPlayer::ToString() const {
    std::string text;
    // Follows the order of first addition, since a replacement keeps its slot.
    for (const auto& [type, component] : _components) {
        text += component->ToString();
    }
    return text;
}

} // namespace Tessaro::SocialFramework
