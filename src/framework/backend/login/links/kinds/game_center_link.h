#pragma once

#include "framework/backend/login/links/kinds/service_link.h"

namespace Tessaro::Social {
class IGameCenter;
}

namespace Tessaro::Login {

/// The link to the player's Game Center account.
class GameCenterLink final : public ServiceLink {
public:
    static constexpr const char* LinkName = "gc";

    explicit GameCenterLink(Velder::Weak<Social::IGameCenter> gameCenter, LinkMode mode = LinkMode::Auto);

    /// A sign-in that the player cancels is no failure.
    void Login(Base::ErrorDelegate callback) override;
    Velder::Ref<Attributes::AttrDic> GetLinkData() override;
    void UpdateUserPhoto(const Velder::Ref<User>& user, std::uint32_t photoSize, Base::ErrorDelegate callback) override;
    void Dispose() override;

private:
    bool IsServiceConnected() const override;
    std::optional<Account> OwnAccount() const override;
    std::vector<Account> FriendAccounts() const override;
    void OnServiceStateChanged();

    Velder::Weak<Social::IGameCenter> _gameCenter;
};

} // namespace Tessaro::Login
