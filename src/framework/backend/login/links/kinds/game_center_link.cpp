/*
 * Connects Game Center to the common link code in ServiceLink, which asks it for the connection,
 * the player's account and the friends. The service's state events end in UpdateState, which tells
 * the listeners. For the backend it puts together the player's id and the signed proof of it, and
 * it uses the alias as the name of an account.
 */
#include "framework/backend/login/links/kinds/game_center_link.h"

#include "engine/core/reflection/enum_names.h"
#include "engine/core/text/strings.h"
#include "framework/core/text/base64.h"
#include "framework/data/attributes/attr.h"
#include "framework/social/gamecenter/i_game_center.h"

using namespace Velder;
using namespace Tessaro::Social;
using Tessaro::Attributes::AttrDic;
using Tessaro::Base::Error;
using Tessaro::Base::ErrorDelegate;

namespace Tessaro::Login {

// The base reads the connection from the parameter before the member takes it over, as bases are
// built first.
GameCenterLink::GameCenterLink(Weak<IGameCenter> gameCenter, LinkMode mode)
    : ServiceLink(LinkName, mode, gameCenter->IsConnected()), _gameCenter(std::move(gameCenter)) {
    _gameCenter->StateChangeEvent.Add(this, &GameCenterLink::OnServiceStateChanged);
}

void GameCenterLink::Dispose() {
    // The weakly held service may already be gone, and its event with it.
    if (_gameCenter) {
        _gameCenter->StateChangeEvent.Remove(this, &GameCenterLink::OnServiceStateChanged);
    }
}

void GameCenterLink::OnServiceStateChanged() {
    // A change in the middle of connecting is not passed on, so listeners hear only of the state
    // it settles in.
    if (HasStateListeners() && !_gameCenter->IsConnecting()) {
        UpdateState();
    }
}

void GameCenterLink::Login(ErrorDelegate callback) {
    _gameCenter->Login(Ignoring(GameCenterErrors::LoginCancelled, std::move(callback)));
}

Ref<AttrDic> GameCenterLink::GetLinkData() {
    const Ref<GameCenterUser> user = _gameCenter->User();
    if (!user || user->UserId.empty()) {
        return Make<AttrDic>();
    }
    // A proof without a URL counts as none. The keys are still sent, but their values come from an
    // empty proof, and the time is written as an empty text so that it cannot be taken for a real
    // time of 0. With a proof, a time of 1500 goes out as "1500".
    const bool verified = user->Verification && !user->Verification->Url.empty();
    const GameCenterUserVerification proof = verified ? *user->Verification : GameCenterUserVerification();
    return AttrDic::Of({{"gc_external_id", user->UserId},
                        {"alias", user->Alias},
                        {"ageGroup", Strings::ToLower(EnumName(user->Age))},
                        {"gc_verification_url", proof.Url},
                        {"gc_verification_signature", Utils::Base64::Encode(proof.Signature)},
                        {"gc_verification_salt", Utils::Base64::Encode(proof.Salt)},
                        {"gc_verification_time", verified ? std::to_string(proof.Time) : ""}});
}

void GameCenterLink::UpdateUserPhoto(const Ref<User>& user, std::uint32_t photoSize, ErrorDelegate callback) {
    const std::string playerId = user->GetExternalId(LinkName).value_or("");
    if (playerId.empty()) {
        callback({});
        return;
    }
    // The service hands over a path, not a picture, so there is nothing to save here; the path is
    // only added to the user.
    const auto record = [user, callback](const std::string& path, const Error& error) {
        if (!error.HasError()) {
            user->AddPhotoPath(path, LinkName);
        }
        callback(error);
    };
    _gameCenter->LoadPhoto(playerId, photoSize, {this, record});
}

bool GameCenterLink::IsServiceConnected() const {
    return _gameCenter->IsConnected();
}

std::optional<ServiceLink::Account> GameCenterLink::OwnAccount() const {
    const Ref<GameCenterUser> user = _gameCenter->User();
    return user ? std::optional(Account{user->UserId, user->Alias}) : std::nullopt;
}

std::vector<ServiceLink::Account> GameCenterLink::FriendAccounts() const {
    std::vector<Account> accounts;
    for (const Ref<GameCenterUser>& user : _gameCenter->Friends()) {
        accounts.push_back({user->UserId, user->Alias});
    }
    return accounts;
}

} // namespace Tessaro::Login
