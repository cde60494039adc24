#pragma once

#include "framework/social/facebook/facebook_request.h"

namespace Tessaro::Social {

/// A link under a wall post.
struct FacebookWallPostAction {
    FacebookWallPostAction(std::string name, std::string link) : Name(std::move(name)), Link(std::move(link)) {}

    std::string ToString() const { return "[FacebookWallPostAction: Name=" + Name + ", Link=" + Link + "]"; }

    std::string Name;
    std::string Link;
};

/// A post on a wall; the service writes the id of the post into it.
class FacebookWallPost final : public FacebookRequest {
public:
    explicit FacebookWallPost(std::string name = {}, std::string message = {})
        : Name(std::move(name)), Message(std::move(message)) {}

    void AddAction(std::string name, std::string link) { _actions.emplace_back(std::move(name), std::move(link)); }
    /// Empty text without actions.
    std::string GetActionsJson() const;
    const std::vector<FacebookWallPostAction>& Actions() const { return _actions; }
    std::string ToString() const;

    /// The wall's user id, or "me".
    std::string To;
    std::string Picture;
    std::string Link;
    std::string Name;
    std::string Caption;
    std::string Message;
    std::string Description;
    std::string PostId;

private:
    std::vector<FacebookWallPostAction> _actions;
};

} // namespace Tessaro::Social
