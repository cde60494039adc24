#pragma once

#include "engine/core/event.h"
#include "framework/social/realtime/players/social_player_factory.h"

namespace Tessaro::SocialFramework {

class IPlayerData;

/// Holds the local player of the social layer, which the game hands over after each login.
class SocialManager final : public Velder::Object {
public:
    /// The game's own id, name and level win over what the data says, and the score starts at 0.
    void SetLocalPlayerData(const Velder::Ref<Attributes::AttrDic>& data, const Velder::Ref<IPlayerData>& basicData);
    void SetLocalPlayerData(const Velder::Ref<Attributes::AttrDic>& data);

    const Velder::Ref<SocialPlayerFactory>& PlayerFactory() const { return _playerFactory; }
    /// None until the game hands over its player.
    const Velder::Ref<SocialPlayer>& LocalPlayer() const { return _localPlayer; }

    Velder::Event<const Velder::Ref<Attributes::AttrDic>&> OnLocalPlayerLoaded;

private:
    Velder::Ref<SocialPlayerFactory> _playerFactory = Velder::Make<SocialPlayerFactory>();
    Velder::Ref<SocialPlayer> _localPlayer;
};

} // namespace Tessaro::SocialFramework
