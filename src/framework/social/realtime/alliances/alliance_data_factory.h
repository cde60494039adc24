#pragma once

#include "framework/social/realtime/alliances/alliance_data.h"

#include <optional>
#include <string>

namespace Tessaro::Attributes {
class AttrDic;
}

namespace Tessaro::SocialFramework {

class IRankManager;
class SocialPlayerFactory;

/// Reads alliances, rankings and searches from the backend's dictionaries and writes alliances back. A game adds its
/// own fields through the hooks, each of which runs after the base fields have been handled.
class AllianceDataFactory : public Velder::Object {
public:
    Velder::Ref<SocialPlayerFactory> PlayerFactory;
    /// Gives candidates their rank.
    Velder::Ref<IRankManager> Ranks;

    Velder::Ref<AllianceBasicData> CreateBasicData(const Velder::Ref<Alliance>& alliance);
    Velder::Ref<AllianceBasicData> CreateBasicData(const Velder::Ref<Attributes::AttrDic>& dic);
    /// From an alliance information reply, which carries no id of its own.
    Velder::Ref<Alliance> CreateAlliance(const std::string& allianceId, const Velder::Ref<Attributes::AttrDic>& dic);
    /// Everything that a new alliance is created with.
    Velder::Ref<Attributes::AttrDic> SerializeAlliance(const Velder::Ref<Alliance>& alliance);
    /// Only what the modified alliance changes from the base one.
    Velder::Ref<Attributes::AttrDic> SerializeAlliance(const Velder::Ref<Alliance>& baseAlliance,
                                                       const Velder::Ref<Alliance>& modifiedAlliance);
    /// Takes over the editable properties after a successful edit.
    void UpdateAllianceData(const Velder::Ref<Alliance>& baseAlliance, const Velder::Ref<Alliance>& modifiedAlliance);
    Velder::Ref<AlliancesRanking> CreateRankingData(const Velder::Ref<Attributes::AttrDic>& dic);
    void ParseRankingData(const Velder::Ref<AlliancesRanking>& ranking, const Velder::Ref<Attributes::AttrDic>& dic);
    Velder::Ref<Attributes::AttrDic> SerializeSearchData(const Velder::Ref<AlliancesSearch>& search);
    Velder::Ref<AlliancesSearchResult> CreateSearchResultData(const Velder::Ref<Attributes::AttrDic>& dic);
    void ParseSearchResultData(const Velder::Ref<AlliancesSearchResult>& search,
                               const Velder::Ref<Attributes::AttrDic>& dic);

protected:
    /// No text and an empty text count as different.
    static void AddStringDiff(const Velder::Ref<Attributes::AttrDic>& dic, const std::string& key,
                              const std::optional<std::string>& currentData, const std::string& newData);
    static void AddIntDiff(const Velder::Ref<Attributes::AttrDic>& dic, const std::string& key, int currentData,
                           int newData);

    virtual Velder::Ref<AllianceBasicData> CreateCustomAllianceBasicData();
    virtual void ParseCustomAllianceBasicData(const Velder::Ref<AllianceBasicData>&,
                                              const Velder::Ref<Attributes::AttrDic>&) {}
    virtual void ParseCustomAllianceBasicData(const Velder::Ref<AllianceBasicData>&, const Velder::Ref<Alliance>&) {}
    virtual Velder::Ref<Alliance> CreateCustomAlliance();
    virtual void ParseCustomAlliance(const Velder::Ref<Alliance>&, const Velder::Ref<Attributes::AttrDic>&) {}
    virtual void SerializeCustomAllianceDiff(const Velder::Ref<Alliance>&, const Velder::Ref<Alliance>&,
                                             const Velder::Ref<Attributes::AttrDic>&) {}
    virtual Velder::Ref<AlliancesRanking> CreateCustomRanking();
    virtual void ParseCustomRanking(const Velder::Ref<AlliancesRanking>&, const Velder::Ref<Attributes::AttrDic>&) {}
    virtual void SerializeCustomSearch(const Velder::Ref<AlliancesSearch>&, const Velder::Ref<Attributes::AttrDic>&) {}
    virtual Velder::Ref<AlliancesSearchResult> CreateCustomSearchResult();
    virtual void ParseCustomSearchResult(const Velder::Ref<AlliancesSearchResult>&,
                                         const Velder::Ref<Attributes::AttrDic>&) {}
    virtual void UpdateCustomAllianceData(const Velder::Ref<Alliance>&, const Velder::Ref<Alliance>&) {}

private:
    Alliance::PlayerList ReadPlayers(const Velder::Ref<Alliance>& alliance, const Velder::Ref<Attributes::AttrDic>& dic,
                                     const char* key, bool asCandidates);
};

} // namespace Tessaro::SocialFramework
