#include "host/social/kept_accounts.h"

#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/core/exception.h"
#include "engine/core/files.h"
#include "host/entropy/entropy.h"

#include <fstream>
#include <map>
#include <mutex>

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

bool WriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + '\n';
    }
    // A file cut short by a full disk or a kill would sign the device out, or give it another account, at the next
    // start; a write that fails keeps the old file, and the sign-in holds for this run.
    try {
        Velder::Files::WriteAtomically(path.string(), text, Velder::Files::Access::OwnerOnly);
        return true;
    } catch (const Velder::IOException& problem) {
        Velder::Debug::LogWarning(std::string("The social network's sign-in could not be kept on this device. ") +
                                  problem.what());
        return false;
    }
}

std::string Account(const std::filesystem::path& path, std::string_view prefix) {
    // An account that the disk did not take stays the device's for the rest of the run: made up anew at each call,
    // it would give the player another name, picture and sign-in code every time the game asked.
    static std::mutex guard;
    static std::map<std::filesystem::path, std::string> unkept;
    const std::scoped_lock lock(guard);
    if (std::string kept = ReadLine(path); !kept.empty()) {
        return kept;
    }
    std::string& account = unkept[path];
    if (account.empty()) {
        account = std::string(prefix) + std::to_string(1'000'000'000ULL + SecureRandomBits() % 9'000'000'000ULL);
    }
    std::string made = account;
    if (WriteLines(path, {made})) {
        unkept.erase(path);
    }
    return made;
}

} // namespace Host::KeptAccounts
