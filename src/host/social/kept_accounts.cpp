#include "host/social/kept_accounts.h"

#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/core/exception.h"
#include "engine/core/files.h"
#include "host/entropy/entropy.h"

#include <fstream>

namespace Host::KeptAccounts {

std::filesystem::path Folder() {
    return std::filesystem::path(Velder::Application::Settings().persistentDataPath) / "social";
}

std::string ReadLine(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

void WriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + '\n';
    }
    // A file cut short by a full disk or a kill would sign the device out, or give it another account, at the next
    // start; a write that fails keeps the old file, and the sign-in holds for this run.
    try {
        Velder::Files::WriteAtomically(path.string(), text, Velder::Files::Access::OwnerOnly);
    } catch (const Velder::IOException& problem) {
        Velder::Debug::LogWarning(std::string("The social network's sign-in could not be kept on this device. ") +
                                  problem.what());
    }
}

std::string Account(const std::filesystem::path& path, std::string_view prefix) {
    std::string account = ReadLine(path);
    if (account.empty()) {
        account = std::string(prefix) + std::to_string(1'000'000'000ULL + SecureRandomBits() % 9'000'000'000ULL);
        WriteLines(path, {account});
    }
    return account;
}

} // namespace Host::KeptAccounts
