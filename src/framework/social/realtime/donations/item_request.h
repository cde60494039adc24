#pragma once

#include "engine/core/object.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <string>

namespace Tessaro::Attributes {
class AttrDic;
}

namespace Tessaro::SocialFramework {

/// A player's open request for an amount of one item, with what each contributor gave and what was collected.
/// A request is known by its requester and its id together.
class ItemRequest final : public Velder::Object {
public:
    using AmountMap = std::map<std::int64_t, int>;

    ItemRequest(std::int64_t requesterId, std::string requestUuid, int itemId, int amount, std::string donationType,
                std::chrono::seconds timestamp, Velder::Ref<Attributes::AttrDic> metadata);

    void AddContribution(std::int64_t contributorId, int amount);
    void SetCollected(std::int64_t contributorId, int amount);
    /// Takes at most what the contributor gave and has not been collected yet.
    void CollectContribution(std::int64_t contributorId, int amount);
    int GetContributedBy(std::int64_t contributorId) const;
    int GetCollectedBy(std::int64_t collectorId) const;

    const AmountMap& ReceivedMapEnumerator() const { return _received; }
    const AmountMap& CollectedMapEnumerator() const { return _collected; }
    int TotalReceivedAmount() const { return _totalReceived; }
    int TotalCollectedAmount() const { return _totalCollected; }

    std::string ToString() const;
    std::string ToStringExtended() const;

    const std::int64_t RequesterId;
    const std::string RequestUuid;
    const int ItemId;
    const int Amount;
    const std::string DonationType;
    const std::chrono::seconds Timestamp;
    const Velder::Ref<Attributes::AttrDic> Metadata;

private:
    AmountMap _received;
    AmountMap _collected;
    int _totalReceived = 0;
    int _totalCollected = 0;
};

} // namespace Tessaro::SocialFramework
