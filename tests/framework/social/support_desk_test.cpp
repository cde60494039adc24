/*
 * Runs the in-game support desk through the helpshift service and checks what the player would
 * see. The fixture binds the device, language, notifications and login into a container; Install
 * then adds the service, which the tests ask to open questions or a conversation. Results are read
 * in two places: the desk's recorded state, which holds the last screen and its configuration, and
 * the dialog in front, whose buttons are answered by index. Both are reached through free
 * functions and not through the fixture, so the desk is reset before each test. Bindings and the
 * language are set before Install.
 */
#include "../backend/login/login_fixture.h"

#include "framework/backend/loading/game_error_handler.h"
#include "framework/core/dependency/dependency_container.h"
#include "framework/device/alert/native/android_alert_view.h"
#include "framework/device/appevents/platform/base_app_events.h"
#include "framework/device/locale/i_localization_manager.h"
#include "framework/device/notifications/empty_notification_services.h"
#include "framework/social/services/support/helpshift_installer.h"
#include "framework/social/services/support/velder_helpshift.h"
#include "host/dialog/dialogs.h"
#include "host/social/support_desk.h"

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::Helpshift;
namespace Desk = Host::SupportDesk;
namespace Dialogs = Host::Dialogs;

namespace {

/// Only the language matters to the desk.
struct FixedLanguage final : Object, Locale::ILocalizationManager {
    bool UseAlwaysDeviceLanguage() const override { return false; }
    void SetUseAlwaysDeviceLanguage(bool) override {}
    const std::vector<std::string>& SupportedLanguages() const override { return languages; }
    void SetSupportedLanguages(std::vector<std::string>) override {}
    // Reads the first entry on each call, so a test changes the language by assigning a new list.
    // The list must not be empty, since indexing an empty vector is undefined.
    const std::string& CurrentLanguage() const override { return languages[0]; }
    void SetCurrentLanguage(const std::string&) override {}
    const std::string& SelectedLanguage() const override { return languages[0]; }
    const Locale::CultureInfo& SelectedCultureInfo() const override { return culture; }
    Ref<Locale::Localization> Localization() const override { return nullptr; }
    void Dispose() override {}

    // Spanish unless a test replaces it, which is why most expected titles below are Spanish.
    std::vector<std::string> languages{"es"};
    Locale::CultureInfo culture;
};

/// Hands out a push token at once.
struct TokenGiver final : Notifications::EmptyNotificationServices {
    // The callback runs inside the registration itself, so the token is there as soon as Install
    // returns and the test needs no frame in between.
    void RegisterForRemoteToken(TokenCallback callback) override { callback(true, "push-5"); }
};

class SupportDeskTest : public Login::LoginFixture {
protected:
    SupportDeskTest() {
        // The desk's state does not belong to the fixture object, so without this a test would
        // start with the screens and messages of the one before.
        Desk::Reset();
        // A known value that the metadata checks look for under "ifda".
        device->Values.AdvertisingId = "ad-77";
        container->Bind<Hardware::IDeviceInfo>().ToInstance(device);
        container->Bind<Locale::ILocalizationManager>().ToInstance(language);
        // Bound at the default priority, which lets a test put another service in front by binding
        // it with a higher one.
        container->Bind<Notifications::INotificationServices>().ToSingle<Notifications::EmptyNotificationServices>();
        container->Bind<Login::ILogin>().ToInstance(login);
    }

    // Installs the service with the given contact mode and resolves it from the container.
    // Whatever a test wants the service to pick up has to be bound earlier. With useEmpty the
    // result is a desk that shows no dialog and keeps player "0".
    Ref<IHelpshift> Install(HelpshiftConfiguration::ContactMode mode, bool useEmpty = false) {
        const auto installer = Make<HelpshiftInstaller>();
        installer->Settings.Mode = mode;
        installer->Settings.UseEmpty = useEmpty;
        // Switched on so that the first test can tell a setting that arrives as "yes" from one
        // left alone, which arrives as "no".
        installer->Settings.SearchOnNewConversationEnabled = true;
        container->Install(installer);
        return container->Resolve<IHelpshift>();
    }

    // Gives an empty list when no dialog is open, so a comparison fails with a readable message
    // instead of following a null pointer. The list is a copy and stays valid after an answer
    // changes the dialog.
    static std::vector<std::string> DialogButtons() {
        return Dialogs::Top() ? Dialogs::Top()->Buttons : std::vector<std::string>{};
    }

    /// Answers the dialog in front with the button of that title.
    static void Press(const std::string& title) {
        // Kept in a local because both the search and the index below need iterators into the same
        // vector; two calls would give two unrelated copies.
        const std::vector<std::string> buttons = DialogButtons();
        const auto found = std::ranges::find(buttons, title);
        // A failed assertion leaves only this helper, and the calling test goes on with its next
        // line.
        ASSERT_NE(found, buttons.end()) << title;
        // The position in the list is the answer: "Cerrar" in {"Enviar", "Cerrar"} is sent as 1.
        Dialogs::Answer(static_cast<int>(found - buttons.begin()));
    }

    // Initialised here, so both objects exist when the constructor body binds into the container.
    Ref<FixedLanguage> language = Make<FixedLanguage>();
    Ref<Dependency::DependencyContainer> container = Make<Dependency::DependencyContainer>();
};

TEST_F(SupportDeskTest, HelpOpensTheQuestionsInTheGamesLanguageWithTheContactSettings) {
    const Ref<IHelpshift> helpshift = Install(HelpshiftConfiguration::ContactMode::CONTACT_US_AFTER_VIEWING_FAQS);
    ASSERT_TRUE(helpshift->IsEnabled());
    helpshift->ShowFAQ("");
    RunFrames(1);

    // A reference to the live state, so the checks further down see each new screen without asking
    // again.
    const Desk::State& desk = Desk::Current();
    EXPECT_EQ(desk.LastScreen, Desk::Screen::AllQuestions);
    EXPECT_EQ(desk.Language, "es");
    // The configuration carries text: the contact mode arrives as a lower-case word and the
    // switches as "yes" or "no".
    EXPECT_EQ(desk.LastConfiguration.Text("enableContactUs"), "after_viewing_faqs");
    EXPECT_EQ(desk.LastConfiguration.Text("showSearchOnNewConversation"), "yes");
    EXPECT_EQ(desk.LastConfiguration.Text("showConversationResolutionQuestion"), "no");
    ASSERT_TRUE(Dialogs::Top());
    EXPECT_EQ(Dialogs::Top()->Title, "Centro de ayuda");
    EXPECT_EQ(Dialogs::Top()->Message, "Lee primero una pregunta para escribir al equipo de soporte.");
    // Its questions, and no way to write before one is read.
    EXPECT_EQ(DialogButtons(), (std::vector<std::string>{"¿Cómo se recuperan las vidas?", "¿Dónde está mi compra?",
                                                         "¿Se guarda mi progreso?", "Cerrar"}));
    Press("¿Dónde está mi compra?");
    EXPECT_EQ(desk.LastScreen, Desk::Screen::Question);
    EXPECT_EQ(desk.LastQuestionId, "purchases");
    ASSERT_TRUE(Dialogs::Top());
    EXPECT_EQ(Dialogs::Top()->Title, "¿Dónde está mi compra?");
    EXPECT_TRUE(Dialogs::Top()->Message.starts_with("Una compra llega")) << Dialogs::Top()->Message;
    Press("Cerrar");
    EXPECT_EQ(Dialogs::Top(), nullptr);

    helpshift->ShowFAQ("lives");
    EXPECT_EQ(desk.LastQuestionId, "lives");
    // In this mode the contact button appears beside a question that is being read, while the list
    // above offered only its three questions and the close button.
    ASSERT_EQ(DialogButtons(), (std::vector<std::string>{"Contáctanos", "Cerrar"}));
    Press("Contáctanos");
    EXPECT_EQ(desk.LastScreen, Desk::Screen::Conversation);
    EXPECT_EQ(Dialogs::Top()->Title, "Soporte");
    EXPECT_EQ(DialogButtons(), (std::vector<std::string>{"Enviar", "Cerrar"}));
    // The installed service is enabled already, as checked at the top, and enabling it a second
    // time throws.
    EXPECT_THROW(helpshift->Enable(), InvalidOperationException);
}

TEST_F(SupportDeskTest, AnEnglishPlayerReadsTheWholeDeskInEnglish) {
    language->languages = {"en"};
    const Ref<IHelpshift> helpshift = Install(HelpshiftConfiguration::ContactMode::CONTACT_US_ALWAYS);
    helpshift->ShowFAQ("progress");
    ASSERT_TRUE(Dialogs::Top());
    EXPECT_EQ(Dialogs::Top()->Title, "Is my progress kept?");
    // The contact mode decides the last line of the answer; here it follows the answer's own text
    // after a line break.
    EXPECT_TRUE(Dialogs::Top()->Message.ends_with("\nYou can write to the support team at any time."))
        << Dialogs::Top()->Message;
    EXPECT_EQ(DialogButtons(), (std::vector<std::string>{"Contact us", "Close"}));
    Press("Close");
    helpshift->ShowFAQ("");
    ASSERT_TRUE(Dialogs::Top());
    EXPECT_EQ(Dialogs::Top()->Title, "Help centre");
    EXPECT_EQ(DialogButtons().front(), "How do lives come back?");
}

TEST_F(SupportDeskTest, EveryLoginTellsTheDeskWhoThePlayerIs) {
    const Ref<IHelpshift> helpshift = Install(HelpshiftConfiguration::ContactMode::CONTACT_US_NEVER);
    LogIn();
    // Nothing in this test hands over a customer: the login alone has to fill it in.
    const Ref<HelpshiftCustomer> customer = helpshift->UserData();
    ASSERT_TRUE(customer);
    EXPECT_EQ(customer->UserId, std::to_string(login->UserId()));
    // A login that names no importance still tags the player, with an empty tag.
    EXPECT_EQ(customer->CustomerTags, std::vector<std::string>{""});
    EXPECT_EQ(Desk::Current().UserIdentifier, customer->UserId);

    // The metadata travels with the configuration of an opened screen, so one must open before it
    // can be read.
    helpshift->ShowConversation();
    // get_if gives null both when the key is absent and when it holds another type, so the next
    // check covers both cases.
    const auto* metadata = std::get_if<Host::SupportMap>(Desk::Current().LastConfiguration.Find("hs-custom-metadata"));
    ASSERT_NE(metadata, nullptr);
    EXPECT_EQ(metadata->Text("ifda"), "ad-77");
    EXPECT_NE(metadata->Find("hs-tags"), nullptr);
    // Even with the mode that never offers contact, a conversation opened directly can be written
    // in.
    EXPECT_EQ(DialogButtons(), (std::vector<std::string>{"Enviar", "Cerrar"}));
}

// A phone set to Spanish of Spain names its language with the region, as the game's language settings pass it on.
TEST_F(SupportDeskTest, TheSupportButtonOfALoginErrorOpensTheQuestions) {
    language->languages = {"es-ES"};
    const Ref<IHelpshift> helpshift = Install(HelpshiftConfiguration::ContactMode::CONTACT_US_ALWAYS);
    const auto events = Spawn("{}")->AddComponent<AppEvents::EmptyAppEvents>();
    const Ref<Alert::IAlertView> alert = Make<Alert::AlertView>();
    const auto handler = Make<GameLoading::GameErrorHandler>(
        alert, nullptr, events, GameLoading::GameErrorHandler::PopupsFinder(), nullptr, helpshift);
    handler->ShowLogin(Base::Error(500, "Down"), {}, true);
    RunFrames(1);
    // The error dialog has two buttons, and index 1 is the one that leads to support.
    ASSERT_EQ(DialogButtons().size(), 2u);
    Dialogs::Answer(1);
    RunFrames(1);
    EXPECT_EQ(Desk::Current().LastScreen, Desk::Screen::AllQuestions);
    // The region reaches the desk unchanged, and the Spanish texts below are still found for it.
    EXPECT_EQ(Desk::Current().Language, "es-ES");
    // Three questions, the contact button and the close button. This mode puts contact in the list
    // itself, at index 3, with no question read first.
    ASSERT_EQ(DialogButtons().size(), 5u);
    EXPECT_EQ(DialogButtons().front(), "¿Cómo se recuperan las vidas?");
    EXPECT_EQ(DialogButtons()[3], "Contáctanos");
    EXPECT_EQ(DialogButtons().back(), "Cerrar");
    Press("Contáctanos");
    EXPECT_EQ(Desk::Current().LastScreen, Desk::Screen::Conversation);
}

// The Support button also tries the login again, and a login that fails again says so while the questions are open.
TEST_F(SupportDeskTest, TheHelpCentreStaysInFrontOfTheNextLoginError) {
    const Ref<IHelpshift> helpshift = Install(HelpshiftConfiguration::ContactMode::CONTACT_US_ALWAYS);
    const auto events = Spawn("{}")->AddComponent<AppEvents::EmptyAppEvents>();
    const Ref<Alert::IAlertView> alert = Make<Alert::AlertView>();
    const auto handler = Make<GameLoading::GameErrorHandler>(
        alert, nullptr, events, GameLoading::GameErrorHandler::PopupsFinder(), nullptr, helpshift);
    int retries = 0;
    handler->ShowLogin(Base::Error(500, "Down"), Callback<>::Unowned([&] { ++retries; }), true);
    RunFrames(1);
    Dialogs::Answer(1);
    RunFrames(1);
    // One press did both things: it ran the retry callback once and opened the questions.
    EXPECT_EQ(retries, 1);
    // The second error comes while the help centre is open and has to wait behind it.
    handler->ShowLogin(Base::Error(500, "Down"), {}, true);
    RunFrames(1);

    ASSERT_TRUE(Dialogs::Top());
    EXPECT_EQ(Dialogs::Top()->Title, "Centro de ayuda");
    Press("¿Dónde está mi compra?");
    ASSERT_TRUE(Dialogs::Top());
    EXPECT_EQ(Dialogs::Top()->Title, "¿Dónde está mi compra?");
    Press("Cerrar");
    // With the question closed, the waiting login error comes to the front, known by its two
    // buttons and its message.
    RunFrames(1);
    EXPECT_EQ(DialogButtons().size(), 2u);
    EXPECT_TRUE(Dialogs::Top()->Message.starts_with("There was an unknown error logging in."))
        << Dialogs::Top()->Message;
}

TEST_F(SupportDeskTest, TheDeskTakesThePushTokenAndOpensEveryScreenWithTheContactFlows) {
    // Has to come before Install, which registers for the token right away. The priority one above
    // normal makes this service win over the one bound by the fixture.
    container->Bind<Notifications::INotificationServices>(Dependency::NormalBindingPriority + 1)
        .ToInstance(Make<TokenGiver>());
    const Ref<IHelpshift> helpshift = Install(HelpshiftConfiguration::ContactMode::CONTACT_US_ALWAYS);
    EXPECT_TRUE(Desk::Current().DelegatesRegistered);
    EXPECT_EQ(Desk::Current().DeviceToken, "push-5");

    Host::SupportMap flow;
    flow.Set("type", std::string("faqSection"));
    helpshift->AddFlows({flow});
    helpshift->ShowFAQ();
    // Flows are added once and then show up in the configuration of a screen opened later.
    const auto* flows =
        std::get_if<std::vector<Host::SupportMap>>(Desk::Current().LastConfiguration.Find("customContactUsFlows"));
    ASSERT_NE(flows, nullptr);
    ASSERT_EQ(flows->size(), 1u);
    EXPECT_EQ(flows->front().Text("type"), "faqSection");
}

TEST_F(SupportDeskTest, ACustomerWithoutTagsHasNoTagEntry) {
    // Built by hand and not by the installer, so the test itself must enable the service and
    // supply the customer.
    const auto helpshift = Make<VelderHelpshift>(HelpshiftConfiguration{}, device);
    helpshift->Enable();
    helpshift->SetUserData(Make<HelpshiftCustomer>("42"));
    const auto* metadata = std::get_if<Host::SupportMap>(helpshift->ConfigMap().Find("hs-custom-metadata"));
    ASSERT_NE(metadata, nullptr);
    // The entry is absent, not empty. A customer set by a login differs: it carries one empty tag
    // and so does have the entry.
    EXPECT_EQ(metadata->Find("hs-tags"), nullptr);
    EXPECT_EQ(metadata->Text("ifda"), "ad-77");
}

TEST_F(SupportDeskTest, TheEmptyDeskShowsNothingAndKnowsPlayerZero) {
    const Ref<IHelpshift> helpshift = Install(HelpshiftConfiguration::ContactMode::CONTACT_US_ALWAYS, true);
    EXPECT_EQ(helpshift->UserData()->UserId, "0");
    helpshift->ShowFAQ();
    EXPECT_EQ(Desk::Current().LastScreen, Desk::Screen::None);
    EXPECT_EQ(Dialogs::Top(), nullptr);
    // A login does not replace the empty desk's player, who stays "0".
    LogIn();
    EXPECT_EQ(helpshift->UserData()->UserId, "0");
}

TEST_F(SupportDeskTest, UnreadRepliesAreCountedUntilTheConversationOpens) {
    const auto helpshift = Make<VelderHelpshift>(HelpshiftConfiguration{}, device);
    // The count may be asked for before the service is enabled, and is zero then.
    EXPECT_EQ(helpshift->PendingNotificationsCount(), 0);
    helpshift->Enable();
    Desk::ReceiveReply("Hola");
    Desk::ReceiveReply("¿Sigue pasando?");
    EXPECT_EQ(helpshift->PendingNotificationsCount(), 2);
    helpshift->OpenFromPush("issue-9");
    EXPECT_EQ(Desk::Current().LastPushIssue, "issue-9");
    helpshift->ShowConversation();
    // Opening the conversation counts as reading both replies, so the count drops from 2 to 0.
    EXPECT_EQ(helpshift->PendingNotificationsCount(), 0);
}

TEST_F(SupportDeskTest, TheConversationSendsWhatThePlayerWritesAndShowsTheTeamsAnswers) {
    language->languages = {"en"};
    const Ref<IHelpshift> helpshift = Install(HelpshiftConfiguration::ContactMode::CONTACT_US_ALWAYS);
    helpshift->ShowConversation();
    ASSERT_TRUE(Dialogs::Top());
    EXPECT_TRUE(Dialogs::Top()->HasInput);
    EXPECT_TRUE(Dialogs::Top()->LastCloses);
    EXPECT_EQ(Dialogs::Top()->Message, "Write to the support team.");
    ASSERT_EQ(DialogButtons(), (std::vector<std::string>{"Send", "Close"}));

    // Nothing but blanks sends nothing and leaves the box open.
    Dialogs::Answer(0, "  \n ");
    ASSERT_TRUE(Dialogs::Top());
    EXPECT_EQ(Dialogs::Top()->Message, "Write to the support team.");
    EXPECT_TRUE(Desk::Current().Conversation.empty());

    // The blanks around the text are cut before it is sent, and the box stays open to show the
    // sent line with a confirmation under it.
    Dialogs::Answer(0, "  My lives did not come back. ");
    ASSERT_TRUE(Dialogs::Top());
    EXPECT_EQ(Dialogs::Top()->Message,
              "You: My lives did not come back.\nSent. The support team answers in this conversation.");
    Press("Close");
    EXPECT_EQ(Dialogs::Top(), nullptr);

    Desk::ReceiveReply("They come back one every half hour.");
    EXPECT_EQ(helpshift->PendingNotificationsCount(), 1);
    helpshift->ShowConversation();
    EXPECT_EQ(helpshift->PendingNotificationsCount(), 0);
    ASSERT_TRUE(Dialogs::Top());
    // On reopening, the confirmation is gone and the reply stands in its place, with its sender in
    // front.
    EXPECT_EQ(Dialogs::Top()->Message,
              "You: My lives did not come back.\nSupport: They come back one every half hour.");
    // Closing drops what was typed and not sent.
    Dialogs::Answer(1, "never mind");
    // The flag is true for the player's own messages and false for the team's. "never mind" is in
    // neither, as the dialog was answered with the close button.
    EXPECT_EQ(Desk::Current().Conversation,
              (std::vector<Desk::Message>{{true, "My lives did not come back."},
                                          {false, "They come back one every half hour."}}));

    // A long conversation shows its latest lines, as many as the dialog holds.
    for (const char* line : {"a", "b", "c", "d"}) {
        // These four join the two messages already there. Of the six, the dialog shows the last
        // four, so the player's line and the first reply drop out.
        Desk::ReceiveReply(line);
    }
    helpshift->ShowConversation();
    ASSERT_TRUE(Dialogs::Top());
    EXPECT_EQ(Dialogs::Top()->Message, "Support: a\nSupport: b\nSupport: c\nSupport: d");
}

} // namespace
