#include "engine/assets/documents.h"

#include "engine/assets/yaml.h"
#include "engine/core/application.h"
#include "engine/core/files.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <variant>

namespace Velder::Documents {

namespace {

struct ProvidedDocument {
    std::unique_ptr<DataNode> node;
    bool available = true;
};

std::unordered_map<std::string, ProvidedDocument>& Provided() {
    static auto& provided = *new std::unordered_map<std::string, ProvidedDocument>;
    return provided;
}

/// A file parsed, or why it could not be.
using Parsed = std::variant<DataNode, std::string>;

Parsed Parse(const std::string& assetPath, const std::string& text) {
    try {
        return ParseYaml(text, assetPath);
    } catch (const DataException& error) {
        return std::string(error.what());
    }
}

/// What the background thread has parsed ahead and the main thread has yet to take, what the thread has begun on, and
/// what the main thread has parsed itself, which the thread leaves alone: a file is parsed twice only where the main
/// thread needs one that the thread is still parsing.
struct ReadAheadFiles {
    std::mutex mutex;
    std::unordered_map<std::string, Parsed> parsed;
    std::unordered_set<std::string> begun;
    std::unordered_set<std::string> taken;
};

ReadAheadFiles& ReadAheads() {
    static auto& files = *new ReadAheadFiles;
    return files;
}

/// The file that defines the resource that a text names, if it names one: as `FindResource` finds it.
std::string ResourceFileNamed(const std::vector<std::string>& roots, std::string_view text) {
    const std::string path(text.substr(0, text.find(':')));
    if (path.empty() || path.size() > 200 || path.find_first_of(" \t\n") != std::string::npos ||
        !Files::StaysInside(path)) {
        return {};
    }
    if (std::string own = "resources/" + path + ".yaml"; !Application::FindAssetAmong(roots, own).empty()) {
        return own;
    }
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {};
    }
    std::string library = "resources/" + path.substr(0, slash) + ".yaml";
    return Application::FindAssetAmong(roots, library).empty() ? std::string() : library;
}

void AddNamedFiles(const std::vector<std::string>& roots, const DataNode& node, std::deque<std::string>& files,
                   std::unordered_set<std::string>& seen) {
    if (node.IsScalar()) {
        if (std::string file = ResourceFileNamed(roots, node.text); !file.empty() && seen.insert(file).second) {
            files.push_back(std::move(file));
        }
    }
    for (const DataNode& child : node.children) {
        AddNamedFiles(roots, child, files, seen);
    }
}

/// On a background thread: the file and those that it names, breadth first, among the asset roots as they were when
/// it began, so that it reads nothing that the main thread may change.
bool ParseAhead(const std::vector<std::string>& roots, const std::string& first) {
    ReadAheadFiles& ahead = ReadAheads();
    std::deque<std::string> files{first};
    std::unordered_set<std::string> seen{first};
    while (!files.empty()) {
        const std::string file = std::move(files.front());
        files.pop_front();
        {
            const std::scoped_lock lock(ahead.mutex);
            if (ahead.taken.contains(file) || !ahead.begun.insert(file).second) {
                continue;
            }
        }
        const std::optional<std::string> text = Files::Read(Application::FindAssetAmong(roots, file));
        if (!text) {
            continue;
        }
        Parsed parsed = Parse(file, *text);
        if (const DataNode* node = std::get_if<DataNode>(&parsed)) {
            AddNamedFiles(roots, *node, files, seen);
        }
        const std::scoped_lock lock(ahead.mutex);
        if (!ahead.taken.contains(file)) {
            ahead.parsed.emplace(file, std::move(parsed));
        }
    }
    return true;
}

/// The file as the background thread parsed it, if it has; otherwise it is noted as parsed here, so that the thread
/// leaves it alone.
std::optional<Parsed> TakeParsedAhead(const std::string& assetPath) {
    ReadAheadFiles& ahead = ReadAheads();
    const std::scoped_lock lock(ahead.mutex);
    if (const auto found = ahead.parsed.find(assetPath); found != ahead.parsed.end()) {
        Parsed parsed = std::move(found->second);
        ahead.parsed.erase(found);
        return parsed;
    }
    ahead.taken.insert(assetPath);
    return std::nullopt;
}

} // namespace

BackgroundWork::Result<bool> ReadAhead(const std::string& assetPath) {
    return BackgroundWork::Start<bool>(
        [roots = Application::Settings().assetRoots, assetPath] { return ParseAhead(roots, assetPath); });
}

void Provide(const std::string& assetPath, const std::string& text) {
    ProvidedDocument& document = Provided()[assetPath];
    document.node = std::make_unique<DataNode>(ParseYaml(text, assetPath));
    document.available = true;
}

void Withdraw(const std::string& assetPath) {
    if (const auto found = Provided().find(assetPath); found != Provided().end()) {
        found->second.available = false;
    }
}

bool IsProvided(const std::string& assetPath) {
    const auto found = Provided().find(assetPath);
    return found != Provided().end() && found->second.available;
}

const DataNode* FindFile(const std::string& assetPath) {
    if (const auto provided = Provided().find(assetPath); provided != Provided().end() && provided->second.available) {
        return provided->second.node.get();
    }
    static auto& parsed = *new std::unordered_map<std::string, DataNode>;
    // A file that is not YAML stays so; reading it again would only give the same complaint.
    static auto& damaged = *new std::unordered_map<std::string, std::string>;
    if (const auto found = parsed.find(assetPath); found != parsed.end()) {
        return &found->second;
    }
    if (const auto found = damaged.find(assetPath); found != damaged.end()) {
        throw DataException(found->second);
    }
    std::optional<Parsed> file = TakeParsedAhead(assetPath);
    if (!file) {
        const std::optional<std::string> text = Files::Read(Application::FindAsset(assetPath));
        if (!text) {
            return nullptr;
        }
        file = Parse(assetPath, *text);
    }
    if (const std::string* problem = std::get_if<std::string>(&*file)) {
        throw DataException(damaged.emplace(assetPath, *problem).first->second);
    }
    return &parsed.emplace(assetPath, std::move(std::get<DataNode>(*file))).first->second;
}

const DataNode* FindResource(const std::string& path) {
    if (!Files::StaysInside(path)) {
        return nullptr;
    }
    if (const DataNode* own = FindFile("resources/" + path + ".yaml"); own && !own->Find("library")) {
        return own;
    }
    const std::size_t slash = path.rfind('/');
    const DataNode* file =
        slash == std::string::npos ? nullptr : FindFile("resources/" + path.substr(0, slash) + ".yaml");
    const DataNode* library = file ? file->Find("library") : nullptr;
    return library ? library->Find(path.substr(slash + 1)) : nullptr;
}

const DataNode& FindBase(const DataNode& base, const std::vector<const DataNode*>& chain) {
    const DataNode* definition = FindResource(base.Text());
    if (!definition) {
        base.Fail("there is no resource '" + base.text + "'");
    }
    if (std::ranges::count(chain, definition) > 0) {
        base.Fail("'" + base.text + "' includes itself");
    }
    return *definition;
}

} // namespace Velder::Documents
