/*
 * These tests run a GameLoadingController through real frames, first with scripted steps and then
 * with a scripted login and error handler. Each step writes its name into `started` when it
 * begins, so the tests can read both the order of the list and the step at which it waits. The
 * login double fails or succeeds as the test sets it, and the handler double keeps the popup
 * callbacks so that the test body can answer in the player's place. Conditions are awaited with
 * RunUntil before anything is checked or answered, because the controller moves on over frames.
 */
#include "framework/backend/loading/game_loading_controller.h"

#include "framework/backend/loading/i_game_error_handler.h"
#include "framework/backend/login/alternatives/sessionless_login.h"
#include "framework/backend/login/answer/generic_data.h"
#include "framework/data/attributes/attr.h"

#include "support/engine_test.h"

using namespace Velder;
using Tessaro::GameLoading::GameLoadingController;
using Tessaro::GameLoading::LoadingOperation;

namespace {

class LoadingControllerTest : public Testing::EngineTest {
protected:
    /// A step that ends as soon as it starts, or, without `finishes`, only when told to.
    Ref<LoadingOperation> Step(float seconds, bool finishes, std::string name = {}) {
        // The callback has to finish the operation that owns it, which does not exist until Make
        // returns. The shared cell is captured empty and filled afterwards, and it is weak so that
        // the operation does not keep itself alive through its own callback.
        const auto self = std::make_shared<Weak<LoadingOperation>>();
        const auto operation = Make<LoadingOperation>(seconds, Callback<>::Unowned([this, finishes, name, self] {
                                                          // Recorded before Finish, so anything that finishing
                                                          // sets off finds this step already in the list.
                                                          started.push_back(name);
                                                          if (finishes) {
                                                              (*self)->Finish();
                                                          }
                                                      }));
        *self = operation;
        return operation;
    }

    Ref<GameLoadingController> controller =
        Spawn("Tessaro.GameLoading.GameLoadingController: {}")->GetComponent<GameLoadingController>();
    // Names in the order in which the steps began. A step without a name adds an empty string, so
    // the size still counts it.
    std::vector<std::string> started;
    int announced = 0;
};

} // namespace

TEST_F(LoadingControllerTest, TheBarIsFullOnceTheLastTimedStepHasRunItsTime) {
    for (const float seconds : {2.0f, 2.0f, 1.0f, 2.0f, 2.0f}) {
        controller->RegisterOperation(Step(seconds, true));
    }
    // Does not end by itself, which separates the expected time running out from the step being
    // done.
    const Ref<LoadingOperation> slow = Step(2, false, "slow");
    controller->RegisterOperation(slow);
    // Expects no time, so "slow" stays the last step that the bar has to wait for.
    controller->RegisterOperation(Step(0, true, "hide"));
    controller->AllOperationsLoadedEvent.Add(Callback<>::Unowned([this] { ++announced; }));

    ASSERT_TRUE(RunUntil([&] { return !started.empty() && started.back() == "slow"; }));
    RunSeconds(1);
    EXPECT_LT(controller->Progress(), 1);
    EXPECT_EQ(announced, 0);
    // Together with the second before, 2.1 seconds have passed, just over the 2 that "slow"
    // expects.
    RunSeconds(1.1f);
    EXPECT_FLOAT_EQ(controller->Progress(), 1);
    EXPECT_TRUE(controller->Paused);
    EXPECT_EQ(announced, 1);
    // The step itself is still running: the list waits at it.
    EXPECT_EQ(started.back(), "slow");
    // A further second at the full bar must not announce the end again.
    RunSeconds(1);
    EXPECT_EQ(announced, 1);
}

TEST_F(LoadingControllerTest, AStepRegisteredWhileAnotherRunsComesRightAfterIt) {
    controller->RegisterOperation(Step(1, true, "first"));
    const Ref<LoadingOperation> second = Step(1, false, "second");
    controller->RegisterOperation(second);
    controller->RegisterOperation(Step(1, true, "last"));
    ASSERT_TRUE(RunUntil([&] { return !started.empty() && started.back() == "second"; }));
    // "second" is still running here, as only the test finishes it. The new step must go ahead of
    // "last", although that one was registered earlier.
    controller->RegisterOperation(Step(1, true, "inserted"));
    second->Finish();
    ASSERT_TRUE(RunUntil([&] { return started.size() == 4; }));
    EXPECT_EQ(started, (std::vector<std::string>{"first", "second", "inserted", "last"}));
    EXPECT_TRUE(controller->AllOperationsLoaded());
}

TEST_F(LoadingControllerTest, AStepWithoutAnExpectedDurationMakesTheBarCountSteps) {
    const auto untimed = Make<LoadingOperation>();
    controller->RegisterOperation(Step(3, true));
    controller->RegisterOperation(untimed);
    ASSERT_TRUE(RunUntil([&] { return controller->CurrentOperation() == untimed.Get(); }));
    untimed->SetProgress(0.5f);
    RunFrames(1);
    // One step done plus half of the other, over two steps, gives 0.75. The 3 seconds expected of
    // the first do not weigh in.
    EXPECT_FLOAT_EQ(controller->Progress(), (1 + 0.5f) / 2);
}

TEST_F(LoadingControllerTest, ReleaseMessagesStepWithTheBarAndFallBackToTheirKeys) {
    controller->RegisterOperation(Step(1, false));
    RunFrames(1);
    EXPECT_EQ(controller->ReleaseMessage(), "gameloading.release_message_0");
    // The step's one second has passed, so the bar is full and the message has moved from the
    // first key, 0, to 5.
    RunSeconds(1.1f);
    EXPECT_EQ(controller->ReleaseMessage(), "gameloading.release_message_5");
    EXPECT_EQ(controller->Message(), controller->ReleaseMessage());
}

TEST_F(LoadingControllerTest, AStepRegisteredAfterTheEndStillRuns) {
    controller->RegisterOperation(Step(1, true, "only"));
    ASSERT_TRUE(RunUntil([&] { return controller->AllOperationsLoaded(); }));
    // Lets the controller run on past its end, so that the late step meets a list that is already
    // done.
    RunFrames(2);
    controller->RegisterOperation(Step(1, true, "late"));
    ASSERT_TRUE(RunUntil([&] { return started.size() == 2; }));
    EXPECT_EQ(started.back(), "late");
}

namespace {

/// Fails with the error that the test sets, reporting it as the backend login does, or succeeds with its data.
class ScriptedLogin final : public Tessaro::Login::SessionlessLogin {
public:
    ScriptedLogin() : SessionlessLogin({}) {}

    void Login(Tessaro::Base::ErrorDelegate callback) override {
        ++logins;
        // The event comes before the callback, and its type and signature are what the popup is
        // chosen and labelled by. A success raises no event and only calls back.
        if (failure.HasError()) {
            ErrorEvent.Raise(failureType, failure, Tessaro::Attributes::AttrDic::Of({{"signature", "login-7"}}));
        }
        callback(failure);
    }

    Tessaro::Login::ErrorType failureType = Tessaro::Login::ErrorType::Login;
    // Without an error by default, so a login succeeds unless the test sets one.
    Tessaro::Base::Error failure;
    int logins = 0;
};

/// Writes down which popups were asked for and keeps the answer of the last one.
class RecordingErrorHandler final : public Object, public Tessaro::GameLoading::IGameErrorHandler {
public:
    void SetSignature(std::string text) override { signature = std::move(text); }
    bool Debug() const override { return false; }
    void SetDebug(bool) override {}
    void ShowUpgrade(const Tessaro::Login::UpgradeData&, Callback<bool> finished) override {
        shown.emplace_back("upgrade");
        upgradeAnswer = std::move(finished);
    }
    void ShowSync(const Tessaro::Base::Error&) override { shown.emplace_back("sync"); }
    void ShowMaintenance(const std::optional<Tessaro::Login::MaintenanceData>&, Callback<> finished) override {
        shown.emplace_back("maintenance");
        dismiss = std::move(finished);
    }
    void ShowConnection(const Tessaro::Base::Error&, Callback<> finished) override {
        shown.emplace_back("connection");
        dismiss = std::move(finished);
    }
    void ShowInvalidSecurityToken(Callback<> restart) override {
        shown.emplace_back("token");
        dismiss = std::move(restart);
    }
    void ShowLogin(const Tessaro::Base::Error&, Callback<> finished, bool showSupportButton) override {
        // The support flag becomes part of the recorded name, so one comparison of `shown` checks
        // both the popup and its button.
        shown.emplace_back(showSupportButton ? "login with support" : "login");
        dismiss = std::move(finished);
    }
    void ShowLink(const Ref<Tessaro::Login::ILink>&, Tessaro::Login::LinkConfirmType,
                  const Ref<Tessaro::Attributes::Attr>&, Callback<Tessaro::Login::LinkConfirmDecision>) override {}

    std::vector<std::string> shown;
    std::string signature;
    // Shared by the maintenance, connection, token and login popups: each one replaces the answer
    // of the one before.
    Callback<> dismiss;
    Callback<bool> upgradeAnswer;
};

class LoadingLoginTest : public LoadingControllerTest {
protected:
    void LoadWithTheLogin() {
        // Both doubles have to be in place before Load, which sets the login going.
        controller->Login = login;
        controller->ErrorHandler = handler;
        controller->Load();
    }

    const Ref<ScriptedLogin> login = Make<ScriptedLogin>();
    const Ref<RecordingErrorHandler> handler = Make<RecordingErrorHandler>();
};

} // namespace

TEST_F(LoadingLoginTest, TheFourthGeneralLoginFailureInARowOffersSupportAndEachAnswerLogsInAgain) {
    login->failure = Tessaro::Base::Error(500, "down");
    LoadWithTheLogin();
    ASSERT_TRUE(RunUntil([&] { return login->logins == 1; }));
    // The first failure came from loading itself, and each dismissal brings the next. Attempts 2
    // to 4 make four failures, of which only the last offers support.
    for (int attempt = 2; attempt <= 4; ++attempt) {
        handler->dismiss();
        ASSERT_TRUE(RunUntil([&] { return login->logins == attempt; })) << attempt;
    }
    EXPECT_EQ(handler->shown, (std::vector<std::string>{"login", "login", "login", "login with support"}));
    EXPECT_EQ(handler->signature, "login-7");

    // The fifth login succeeds and leaves no popup to dismiss, so Restart is what brings on the
    // sixth.
    login->failure = {};
    handler->dismiss();
    ASSERT_TRUE(RunUntil([&] { return login->logins == 5; }));
    login->failure = Tessaro::Base::Error(500, "down");
    controller->Restart();
    ASSERT_TRUE(RunUntil([&] { return login->logins == 6; }));
    EXPECT_EQ(handler->shown.back(), "login") << "a login that went through starts the count again";

    // The error stays the same 500; only the reported type changes, and the popup follows the
    // type.
    login->failureType = Tessaro::Login::ErrorType::Connection;
    handler->dismiss();
    ASSERT_TRUE(RunUntil([&] { return login->logins == 7; }));
    EXPECT_EQ(handler->shown.back(), "connection");
}

TEST_F(LoadingLoginTest, ASuggestedUpgradeHoldsTheStepsAfterTheLoginUntilThePlayerAnswers) {
    const auto data = Make<Tessaro::Login::GenericData>();
    data->Upgrade = Tessaro::Login::UpgradeData(Tessaro::Login::UpgradeType::Suggested);
    login->SetData(data);
    LoadWithTheLogin();
    controller->RegisterOperation(Step(1, true, "model"));
    ASSERT_TRUE(RunUntil([&] { return !handler->shown.empty(); }));
    // Three times what "model" expects, so a step that was merely slow to start would have shown
    // up in `started` by now.
    RunSeconds(3);
    EXPECT_EQ(handler->shown, (std::vector<std::string>{"upgrade"}));
    EXPECT_TRUE(started.empty());
    handler->upgradeAnswer(false);
    ASSERT_TRUE(RunUntil([&] { return started.size() == 1; }));
    // Answering the popup lets the list go on without a second login.
    EXPECT_EQ(login->logins, 1);
}
