/*
 * Replaces the local player with one built from the given data, then tells the listeners, who can
 * already read it through LocalPlayer.
 */
#include "framework/social/realtime/social_manager.h"

#include "framework/realtime/players/i_player_data.h"

namespace Tessaro::SocialFramework {

void SocialManager::SetLocalPlayerData(const Velder::Ref<Attributes::AttrDic>& data,
                                       const Velder::Ref<IPlayerData>& basicData) {
    _localPlayer = _playerFactory->CreateSocialPlayer(data);
    const auto basic = Velder::Make<SocialPlayer::BasicData>(basicData->Name(), basicData->Level());
    basic->Uid = basicData->Id();
    // Displaces the BasicData read from the dictionary: a score of 250 there ends up as 0.
    _localPlayer->AddComponent(basic);
    OnLocalPlayerLoaded.Raise(data);
}

void SocialManager::SetLocalPlayerData(const Velder::Ref<Attributes::AttrDic>& data) {
    _localPlayer = _playerFactory->CreateSocialPlayer(data);
    OnLocalPlayerLoaded.Raise(data);
}

} // namespace Tessaro::SocialFramework
