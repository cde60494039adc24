#pragma once

#include "framework/backend/login/links/i_link.h"

namespace Tessaro::Login {

/// The login's record of one registered link.
class LinkInfo final : public Velder::Object {
public:
    enum class Filter { Auto, Normal, All, None };

    explicit LinkInfo(Velder::Ref<ILink> link) : Link(std::move(link)) {}
    /// Copies the link, the token and the link data only.
    LinkInfo(const LinkInfo& other);

    bool MatchesFilter(Filter filter) const;

    Velder::Ref<ILink> Link;
    /// Of the conflict that waits for the player's decision.
    std::string Token;
    LinkConfirmType ConfirmType = LinkConfirmType::None;
    /// What was last sent to the backend.
    Velder::Ref<Attributes::AttrDic> LinkData;
    /// A decision about this link has restarted the game.
    bool Pending = false;
};

} // namespace Tessaro::Login
