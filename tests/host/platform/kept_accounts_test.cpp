#include "engine/core/files.h"
#include "host/social/kept_accounts.h"
#include "support/engine_test.h"

#include <cerrno>
#include <filesystem>

using namespace Velder;

namespace {

int RefuseEveryWrite(const std::string&, Files::WriteStage) {
    return ENOSPC;
}

using KeptAccountsTest = Testing::EngineTest;

TEST_F(KeptAccountsTest, TheAccountAndItsSessionSurviveAWriteThatTheDiskRefuses) {
    const std::filesystem::path account = Host::KeptAccounts::Folder() / "facebook_account";
    const std::filesystem::path session = Host::KeptAccounts::Folder() / "facebook_session";
    const std::string kept = Host::KeptAccounts::Account(account);
    Host::KeptAccounts::WriteLines(session, {"signed in", "local-facebook:1"});

    Files::ObserveWrites(&RefuseEveryWrite);
    Host::KeptAccounts::WriteLines(session, {});
    Files::ObserveWrites(nullptr);

    EXPECT_EQ(Host::KeptAccounts::ReadLine(session), "signed in");
    EXPECT_EQ(Host::KeptAccounts::Account(account), kept);
    EXPECT_EQ(std::filesystem::status(session).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// A device whose disk takes no account file stays one player for the run: each call made up another number, so its
// name, picture and sign-in code changed every time the game asked. Once the disk takes it, the file keeps that one.
TEST_F(KeptAccountsTest, AnAccountThatTheDiskRefusesStaysTheSameForTheRun) {
    const std::filesystem::path account = Host::KeptAccounts::Folder() / "play_games_account";
    std::filesystem::remove(account);

    Files::ObserveWrites(&RefuseEveryWrite);
    const std::string first = Host::KeptAccounts::Account(account, "g");
    const std::string second = Host::KeptAccounts::Account(account, "g");
    Files::ObserveWrites(nullptr);
    EXPECT_FALSE(std::filesystem::exists(account));
    EXPECT_EQ(second, first);

    EXPECT_EQ(Host::KeptAccounts::Account(account, "g"), first);
    EXPECT_EQ(Host::KeptAccounts::ReadLine(account), first);
}

} // namespace
