#pragma once

#include "framework/social/realtime/players/social_player.h"

#include <string_view>
#include <vector>

namespace Tessaro::Attributes {
class AttrDic;
}

namespace Tessaro::SocialFramework {

/// Builds players from the dictionaries that the backend sends, and writes them back, through an ordered list of
/// factories that each handle one kind of component.
class SocialPlayerFactory final : public Velder::Object {
public:
    class IFactory : public virtual Velder::Object {
    public:
        /// None when the data holds no component of this kind.
        virtual Velder::Ref<SocialPlayer::IComponent> CreateElement(const Velder::Ref<Attributes::AttrDic>& dic) = 0;
        virtual void SerializeElement(const Velder::Ref<SocialPlayer>& player,
                                      const Velder::Ref<Attributes::AttrDic>& dic) = 0;
    };

    class BasicDataFactory final : public IFactory {
    public:
        Velder::Ref<SocialPlayer::IComponent> CreateElement(const Velder::Ref<Attributes::AttrDic>& dic) override;
        void SerializeElement(const Velder::Ref<SocialPlayer>& player,
                              const Velder::Ref<Attributes::AttrDic>& dic) override;
    };

    static constexpr std::string_view MemberUidKey = "id";
    static constexpr std::string_view MemberNameKey = "name";
    static constexpr std::string_view MemberLevelKey = "level";
    static constexpr std::string_view MemberScoreKey = "score";

    SocialPlayerFactory();

    Velder::Ref<SocialPlayer> CreateSocialPlayer(const Velder::Ref<Attributes::AttrDic>& dic) const;
    Velder::Ref<Attributes::AttrDic> SerializeSocialPlayer(const Velder::Ref<SocialPlayer>& player) const;
    void AddFactory(const Velder::Ref<IFactory>& factory);

private:
    std::vector<Velder::Ref<IFactory>> _factories;
};

} // namespace Tessaro::SocialFramework
