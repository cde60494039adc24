#include "host/social/support_desk.h"

#include "host/dialog/dialogs.h"

#include <mutex>

namespace Host::SupportDesk {
namespace {

struct Desk {
    std::mutex mutex;
    State state;
};

Desk& TheDesk() {
    static Desk desk;
    return desk;
}

std::string ContactLine(const SupportMap& configuration) {
    const std::string mode = configuration.Text("enableContactUs");
    if (mode == "never") {
        return "The support team takes no messages from here.";
    }
    if (mode == "after_viewing_faqs") {
        return "Read a question first to write to the support team.";
    }
    return "You can write to the support team at any time.";
}

bool CanContact(const SupportMap& configuration, Screen screen) {
    const std::string mode = configuration.Text("enableContactUs");
    return mode != "never" && (mode != "after_viewing_faqs" || screen == Screen::Question);
}

void Remember(Screen screen, const std::string& questionId, const SupportMap& configuration) {
    Desk& desk = TheDesk();
    const std::scoped_lock lock(desk.mutex);
    desk.state.LastScreen = screen;
    desk.state.LastQuestionId = questionId;
    desk.state.LastConfiguration = configuration;
    if (screen == Screen::Conversation) {
        desk.state.UnreadCount = 0;
    }
}

std::string Language() {
    Desk& desk = TheDesk();
    const std::scoped_lock lock(desk.mutex);
    return desk.state.Language.empty() ? std::string("en") : desk.state.Language;
}

void ShowScreen(Screen screen, const std::string& questionId, const SupportMap& configuration) {
    Remember(screen, questionId, configuration);
    Dialog dialog;
    std::vector<std::string> buttons{"Close"};
    switch (screen) {
    case Screen::AllQuestions:
        dialog.Title = "Help centre";
        dialog.Message = "Frequently asked questions (" + Language() + ").\n" + ContactLine(configuration);
        break;
    case Screen::Question:
        dialog.Title = "Help centre";
        dialog.Message = "Question " + questionId + " (" + Language() + ").\n" + ContactLine(configuration);
        break;
    case Screen::Conversation:
        dialog.Title = "Support";
        dialog.Message = "Write to the support team (" + Language() + ").";
        break;
    case Screen::None:
        return;
    }
    const bool contact = screen != Screen::Conversation && CanContact(configuration, screen);
    if (contact) {
        buttons.emplace_back("Contact us");
    }
    dialog.Buttons = std::move(buttons);
    Dialogs::Show(std::move(dialog), [contact, configuration](int button, const std::string&) {
        if (contact && button == 1) {
            ShowConversation(configuration);
        }
    });
}

} // namespace

void Install() {
    Desk& desk = TheDesk();
    const std::scoped_lock lock(desk.mutex);
    desk.state.Installed = true;
}

bool IsInstalled() {
    Desk& desk = TheDesk();
    const std::scoped_lock lock(desk.mutex);
    return desk.state.Installed;
}

void SetUserIdentifier(const std::string& userId) {
    Desk& desk = TheDesk();
    const std::scoped_lock lock(desk.mutex);
    desk.state.UserIdentifier = userId;
}

void SetLanguage(const std::string& language) {
    Desk& desk = TheDesk();
    const std::scoped_lock lock(desk.mutex);
    desk.state.Language = language;
}

void RegisterDelegates() {
    Desk& desk = TheDesk();
    const std::scoped_lock lock(desk.mutex);
    desk.state.DelegatesRegistered = true;
}

void RegisterDeviceToken(const std::string& token) {
    Desk& desk = TheDesk();
    const std::scoped_lock lock(desk.mutex);
    desk.state.DeviceToken = token;
}

void ShowFAQs(const SupportMap& configuration) {
    ShowScreen(Screen::AllQuestions, {}, configuration);
}

void ShowSingleFAQ(const std::string& questionId, const SupportMap& configuration) {
    ShowScreen(Screen::Question, questionId, configuration);
}

void ShowConversation(const SupportMap& configuration) {
    ShowScreen(Screen::Conversation, {}, configuration);
}

void HandlePush(const std::string& issueId) {
    Desk& desk = TheDesk();
    const std::scoped_lock lock(desk.mutex);
    desk.state.LastPushIssue = issueId;
}

int UnreadCount() {
    Desk& desk = TheDesk();
    const std::scoped_lock lock(desk.mutex);
    return desk.state.UnreadCount;
}

const State& Current() {
    return TheDesk().state;
}

void ReceiveReply() {
    Desk& desk = TheDesk();
    const std::scoped_lock lock(desk.mutex);
    ++desk.state.UnreadCount;
}

void Reset() {
    Desk& desk = TheDesk();
    const std::scoped_lock lock(desk.mutex);
    desk.state = {};
}

} // namespace Host::SupportDesk
