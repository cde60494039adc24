/*
 * Checks the popups that the error handler builds: their title, message, signature and buttons,
 * and what each answer sets off. The handler works on clones of the alert it is given, so the
 * recording alert passes one shared record on to its clones, where the tests read the last popup.
 * Answer calls the stored result delegate with a button index, which leads back through the
 * handler to a callback, the restarter or the support service. The last test goes a step further
 * out and raises errors on a command queue and an event tracker that Setup has connected to the
 * handler.
 */
#include "../analytics/recording_tracker.h"
#include "backend_support/answering_command_queue.h"
#include "framework/backend/loading/game_error_handler.h"
#include "framework/backend/sync/commands/command.h"

#include "framework/core/restart/restarter.h"
#include "framework/device/alert/i_alert_view.h"
#include "framework/social/services/support/i_helpshift.h"

#include <gtest/gtest.h>

using namespace Velder;
using namespace Tessaro;
using Tessaro::GameLoading::GameErrorHandler;

namespace {

/// What the last alert showed; its clones write here, and `Answer` presses one of its buttons.
struct Shown {
    // Optional, so that a text set to nothing, or not set at all, can be told from an empty one.
    std::optional<std::string> title, message, signature;
    std::vector<std::string> buttons;
    // Filled by Show; a popup must have been shown before a button can be pressed.
    Alert::ResultDelegate result;
};

class RecordingAlert final : public Object, public Alert::IAlertView {
public:
    explicit RecordingAlert(std::shared_ptr<Shown> shown) : _shown(std::move(shown)) {}

    // The clone shares the record instead of copying it, otherwise what the handler shows on a
    // clone would never reach the test.
    Ref<IAlertView> Clone() const override { return Make<RecordingAlert>(_shown); }
    void SetMessage(std::optional<std::string> message) override { _shown->message = std::move(message); }
    void SetTitle(std::optional<std::string> title) override { _shown->title = std::move(title); }
    void SetSignature(std::optional<std::string> signature) override { _shown->signature = std::move(signature); }
    void SetButtons(std::vector<std::string> titles) override { _shown->buttons = std::move(titles); }
    void SetInput(bool) override {}
    std::string InputText() const override { return {}; }
    // Keeps the delegate and returns at once, so the popup stays open until the test answers it.
    void Show(Alert::ResultDelegate dlg) override { _shown->result = std::move(dlg); }
    void Dispose() override {}

private:
    std::shared_ptr<Shown> _shown;
};

class CountingRestarter final : public Object, public Restart::IRestarter {
public:
    void RestartGame() override { ++restarts; }
    int restarts = 0;
};

class CountingHelpshift final : public Object, public Helpshift::IHelpshift {
public:
    Helpshift::HelpshiftConfiguration Configuration() const override { return {}; }
    Ref<Helpshift::HelpshiftCustomer> UserData() const override { return nullptr; }
    void SetUserData(Ref<Helpshift::HelpshiftCustomer>) override {}
    // Reports the service as enabled, since the tests expect the support button to be offered and
    // to work.
    bool IsEnabled() const override { return true; }
    void Enable() override {}
    void ShowFAQ(const std::string&) override { ++faqs; }
    void ShowConversation() override {}
    void OpenFromPush(const std::string&) override {}
    int PendingNotificationsCount() const override { return 0; }
    void AddFlows(std::vector<Helpshift::ValueMap>) override {}
    int faqs = 0;
};

class GameErrorHandlerTest : public ::testing::Test {
protected:
    void Answer(int button) { shown->result(button); }

    // Members are initialised in order of declaration: the record has to come before the alert
    // that takes it, and the handler last, because it takes the alert, the restarter and the
    // support service.
    std::shared_ptr<Shown> shown = std::make_shared<Shown>();
    Ref<RecordingAlert> alert = Make<RecordingAlert>(shown);
    Ref<CountingRestarter> restarter = Make<CountingRestarter>();
    Ref<CountingHelpshift> helpshift = Make<CountingHelpshift>();
    Ref<GameErrorHandler> handler =
        Make<GameErrorHandler>(alert, nullptr, nullptr, GameErrorHandler::PopupsFinder(), restarter, helpshift);
};

} // namespace

TEST_F(GameErrorHandlerTest, InDebugTheConnectionPopupShowsTheRawErrorAndCanBeSkipped) {
    handler->SetDebug(true);
    handler->SetSignature("login");
    int finished = 0;
    handler->ShowConnection(Base::Error(7, "refused"), Callback<>::Unowned([&] { ++finished; }));
    EXPECT_EQ(shown->title, "Connection Error");
    // Debug mode puts the error's own text in the popup in place of a friendly message.
    EXPECT_EQ(shown->message, Base::Error(7, "refused").ToString());
    // The signature is the text set beforehand, a dash and the error's code: "login" and 7 give
    // "login-7".
    EXPECT_EQ(shown->signature, "login-7");
    EXPECT_EQ(shown->buttons, (std::vector<std::string>{"Retry", "Skip"}));
    // Index 1 is "Skip", which counts as finished just once.
    Answer(1);
    EXPECT_EQ(finished, 1);
}

TEST_F(GameErrorHandlerTest, AnUpgradeWithoutAMessageShowsTheDefaultOfItsKind) {
    std::vector<bool> answers;
    const auto record = Callback<bool>::Unowned([&](bool upgrade) { answers.push_back(upgrade); });
    handler->ShowUpgrade(Login::UpgradeData(Login::UpgradeType::Suggested), record);
    EXPECT_EQ(shown->title, "Suggested Upgrade");
    EXPECT_EQ(shown->message, "A new version of the game has been released \nIt is recomended to upgrade");
    EXPECT_EQ(shown->buttons, (std::vector<std::string>{"Upgrade", "Later"}));
    // "Later" answers false. The forced kind has no such button, so its only answer, index 0, is
    // true.
    Answer(1);
    handler->ShowUpgrade(Login::UpgradeData(Login::UpgradeType::Forced), record);
    EXPECT_EQ(shown->buttons, (std::vector<std::string>{"Upgrade"}));
    Answer(0);
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

TEST_F(GameErrorHandlerTest, MaintenanceTakesWhatTheRecordSaysAndDefaultsTheRest) {
    Login::MaintenanceData data;
    // Only the title is filled in, so the message and the button fall back to their defaults. Each
    // field is defaulted on its own.
    data.Title = "Back soon";
    handler->ShowMaintenance(data, {});
    EXPECT_EQ(shown->title, "Back soon");
    EXPECT_EQ(shown->message, "We are performing scheduled maintenance.\nWe should be back online shortly.");
    EXPECT_EQ(shown->buttons, (std::vector<std::string>{"Ok"}));
}

TEST_F(GameErrorHandlerTest, TheSupportButtonOfAnInvalidTokenRestartsAndOpensTheQuestions) {
    int restarts = 0;
    handler->ShowInvalidSecurityToken(Callback<>::Unowned([&] { ++restarts; }));
    // No signature was set on the handler, so the popup carries none.
    EXPECT_FALSE(shown->signature);
    EXPECT_EQ(shown->buttons, (std::vector<std::string>{"Retry", "Support"}));
    // "Support" does both things: it runs the restart callback given to the call and opens the
    // questions. The fixture's restarter is not what is counted here.
    Answer(1);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(helpshift->faqs, 1);
}

TEST_F(GameErrorHandlerTest, TheLoginPopupOffersSupportOnlyWhenAsked) {
    handler->ShowLogin(Base::Error(500, "oops"), {}, false);
    EXPECT_EQ(shown->buttons, (std::vector<std::string>{"Retry"}));
    // Debug is off, so the raw text "oops" is replaced by the general message.
    EXPECT_EQ(shown->message, "There was an unknown error logging in. Please try again later.");
    handler->ShowLogin(Base::Error(500, "oops"), {}, true);
    EXPECT_EQ(shown->buttons, (std::vector<std::string>{"Retry", "Support"}));
}

TEST_F(GameErrorHandlerTest, TheSyncPopupRestartsTheGame) {
    handler->SetSignature("queue-3");
    handler->ShowSync(Base::Error(482, "session lost"));
    EXPECT_EQ(shown->signature, "queue-3-482");
    // No callback is passed to this popup; its only way on is the handler's own restarter.
    Answer(0);
    EXPECT_EQ(restarter->restarts, 1);
}

TEST_F(GameErrorHandlerTest, TheLinkPopupAnswersByButton) {
    std::vector<Login::LinkConfirmDecision> decisions;
    // Each round shows a new popup and presses a different button, so the decisions come out in
    // button order: keep, change, cancel.
    for (int button : {0, 1, 2}) {
        handler->ShowLink(nullptr, Login::LinkConfirmType::LinkedToLinked, nullptr,
                          Callback<Login::LinkConfirmDecision>::Unowned(
                              [&](Login::LinkConfirmDecision decision) { decisions.push_back(decision); }));
        Answer(button);
    }
    EXPECT_EQ(shown->buttons, (std::vector<std::string>{"Keep", "Change", "Cancel"}));
    EXPECT_EQ(decisions, (std::vector<Login::LinkConfirmDecision>{Login::LinkConfirmDecision::Keep,
                                                                  Login::LinkConfirmDecision::Change,
                                                                  Login::LinkConfirmDecision::Cancel}));
}

TEST_F(GameErrorHandlerTest, AQueueFailureAndALostTrackingSessionEndInTheSyncPopup) {
    const auto queue = Make<Testing::AnsweringCommandQueue>();
    GameLoading::GameErrorHandlerExtensions::Setup(handler, queue);
    queue->GeneralError.Raise(ServerSync::CommandQueueErrorType::SessionLost, Base::Error(482, "session lost"));
    EXPECT_EQ(shown->title, "Syncronization Error");
    // Setup puts its own signature on the handler for queue errors, and the code 482 is added at
    // the end.
    EXPECT_EQ(shown->signature, "queue-3-482");
    Answer(0);
    EXPECT_EQ(restarter->restarts, 1);

    const auto command = Make<ServerSync::Command>("buy");
    command->Id = "7";
    queue->CommandError.Raise(command, Base::Error(301, "refused"), nullptr);
    // For a failed command the signature names the command by its Id, 7, followed by the error's
    // code, 301.
    EXPECT_EQ(shown->signature, "cmd-7-301");

    const auto tracker = Make<Testing::RecordingTracker>();
    GameLoading::GameErrorHandlerExtensions::Setup(handler, tracker);
    *shown = {};
    // The record has just been emptied, so a missing title proves that no popup was shown for a
    // plain HTTP failure and not that an earlier one was left over.
    tracker->GeneralError.Raise(ServerEvents::EventTrackerErrorType::HttpResponse, Base::Error(500, "down"));
    EXPECT_FALSE(shown->title) << "only a lost session is a lost synchronisation";
    tracker->GeneralError.Raise(ServerEvents::EventTrackerErrorType::SessionLost, Base::Error(482, "session lost"));
    EXPECT_EQ(shown->signature, "track-2-482");
    Answer(0);
    // The same restarter serves the queue and the tracker, so this is the second restart, after
    // the one from the queue's popup.
    EXPECT_EQ(restarter->restarts, 2);
}
