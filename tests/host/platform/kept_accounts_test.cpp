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

} // namespace
