#pragma once

#include "framework/social/realtime/players/social_player_factory.h"

#include <cstdint>
#include <deque>
#include <string>

namespace Tessaro::SocialFramework {

/// A player's alliance membership as anybody may see it. An empty id means no alliance.
class AlliancePlayerBasic final : public SocialPlayer::IComponent {
public:
    bool IsInAlliance() const { return !Id.empty(); }
    void ClearInfo();
    std::string ToString() const override;

    std::string Id;
    std::string Name;
    int Avatar = 0;
    int Rank = 0;
};

/// What only the local player knows about its own membership, with the alliances it asked to join.
class AlliancePlayerPrivate final : public SocialPlayer::IComponent {
public:
    /// Beyond the bound the oldest request is dropped first, so the queue holds at most `MaxRequests` + 1 ids.
    void AddRequest(const std::string& id);
    bool HasRequest(const std::string& id) const;
    const std::deque<std::string>& GetRequests() const { return _requests; }
    void ClearRequests() { _requests.clear(); }
    void IncreaseTotalMembers() { ++TotalMembers; }
    void DecreaseTotalMembers() { --TotalMembers; }
    /// Keeps the requests.
    void ClearInfo();
    std::string ToString() const override;

    int TotalMembers = 0;
    std::int64_t JoinTimestamp = 0;
    int MaxRequests = 20;

private:
    std::deque<std::string> _requests;
};

/// When a candidate asked to join, as the backend states it.
class AllianceJoinRequestComponent final : public SocialPlayer::IComponent {
public:
    explicit AllianceJoinRequestComponent(std::string timestamp) : Timestamp(std::move(timestamp)) {}
    std::string ToString() const override;

    std::string Timestamp;
};

/// The public and private parts share one sub-dictionary of the player's data.
class AlliancePlayerBasicFactory final : public SocialPlayerFactory::IFactory {
public:
    static constexpr const char* AllianceKey = "alliance";

    Velder::Ref<SocialPlayer::IComponent> CreateElement(const Velder::Ref<Attributes::AttrDic>& dic) override;
    void SerializeElement(const Velder::Ref<SocialPlayer>& player,
                          const Velder::Ref<Attributes::AttrDic>& dic) override;
};

class AlliancePlayerPrivateFactory final : public SocialPlayerFactory::IFactory {
public:
    Velder::Ref<SocialPlayer::IComponent> CreateElement(const Velder::Ref<Attributes::AttrDic>& dic) override;
    void SerializeElement(const Velder::Ref<SocialPlayer>& player,
                          const Velder::Ref<Attributes::AttrDic>& dic) override;
};

class AllianceJoinRequestComponentFactory final : public SocialPlayerFactory::IFactory {
public:
    static constexpr const char* JoinRequestKey = "alliance_join_request";

    Velder::Ref<SocialPlayer::IComponent> CreateElement(const Velder::Ref<Attributes::AttrDic>& dic) override;
    void SerializeElement(const Velder::Ref<SocialPlayer>& player,
                          const Velder::Ref<Attributes::AttrDic>& dic) override;
};

} // namespace Tessaro::SocialFramework
