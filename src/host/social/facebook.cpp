/*
 * Runs logins, app requests and feed posts through dialogs and sends graph requests through
 * SocialWeb. The current token lives in one Library behind a mutex and also in a session file,
 * which Init reads back, so a login outlasts the process. Every graph request picks up the token
 * of that moment. The mutex is not recursive: code that holds it must not call IsLoggedIn,
 * CurrentAccessToken or GraphRequest, and callbacks are started without it.
 */
#include "host/social/facebook.h"

#include "host/dialog/dialogs.h"
#include "host/messages/native_messages.h"
#include "host/social/kept_accounts.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace Host::Facebook {
namespace {

constexpr const char* TokenPrefix = "local-facebook:";
constexpr const char* LocalAppId = "zarn-local";

struct Library {
    std::mutex mutex;
    bool initialized = false;
    std::optional<AccessToken> token;
    std::string apiVersion = "v3.1";
    std::string loginFailure;
    int failingLogins = 0;
    int requests = 0;
};

Library& TheLibrary() {
    static Library library;
    return library;
}

std::filesystem::path SessionFile() {
    return KeptAccounts::Folder() / "facebook_session";
}

std::filesystem::path AccountFile() {
    return KeptAccounts::Folder() / "facebook_account";
}

/// The device's own account on the network, made on the first login.
std::string Account() {
    return KeptAccounts::Account(AccountFile());
}

// The first line is the token and each later line one permission, as LogInWithReadPermissions
// writes them. A missing file or an empty first line counts as no session.
std::optional<AccessToken> StoredSession() {
    std::ifstream file(SessionFile());
    AccessToken token;
    if (!std::getline(file, token.Token) || token.Token.empty()) {
        return std::nullopt;
    }
    for (std::string permission; std::getline(file, permission);) {
        if (!permission.empty()) {
            token.Permissions.push_back(permission);
        }
    }
    return token;
}

std::string JsonText(const std::string& text) {
    std::string quoted = "\"";
    for (const char character : text) {
        // A quote or backslash gets a backslash before it, or it would end or alter the JSON text:
        // 5" becomes "5\"".
        if (character == '"' || character == '\\') {
            quoted += '\\';
        }
        quoted += character;
    }
    return quoted + '"';
}

std::string JsonList(const std::vector<std::string>& texts) {
    std::string list = "[";
    for (const std::string& text : texts) {
        // A size above 1 means that something already follows the opening bracket, so the first
        // text gets no comma: a and b give ["a","b"].
        list += (list.size() > 1 ? "," : "") + JsonText(text);
    }
    return list + "]";
}

const char* MethodName(HttpMethod method) {
    switch (method) {
    case HttpMethod::Post:
        return "POST";
    case HttpMethod::Delete:
        return "DELETE";
    case HttpMethod::Get:
        // Leaves the switch for the return below, which also gives the function a result for a
        // value outside the enum.
        break;
    }
    return "GET";
}

} // namespace

bool IsInitialized() {
    const std::scoped_lock lock(TheLibrary().mutex);
    return TheLibrary().initialized;
}

void Init(std::function<void()> done) {
    {
        const std::scoped_lock lock(TheLibrary().mutex);
        TheLibrary().initialized = true;
        // Replaces whatever token was in memory; with no stored session the player counts as
        // logged out.
        TheLibrary().token = StoredSession();
    }
    NativeMessages::Post(std::move(done));
}

bool IsLoggedIn() {
    const std::scoped_lock lock(TheLibrary().mutex);
    return TheLibrary().token.has_value();
}

std::optional<AccessToken> CurrentAccessToken() {
    const std::scoped_lock lock(TheLibrary().mutex);
    return TheLibrary().token;
}

// Reports through `done` with an error text, which is empty both after a login and after a
// cancelled dialog. Cancelling leaves the earlier token in place.
void LogInWithReadPermissions(std::vector<std::string> permissions, std::function<void(const std::string&)> done) {
    std::optional<std::string> failure;
    {
        const std::scoped_lock lock(TheLibrary().mutex);
        Library& library = TheLibrary();
        // A login set to fail by FailLogins uses up one of the count and shows no dialog.
        if (library.failingLogins > 0) {
            --library.failingLogins;
            failure = library.loginFailure;
        }
    }
    if (failure) {
        NativeMessages::Post([done, error = *failure] { done(error); });
        return;
    }
    Dialog dialog{"Facebook", "Zarn asks for your public profile and your friend list.", {"Continue", "Cancel"}};
    Dialogs::Show(std::move(dialog), [permissions = std::move(permissions), done](int button, const std::string&) {
        if (button == 0) {
            AccessToken token{TokenPrefix + Account(), permissions};
            // The public profile is always part of the token. Asking for user_friends alone stores
            // public_profile, then user_friends; a list that already has it keeps its order.
            if (std::ranges::find(token.Permissions, "public_profile") == token.Permissions.end()) {
                token.Permissions.insert(token.Permissions.begin(), "public_profile");
            }
            std::vector<std::string> lines{token.Token};
            lines.insert(lines.end(), token.Permissions.begin(), token.Permissions.end());
            KeptAccounts::WriteLines(SessionFile(), lines);
            // Taken only after the file is written and held to the end of this block, so it is
            // free again before `done` is posted.
            const std::scoped_lock lock(TheLibrary().mutex);
            TheLibrary().token = std::move(token);
        }
        NativeMessages::Post([done] { done({}); });
    });
}

void LogOut() {
    std::error_code error;
    // With an error code the removal does not throw, so logging out without a session file still
    // clears the token.
    std::filesystem::remove(SessionFile(), error);
    const std::scoped_lock lock(TheLibrary().mutex);
    TheLibrary().token.reset();
}

void GraphRequest(const std::string& path, HttpMethod method, std::function<void(const GraphResult&)> done,
                  const SocialWeb::Fields& form) {
    SocialWeb::Fields fields = form;
    // Works on a copy taken under the lock, so the mutex is free while the request is sent.
    // Without a login the field is left out.
    if (const std::optional<AccessToken> token = CurrentAccessToken()) {
        fields.emplace_back("access_token", token->Token);
    }
    // Drops one leading slash, so "/me/friends" and "me/friends" both reach "/graph/me/friends".
    const std::string relative = path.starts_with('/') ? path.substr(1) : path;
    SocialWeb::Send(MethodName(method), "/graph/" + relative, fields, [done](const SocialWeb::Answer& answer) {
        GraphResult result;
        result.Error = answer.Error;
        // A body that opens with the PNG signature goes to Picture and other bodies to RawResult.
        // On an error both stay unset and only Error is passed on.
        if (answer.Error.empty() && answer.Body.starts_with("\x89PNG")) {
            result.Picture = answer.Body;
        } else if (answer.Error.empty()) {
            result.RawResult = answer.Body;
        }
        done(result);
    });
}

void ShowAppRequest(AppRequestDialog request, std::function<void(const std::string&, const std::string&)> done) {
    if (!IsLoggedIn()) {
        NativeMessages::Post([done] { done("The player is not logged in.", {}); });
        return;
    }
    // An absent list and an empty one are treated alike: the dialog says "your friends" and the
    // answer carries an empty "to".
    const std::vector<std::string> recipients = request.To.value_or(std::vector<std::string>{});
    const std::string count = recipients.empty() ? "your friends" : std::to_string(recipients.size()) + " friends";
    Dialog dialog{request.Title.empty() ? "Facebook" : request.Title,
                  request.Message + "\n(to " + count + ")",
                  {"Send", "Cancel"}};
    Dialogs::Show(std::move(dialog), [recipients, done](int button, const std::string&) {
        int id = 0;
        {
            const std::scoped_lock lock(TheLibrary().mutex);
            // Counted before the button is looked at, so a cancelled request uses up a number too.
            // If the first is cancelled and the second sent to 7, the answer is
            // {"request":"2","to":["7"]}.
            id = ++TheLibrary().requests;
        }
        const std::string answer =
            button == 0 ? R"({"request":")" + std::to_string(id) + R"(","to":)" + JsonList(recipients) + "}"
                        : R"({"cancelled":true})";
        NativeMessages::Post([done, answer] { done({}, answer); });
    });
}

void ShowFeed(FeedDialog feed, std::function<void(const std::string&, const std::string&)> done) {
    Dialog dialog{"Share on Facebook", feed.LinkName + "\n" + feed.Description, {"Share", "Cancel"}};
    Dialogs::Show(std::move(dialog), [feed, done](int button, const std::string&) {
        if (button != 0) {
            // Cancelling gives neither an error nor a post id, and nothing is sent.
            NativeMessages::Post([done] { done({}, {}); });
            return;
        }
        const std::string wall = feed.ToId.empty() ? "me" : feed.ToId;
        GraphRequest(wall + "/feed", HttpMethod::Post,
                     [done](const GraphResult& result) {
                         const std::size_t key = result.RawResult.find("\"id\":\"");
                         std::string post;
                         if (key != std::string::npos) {
                             // Skips the six characters of the search text. In {"id":"12_34"} the
                             // key is at 1, the value starts at 7 and the next quote is at 12, so
                             // five characters are taken: 12_34. With no id in the result the post
                             // stays empty.
                             const std::size_t start = key + 6;
                             post = result.RawResult.substr(start, result.RawResult.find('"', start) - start);
                         }
                         done(result.Error, post);
                     },
                     {{"link", feed.Link},
                      {"name", feed.LinkName},
                      {"caption", feed.Caption},
                      {"description", feed.Description},
                      {"picture", feed.Picture}});
    });
}

std::string AppId() {
    return LocalAppId;
}

std::string GraphApiVersion() {
    const std::scoped_lock lock(TheLibrary().mutex);
    return TheLibrary().apiVersion;
}

void SetGraphApiVersion(std::string version) {
    const std::scoped_lock lock(TheLibrary().mutex);
    TheLibrary().apiVersion = std::move(version);
}

void Reset() {
    std::error_code error;
    std::filesystem::remove(SessionFile(), error);
    // LogOut leaves this file, so a later login there finds the same account; here the next login
    // makes a new one.
    std::filesystem::remove(AccountFile(), error);
    const std::scoped_lock lock(TheLibrary().mutex);
    Library& library = TheLibrary();
    library.initialized = false;
    library.token.reset();
    library.failingLogins = 0;
}

// A count of 2 makes the next two logins fail with this error; 0 lets them through again.
void FailLogins(std::string error, int count) {
    const std::scoped_lock lock(TheLibrary().mutex);
    TheLibrary().loginFailure = std::move(error);
    TheLibrary().failingLogins = count;
}

} // namespace Host::Facebook
