/*
 * Keeps the books of one item request: how much each contributor has given and how much of that
 * has been collected, with running totals for both. The open balance of a contributor is the
 * received amount minus the collected one. The maps and totals change together, so an amount must
 * go through the methods here.
 */
#include "framework/social/realtime/donations/item_request.h"

#include "engine/core/text/format.h"
#include "framework/data/attributes/attr.h"

#include <algorithm>

namespace Tessaro::SocialFramework {

namespace {

// Gives 0 for an unknown id. Unlike operator[], find adds no entry and works on a const map.
int Entry(const ItemRequest::AmountMap& map, std::int64_t id) {
    const auto found = map.find(id);
    return found == map.end() ? 0 : found->second;
}

} // namespace

ItemRequest::ItemRequest(std::int64_t requesterId, std::string requestUuid, int itemId, int amount,
                         std::string donationType, std::chrono::seconds timestamp,
                         Velder::Ref<Attributes::AttrDic> metadata)
    : RequesterId(requesterId),
      RequestUuid(std::move(requestUuid)),
      ItemId(itemId),
      Amount(amount),
      DonationType(std::move(donationType)),
      Timestamp(timestamp),
      Metadata(metadata ? std::move(metadata) : Velder::Make<Attributes::AttrDic>()) {}

void ItemRequest::AddContribution(std::int64_t contributorId, int amount) {
    // operator[] starts a new contributor at 0, so repeated gifts add up: 3 and then 4 give 7.
    _received[contributorId] += amount;
    _totalReceived += amount;
}

// Takes the full amount collected so far, as the login list states it, whereas CollectContribution
// adds to it.
void ItemRequest::SetCollected(std::int64_t contributorId, int amount) {
    _collected[contributorId] = amount;
    _totalCollected += amount;
}

void ItemRequest::CollectContribution(std::int64_t contributorId, int amount) {
    const int rest = Entry(_received, contributorId) - Entry(_collected, contributorId);
    // Never takes more than is open: with 10 received, 4 collected and 8 asked for, it takes 6.
    const int taken = std::min(rest, amount);
    _collected[contributorId] += taken;
    _totalCollected += taken;
}

int ItemRequest::GetContributedBy(std::int64_t contributorId) const {
    return Entry(_received, contributorId);
}

int ItemRequest::GetCollectedBy(std::int64_t collectorId) const {
    return Entry(_collected, collectorId);
}

std::string ItemRequest::ToString() const {
    return Velder::Format("RequesterId:{0}\nRequestUuid:{1}\nItemId:{2}\nAmount:{3} - Received:{4} - Collected:{5}",
                          RequesterId, RequestUuid, ItemId, Amount, _totalReceived, _totalCollected);
}

std::string ItemRequest::ToStringExtended() const {
    return ToString() + Velder::Format("\nType: {0}\nTimestamp: {1}\nMetadata: {2}", DonationType,
                                       static_cast<std::int64_t>(Timestamp.count()), Metadata->ToString());
}

} // namespace Tessaro::SocialFramework
