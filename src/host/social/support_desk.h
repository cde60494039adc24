#pragma once

#include "host/support/support_values.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

/// The help centre that a phone's support library would provide: its frequent questions and a conversation with the
/// support team, drawn as system dialogs. It keeps what the game told it, so that a test can read it back.
namespace Host::SupportDesk {

enum class Screen { None, AllQuestions, Question, Conversation };

/// One line of the conversation with the support team.
struct Message {
    bool FromPlayer = true;
    std::string Text;

    bool operator==(const Message&) const = default;
};

/// What the desk knows and showed last.
struct State {
    bool Installed = false;
    std::string UserIdentifier;
    std::string Language;
    std::string DeviceToken;
    bool DelegatesRegistered = false;
    Screen LastScreen = Screen::None;
    std::string LastQuestionId;
    SupportMap LastConfiguration;
    std::string LastPushIssue;
    int UnreadCount = 0;
    /// The conversation, oldest first: what the player sent and what the support team answered.
    std::vector<Message> Conversation;
};

/// Reads the questions and the contact settings that the application was built with.
void Install();
bool IsInstalled();
void SetUserIdentifier(const std::string& userId);
void SetLanguage(const std::string& language);
void RegisterDelegates();
void RegisterDeviceToken(const std::string& token);

void ShowFAQs(const SupportMap& configuration);
void ShowSingleFAQ(const std::string& questionId, const SupportMap& configuration);
void ShowConversation(const SupportMap& configuration);
void HandlePush(const std::string& issueId);
int UnreadCount();

const State& Current();
/// A reply of the support team, unread until the conversation opens, where it is shown.
void ReceiveReply(const std::string& text);
/// Forgets everything, as a new process would.
void Reset();

} // namespace Host::SupportDesk
