#pragma once

#include "host/support/support_values.h"

#include <functional>
#include <optional>
#include <string>

/// The help centre that a phone's support library would provide: its frequent questions and a conversation with the
/// support team, drawn as system dialogs. It keeps what the game told it, so that a test can read it back.
namespace Host::SupportDesk {

enum class Screen { None, AllQuestions, Question, Conversation };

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
/// A reply of the support team that the player has not read yet.
void ReceiveReply();
/// Forgets everything, as a new process would.
void Reset();

} // namespace Host::SupportDesk
