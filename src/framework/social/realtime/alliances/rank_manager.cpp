/*
 * Implements the default rules for member ranks and alliance access types. Ranks are ordered
 * numbers from Leader, the lowest, to Soldier, the highest, so a promotion lowers the number.
 * Queries validate their numbers through Check, which throws for a value outside the range.
 */
#include "framework/social/realtime/alliances/rank_manager.h"

#include "engine/core/text/format.h"

namespace Tessaro::SocialFramework {

// Builds the standard text and delegates, so rank 9 gives "Invalid member Rank 9" and the number
// stays readable in Rank.
InvalidRankException::InvalidRankException(int rank)
    : InvalidRankException(rank, Velder::Format("Invalid member Rank {0}", rank)) {}

InvalidRankException::InvalidRankException(int rank, const std::string& message)
    : Velder::ArgumentException(message), Rank(rank) {}

InvalidAccessTypeException::InvalidAccessTypeException(int accessType)
    : InvalidAccessTypeException(accessType, Velder::Format("Invalid access type {0}", accessType)) {}

InvalidAccessTypeException::InvalidAccessTypeException(int accessType, const std::string& message)
    : Velder::ArgumentException(message), AccessType(accessType) {}

bool DefaultRankManager::Exists(int rank) const {
    return rank >= Leader && rank <= Soldier;
}

void DefaultRankManager::Check(int rank) const {
    if (!Exists(rank)) {
        throw InvalidRankException(rank);
    }
}

// All three ranks are validated first, so a bad number throws even when a leader asks. A co-leader
// may turn another co-leader into a soldier, since neither rank is Leader; a soldier may change
// nobody.
bool DefaultRankManager::CanChangeRank(int ownRank, int oldRank, int newRank) const {
    Check(ownRank);
    Check(oldRank);
    Check(newRank);
    switch (ownRank) {
    case Leader:
        return true;
    case CoLeader:
        // A co-leader can neither touch the leader nor make anyone leader.
        return oldRank != Leader && newRank != Leader;
    default:
        return false;
    }
}

// One step up is one less, and the leader stays leader, so the result is always a valid rank.
int DefaultRankManager::GetPromotionRank(int rank) const {
    Check(rank);
    return rank == Leader ? Leader : rank - 1;
}

int DefaultRankManager::GetDemotionRank(int rank) const {
    Check(rank);
    return rank == Soldier ? Soldier : rank + 1;
}

bool DefaultRankManager::HasPermission(int rank, RankPermission permission) const {
    switch (permission) {
    case RankPermission::EditAlliance:
        return HasAllianceManagementPermission(rank);
    case RankPermission::ManageCandidates:
        return HasManageCandidatesPermission(rank);
    }
    // A permission without a case is refused, and the rank is not checked then.
    return false;
}

bool DefaultRankManager::HasAllianceManagementPermission(int rank) const {
    Check(rank);
    return rank != Soldier;
}

bool DefaultRankManager::HasManageCandidatesPermission(int rank) const {
    Check(rank);
    return rank != Soldier;
}

// Equal ranks are neither a promotion nor a demotion, so both tests give false.
bool DefaultRankManager::IsPromotion(int oldRank, int newRank) const {
    Check(newRank);
    Check(oldRank);
    return newRank < oldRank;
}

bool DefaultRankManager::IsDemotion(int oldRank, int newRank) const {
    Check(newRank);
    Check(oldRank);
    return oldRank < newRank;
}

std::string DefaultRankManager::GetRankChangeMessageTid(int oldRank, int newRank) const {
    Check(oldRank);
    Check(newRank);
    if (IsPromotion(oldRank, newRank)) {
        return PromotedTid;
    }
    if (IsDemotion(oldRank, newRank)) {
        return DemotedTid;
    }
    // An unchanged rank has no message, so callers must expect an empty id.
    return {};
}

std::string DefaultRankManager::GetRankNameTid(int rank) const {
    Check(rank);
    switch (rank) {
    case Leader:
        return LeaderTid;
    case CoLeader:
        return CoLeaderTid;
    // After the check, whatever is neither Leader nor CoLeader is named as a soldier.
    default:
        return SoldierTid;
    }
}

bool DefaultAccessTypeManager::Exists(int accessType) const {
    return accessType >= Public && accessType <= Closed;
}

void DefaultAccessTypeManager::Check(int accessType) const {
    if (!Exists(accessType)) {
        throw InvalidAccessTypeException(accessType);
    }
}

bool DefaultAccessTypeManager::IsPublic(int accessType) const {
    Check(accessType);
    return accessType == Public;
}

// A closed alliance fails both this test and IsPublic, which is how JoinAlliance comes to refuse
// it.
bool DefaultAccessTypeManager::AcceptsCandidates(int accessType) const {
    Check(accessType);
    return accessType == ByRequest;
}

} // namespace Tessaro::SocialFramework
