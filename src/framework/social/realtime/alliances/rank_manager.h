/*
 * Defines the ranks of an alliance and the ways into it, each as an interface together with its
 * default implementation. Both kinds of value travel as plain int, so an alliance can be given
 * another scheme by supplying another manager, and a caller can end up holding a number that no
 * rank or access type uses; Exists is the question to ask of such a number. The two exception
 * types are both argument errors, so a handler for Velder::ArgumentException catches either of
 * them.
 */
#pragma once

#include "engine/core/exception.h"
#include "engine/core/object.h"

#include <string>

namespace Tessaro::SocialFramework {

// What a rank may be asked about in HasPermission; these values are unrelated to rank numbers,
// although both start at 0.
enum class RankPermission { EditAlliance = 0, ManageCandidates = 1 };

class InvalidRankException : public Velder::ArgumentException {
public:
    // Marked explicit so that a bare int is not silently turned into an exception.
    explicit InvalidRankException(int rank);
    InvalidRankException(int rank, const std::string& message);

    int Rank;
};

class InvalidAccessTypeException : public Velder::ArgumentException {
public:
    explicit InvalidAccessTypeException(int accessType);
    InvalidAccessTypeException(int accessType, const std::string& message);

    int AccessType;
};

/// The ranks of alliance members and what each may do. A lower number is a higher rank.
class IRankManager : public virtual Velder::Object {
public:
    virtual int FounderRank() const = 0;
    virtual int DefaultRank() const = 0;
    virtual bool Exists(int rank) const = 0;
    /// Whether a member of `ownRank` may move another member from `oldRank` to `newRank`.
    virtual bool CanChangeRank(int ownRank, int oldRank, int newRank) const = 0;
    // As a lower number is a higher rank, going up means a smaller number: from soldier 2 to
    // co-leader 1 is a promotion.
    virtual int GetPromotionRank(int rank) const = 0;
    virtual int GetDemotionRank(int rank) const = 0;
    virtual bool HasPermission(int rank, RankPermission permission) const = 0;
    /// Empty when the rank does not change.
    virtual std::string GetRankChangeMessageTid(int oldRank, int newRank) const = 0;
    virtual std::string GetRankNameTid(int rank) const = 0;
};

/// Leader 0, co-leader 1 and soldier 2.
class DefaultRankManager final : public IRankManager {
public:
    // The numbers carry the order of the ranks, so renumbering them changes who stands above whom.
    static constexpr int Leader = 0;
    static constexpr int CoLeader = 1;
    static constexpr int Soldier = 2;
    static constexpr const char* LeaderTid = "socialFramework.AlliancesLead";
    static constexpr const char* CoLeaderTid = "socialFramework.AlliancesColead";
    static constexpr const char* SoldierTid = "socialFramework.AlliancesSoldier";
    static constexpr const char* PromotedTid = "socialFramework.ChatPlayerPromoted";
    static constexpr const char* DemotedTid = "socialFramework.ChatPlayerDemoted";

    // The founder gets 0, the top of the order, while DefaultRank gives 2, the bottom.
    int FounderRank() const override { return Leader; }
    int DefaultRank() const override { return Soldier; }
    bool Exists(int rank) const override;
    bool CanChangeRank(int ownRank, int oldRank, int newRank) const override;
    int GetPromotionRank(int rank) const override;
    int GetDemotionRank(int rank) const override;
    bool HasPermission(int rank, RankPermission permission) const override;
    std::string GetRankChangeMessageTid(int oldRank, int newRank) const override;
    std::string GetRankNameTid(int rank) const override;

    bool HasAllianceManagementPermission(int rank) const;
    bool HasManageCandidatesPermission(int rank) const;
    bool IsPromotion(int oldRank, int newRank) const;
    bool IsDemotion(int oldRank, int newRank) const;

private:
    // Returns nothing, so a caller cannot branch on its outcome as it can with Exists.
    void Check(int rank) const;
};

/// Who may enter an alliance: 0 anyone at once, 1 by request, 2 nobody.
class IAccessTypeManager : public virtual Velder::Object {
public:
    virtual int DefaultAccessType() const = 0;
    virtual bool Exists(int accessType) const = 0;
    virtual bool IsPublic(int accessType) const = 0;
    virtual bool AcceptsCandidates(int accessType) const = 0;
};

// Numbers the access types from the most open, 0, to closed, 2, and starts from the open one.
class DefaultAccessTypeManager final : public IAccessTypeManager {
public:
    static constexpr int Public = 0;
    static constexpr int ByRequest = 1;
    static constexpr int Closed = 2;

    int DefaultAccessType() const override { return Public; }
    bool Exists(int accessType) const override;
    bool IsPublic(int accessType) const override;
    bool AcceptsCandidates(int accessType) const override;

private:
    void Check(int accessType) const;
};

} // namespace Tessaro::SocialFramework
