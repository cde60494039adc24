#include "engine/assets/documents.h"

#include "engine/assets/yaml.h"
#include "engine/core/application.h"
#include "engine/core/files.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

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

} // namespace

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
    const std::optional<std::string> text = Files::Read(Application::FindAsset(assetPath));
    if (!text) {
        return nullptr;
    }
    try {
        return &parsed.emplace(assetPath, ParseYaml(*text, assetPath)).first->second;
    } catch (const DataException& error) {
        damaged.emplace(assetPath, error.what());
        throw;
    }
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
