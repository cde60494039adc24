#pragma once

#include "host/social/social_web.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

/// The social network's library of a phone. Its login and its dialogs are system dialogs; its Graph requests go to
/// the social services of `SocialWeb`. The account of the device and its login survive restarts. Every completion
/// arrives on the main thread as a native message.
namespace Host::Facebook {

struct AccessToken {
    std::string Token;
    std::vector<std::string> Permissions;
};

enum class HttpMethod { Get, Post, Delete };

struct GraphResult {
    std::string Error;
    std::string RawResult;
    /// The bytes of the picture, for a request that answered with one.
    std::string Picture;
};

struct AppRequestDialog {
    std::string Message;
    std::optional<std::vector<std::string>> To;
    /// Each a filter name, or a group as JSON with "name" and "user_ids".
    std::vector<std::string> Filters;
    std::optional<std::vector<std::string>> ExcludeIds;
    std::optional<int> MaxRecipients;
    std::string Data;
    std::string Title;
};

struct FeedDialog {
    std::string ToId;
    std::string Link;
    std::string LinkName;
    std::string Caption;
    std::string Description;
    std::string Picture;
    std::string MediaSource;
};

bool IsInitialized();
void Init(std::function<void()> done);
bool IsLoggedIn();
std::optional<AccessToken> CurrentAccessToken();
/// Asks the player; an error text on failure, and no error and no login when they cancel.
void LogInWithReadPermissions(std::vector<std::string> permissions, std::function<void(const std::string& error)> done);
void LogOut();

/// The path is relative to the Graph's root, and may carry a query.
void GraphRequest(const std::string& path, HttpMethod method, std::function<void(const GraphResult&)> done,
                  const SocialWeb::Fields& form = {});
/// Answers an error text and the dialog's answer as JSON.
void ShowAppRequest(AppRequestDialog dialog,
                    std::function<void(const std::string& error, const std::string& rawResult)> done);
/// Answers an error text and the new post's id, empty when the player did not share.
void ShowFeed(FeedDialog dialog, std::function<void(const std::string& error, const std::string& postId)> done);

std::string AppId();
std::string GraphApiVersion();
void SetGraphApiVersion(std::string version);

/// Makes the library new, as for a first start on this device: no account, no login.
void Reset();
/// Makes the next logins fail on their way with this text, as a network error would.
void FailLogins(std::string error, int count = 1);

} // namespace Host::Facebook
