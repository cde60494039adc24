#include "host/social/kept_accounts.h"

#include "engine/core/application.h"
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
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream file(path, std::ios::trunc);
    for (const std::string& line : lines) {
        file << line << '\n';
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
