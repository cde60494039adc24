#include "host_test.h"

#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/core/files.h"
#include "engine/core/time.h"
#include "host/android/java_classes.h"
#include "host/android/java_object.h"
#include "host/desktop/desktop.h"
#include "host/desktop/url_opener.h"
#include "host/dialog/dialogs.h"
#include "host/ios/ios_entries.h"
#include "host/machine/network.h"
#include "host/machine/user_locale.h"
#include "host/messages/native_messages.h"
#include "host/notifications/notifications.h"
#include "host/storage/key_store.h"
#include "support/log_recorder.h"

#include <filesystem>
#include <thread>

using namespace Host;
using namespace Velder;
using namespace testing;
namespace fs = std::filesystem;

namespace {

TEST_F(HostTest, MistakesOnTheBridgeAreJavaExceptions) {
    const JavaClass build("android.os.Build");

    EXPECT_THROW(JavaClass("no.such.Class"), JavaException);
    EXPECT_THROW(build.CallStatic("noSuchMethod"), JavaException);
    EXPECT_THROW(build.GetStatic<std::string>("NO_SUCH_FIELD"), JavaException);
    EXPECT_THROW(build.GetStatic<int>("MODEL"), JavaException);
    EXPECT_THROW(JavaObject::New("android.os.StatFs"), JavaException);
    EXPECT_THROW(JavaObject::New("android.os.StatFs", "/no/such/folder"), JavaException);
    EXPECT_THROW(JavaObject().Call("toString"), JavaException);
}

TEST_F(HostTest, EventsWaitForAReceiverAndArriveInOrderBetweenFrames) {
    NativeMessages::SendEvent("early", "1");
    RunFrames(1);
    ListenForEvents();
    std::thread([] { NativeMessages::SendEvent("threaded", "a;b"); }).join();
    NativeMessages::SendEvent("last");

    EXPECT_THAT(inbox->Received, IsEmpty());
    EXPECT_THAT(NextEvents(), ElementsAre("early;1", "threaded;a;b", "last;"));
}

TEST_F(HostTest, KeysNeverLeaveTheirStoreAndValuesArePrivate) {
    const KeyStore store("secrets");
    store.Set("../../escape", "a");
    store.Set("..%2F..%2Fescape", "b");

    EXPECT_EQ(KeyStore("secrets").Get("../../escape"), "a");
    EXPECT_EQ(KeyStore("other").Get("../../escape"), std::nullopt);
    int files = 0;
    for (const auto& file : fs::directory_iterator(DataDirectory() + "/keystore/secrets")) {
        EXPECT_EQ(file.status().permissions(), fs::perms::owner_read | fs::perms::owner_write);
        ++files;
    }
    EXPECT_EQ(files, 2);
    EXPECT_TRUE(store.Remove("../../escape"));
    EXPECT_THAT(store.Values(), ElementsAre("b"));
}

TEST_F(HostTest, TheAttributeStoreKeepsPrefixesApartAndReportsAFailedWrite) {
    const JavaObject store = JavaObject::New(JavaClasses::PersistentAttrStorage, JavaObject(), "uid");
    Files::WriteAtomically(DataDirectory() + "/keystore", "a file is in the way");
    EXPECT_THROW(store.Call("setAttrForKey", "", "p", "k", "1"), JavaException);

    fs::remove(DataDirectory() + "/keystore");
    store.Call("setAttrForKey", "", "p", "k", "1");
    EXPECT_EQ(store.Call<std::string>("getAttrForKey", "", "p", "k", "none"), "1");
    EXPECT_EQ(store.Call<std::string>("getAttrForKey", "", "", "pk", "none"), "none");
    EXPECT_TRUE(store.Call<bool>("removeAttrForKey", "", "p", "k"));
    EXPECT_FALSE(store.Call<bool>("contains", "", "p", "k"));
}

TEST_F(HostTest, AFolderInPlaceOfAValueIsSetAsideOnceAndTheValueKept) {
    const KeyStore store("device");
    const std::string path = DataDirectory() + "/keystore/device/id.value";
    fs::create_directories(path + "/inside");
    const Testing::LogRecorder log;

    const std::string id = store.GetOrCreateId("id");
    EXPECT_EQ(KeyStore("device").GetOrCreateId("id"), id);
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_TRUE(fs::is_directory(path + ".damaged/inside"));
    EXPECT_THAT(log.Messages(LogType::Warning),
                ElementsAre("Moved " + path + " aside to " + path +
                            ".damaged: it could not be read, and every save over it would fail"));
}

TEST_F(HostTest, ALinkReachesTheDesktopAsOneUntouchedArgument) {
    const std::string opener = DataDirectory() + "/xdg-open";
    Files::WriteAtomically(opener, "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> \"$0.log\"\n");
    fs::permissions(opener, fs::perms::owner_all);
    setenv("PATH", DataDirectory().c_str(), 1);
    Desktop::SetEnabled(true);

    OpenUrl("--help");
    OpenUrl("/etc/passwd");
    OpenUrl("https://example.invalid/a b;$(id)");

    EXPECT_TRUE(RunUntilReally([&] { return !Files::Read(opener + ".log").value_or("").empty(); }));
    EXPECT_EQ(Files::Read(opener + ".log"), "1|https://example.invalid/a b;$(id)\n");
}

TEST_F(HostTest, ALinkThatNoProgramTakesIsWarnedOfAndTheOpenerKeepsOffTheTerminal) {
    const std::string opener = DataDirectory() + "/xdg-open";
    setenv("PATH", DataDirectory().c_str(), 1);
    Desktop::SetEnabled(true);

    for (const auto& [script, warned] :
         {std::pair{"echo no browser; echo no browser >&2; exit 3", true}, std::pair{"echo opened; exit 0", false},
          std::pair{"exec /bin/sleep 2", false}}) {
        SCOPED_TRACE(script);
        Files::WriteAtomically(opener, std::string("#!/bin/sh\n") + script + "\n");
        fs::permissions(opener, fs::perms::owner_all);
        const Testing::LogRecorder log;
        internal::CaptureStdout();
        internal::CaptureStderr();
        OpenUrl("https://example.invalid/privacy/?session_id=s3cr3t#top");
        const std::string printed = internal::GetCapturedStdout() + internal::GetCapturedStderr();

        EXPECT_THAT(printed, Not(AnyOf(HasSubstr("no browser"), HasSubstr("opened"))));
        EXPECT_EQ(log.Messages(LogType::Warning),
                  warned ? std::vector<std::string>{"There is no program to open the https link"}
                         : std::vector<std::string>{});
        // The player is told, and shown where the page is, without what may be a secret.
        ASSERT_EQ(Dialogs::Top() != nullptr, warned);
        if (warned) {
            EXPECT_THAT(Dialogs::Top()->Message, AllOf(HasSubstr("\nhttps://example.invalid/privacy/"),
                                                       Not(HasSubstr("s3cr3t")), Not(HasSubstr("top"))));
            Dialogs::Answer(0);
        }
    }
    Files::WriteAtomically(opener, "#!/bin/sh\nexit 3\n");
    OpenUrl("market://details?id=zarn");
    ASSERT_TRUE(Dialogs::Top());
    EXPECT_EQ(Dialogs::Top()->Message, "This computer has no program for links of this kind.");
    Dialogs::Answer(0);

    Desktop::SetEnabled(false);
    OpenUrl("https://example.invalid/privacy/");
    EXPECT_FALSE(Dialogs::Top());
}

TEST_F(HostTest, ALinkOpenerThatFailsOnlyAfterItsWaitIsStillWarnedOf) {
    const std::string opener = DataDirectory() + "/xdg-open";
    setenv("PATH", DataDirectory().c_str(), 1);
    Desktop::SetEnabled(true);

    // On a busy machine the desktop's opener may take longer than the game waits to find that no browser is there.
    for (const auto& [script, warned] :
         {std::pair{"/bin/sleep 1; exit 3", true}, std::pair{"/bin/sleep 1; exit 0", false}}) {
        SCOPED_TRACE(script);
        Files::WriteAtomically(opener, std::string("#!/bin/sh\n") + script + "\n");
        fs::permissions(opener, fs::perms::owner_all);
        const Testing::LogRecorder log;
        OpenUrl("https://example.invalid/privacy/?session_id=s3cr3t");
        EXPECT_FALSE(Dialogs::Top());

        const auto ended = Time::RealtimeSinceStartup() + 2.5f;
        EXPECT_EQ(RunUntilReally([&] { return Dialogs::Top() || Time::RealtimeSinceStartup() > ended; }) &&
                      Dialogs::Top() != nullptr,
                  warned);
        EXPECT_EQ(log.Messages(LogType::Warning),
                  warned ? std::vector<std::string>{"There is no program to open the https link"}
                         : std::vector<std::string>{});
        if (warned) {
            ASSERT_TRUE(Dialogs::Top());
            EXPECT_THAT(Dialogs::Top()->Message,
                        AllOf(HasSubstr("\nhttps://example.invalid/privacy/"), Not(HasSubstr("s3cr3t"))));
            Dialogs::Answer(0);
        }
    }
    Desktop::SetEnabled(false);
}

TEST_F(HostTest, ANotificationIsDeliveredOnceWhenItsTimeComes) {
    const JavaClass bridge(JavaClasses::NotificationBridge);
    bridge.CallStatic("schedule", 0, std::int64_t{60}, "Soon", "text", "lives");
    bridge.CallStatic("schedule", 0, std::int64_t{600}, "Later", "text", "lives");

    Time::SkipWallClock(61);
    RunFrames(2);

    EXPECT_THAT(Notifications::Delivered(), ElementsAre(testing::Field(&Notifications::Notification::Title, "Soon")));
    EXPECT_THAT(Notifications::Pending(), ElementsAre(testing::Field(&Notifications::Notification::Title, "Later")));
}

TEST_F(HostTest, ANewDialogCoversTheOlderOneUntilItIsAnswered) {
    std::vector<std::string> answers;
    Dialogs::Show({"Older", "", {"A", "B"}},
                  [&](int button, const std::string&) { answers.push_back("older " + std::to_string(button)); });
    Dialogs::Show({"Newer", "", {"A"}, true}, [&](int, const std::string& input) { answers.push_back(input); });

    Dialogs::Answer(1);
    EXPECT_EQ(Dialogs::Top()->Title, "Newer");
    Dialogs::Answer(0, "typed");
    Dialogs::Answer(1);

    EXPECT_THAT(answers, ElementsAre("typed", "older 1"));
    EXPECT_EQ(Dialogs::Top(), nullptr);
}

TEST_F(HostTest, TheIosEntriesFailOnOtherPlatforms) {
    EXPECT_THAT(TQVelderHardwareGetAppId, ThrowsMessage<NotSupportedException>(StrEq("Only iOS Supported")));
    EXPECT_THAT([] { TQVelderKeychainSet({}, "x"); },
                ThrowsMessage<NotSupportedException>(StrEq("Keychain is only supported on Ios")));
}

TEST_F(HostTest, TheLocaleFollowsTheEnvironment) {
    const struct {
        const char *setting, *code, *country, *name;
    } cases[] = {{"es_ES.UTF-8@euro", "es", "ES", "Spanish"},
                 {"C.UTF-8", "en", "", "English"},
                 {"zh_TW", "zh", "TW", "ChineseTraditional"},
                 {"nb_NO", "nb", "NO", "Norwegian"},
                 {"gl", "gl", "", "Unknown"}};
    for (const auto& [setting, code, country, name] : cases) {
        setenv("LC_ALL", setting, 1);
        EXPECT_EQ(UserLocale::LanguageCode(), code);
        EXPECT_EQ(UserLocale::CountryCode(), country);
        EXPECT_EQ(UserLocale::SystemLanguage(), name);
    }
}

TEST_F(HostTest, TheProxyFollowsTheEnvironmentAndItsExceptions) {
    setenv("http_proxy", "http://user:secret@proxy.test:3128/", 1);
    setenv("no_proxy", "localhost, .inside.test", 1);

    EXPECT_EQ(Network::ProxyAuthority(), "proxy.test:3128");
    EXPECT_THAT(Network::ProxyFor("http://outside.test/"), HasSubstr("proxy.test"));
    EXPECT_EQ(Network::ProxyFor("http://a.inside.test:80/x"), "");
}

} // namespace
