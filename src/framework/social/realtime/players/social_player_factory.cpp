/*
 * Converts between dictionaries and players by running the same list of component factories in
 * both directions. The list starts with the basic data, and AddFactory extends it for both
 * directions at once.
 */
#include "framework/social/realtime/players/social_player_factory.h"

#include "framework/data/attributes/attr.h"

namespace Tessaro::SocialFramework {

using Attributes::AttrDic;
using Velder::Ref;

Ref<SocialPlayer::IComponent> SocialPlayerFactory::BasicDataFactory::CreateElement(const Ref<AttrDic>& dic) {
    const auto basic = Velder::Make<SocialPlayer::BasicData>();
    basic->Uid = dic->GetValue(MemberUidKey)->ToString();
    basic->Name = dic->GetValue(MemberNameKey)->ToString();
    basic->Level = dic->GetValue(MemberLevelKey)->ToInt();
    basic->Score = dic->GetValue(MemberScoreKey)->ToInt();
    return basic;
}

void SocialPlayerFactory::BasicDataFactory::SerializeElement(const Ref<SocialPlayer>& player, const Ref<AttrDic>& dic) {
    const auto basic = player->GetComponent<SocialPlayer::BasicData>();
    // A player without basic data leaves the four keys unset instead of failing.
    if (!basic) {
        return;
    }
    dic->SetValue(MemberUidKey, basic->Uid);
    dic->SetValue(MemberNameKey, basic->Name);
    dic->SetValue(MemberLevelKey, basic->Level);
    dic->SetValue(MemberScoreKey, basic->Score);
}

SocialPlayerFactory::SocialPlayerFactory() : _factories{Velder::Make<BasicDataFactory>()} {}

Ref<SocialPlayer> SocialPlayerFactory::CreateSocialPlayer(const Ref<AttrDic>& dic) const {
    const auto player = Velder::Make<SocialPlayer>();
    for (const Ref<IFactory>& factory : _factories) {
        // A factory that returns none adds nothing. Where two return the same class, the later
        // one's component replaces the earlier, so a factory added through AddFactory can override
        // BasicData.
        if (const auto component = factory->CreateElement(dic)) {
            player->AddComponent(component);
        }
    }
    return player;
}

Ref<AttrDic> SocialPlayerFactory::SerializeSocialPlayer(const Ref<SocialPlayer>& player) const {
    const auto dic = Velder::Make<AttrDic>();
    // The factories share one dictionary, so they need distinct keys to keep their values apart.
    for (const Ref<IFactory>& factory : _factories) {
        factory->SerializeElement(player, dic);
    }
    return dic;
}

void SocialPlayerFactory::AddFactory(const Ref<IFactory>& factory) {
    _factories.push_back(factory);
}

} // namespace Tessaro::SocialFramework
