#pragma once

#include <string>

namespace Tessaro::SocialFramework {

/// Who wrote a chat message, with the alliance the author was in at the time.
struct MessageData {
    bool HasAlliance() const { return !AllianceId.empty(); }

    std::string PlayerId;
    std::string PlayerName;
    std::string AllianceName;
    std::string AllianceId;
    int RankInAlliance = 0;
    int PlayerLevel = 0;
    int AllianceAvatarId = 0;
};

} // namespace Tessaro::SocialFramework
