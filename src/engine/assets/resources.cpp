/*
 * Turns resource paths into shared objects. Load asks the loaders registered for the type, then
 * LoadFile, which tries the cache, the parsed documents and last the plain texts, and caches what
 * it finds. Build makes an object from its definition, both for LoadFile and for Parse, whose
 * results stay out of the cache. The registries and caches are shared state without locks, so
 * calls from several threads must not overlap.
 */
#include "engine/assets/resources.h"

#include "engine/assets/documents.h"
#include "engine/assets/reference_reader.h"
#include "engine/assets/template_builder.h"
#include "engine/assets/yaml.h"
#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/core/files.h"
#include "engine/scene/component.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace Velder::Resources {

namespace {

struct Loader {
    const Type* type;
    Delegate<Ref<Object>(const std::string&)> load;
};

// Made on first use, so a static initialiser in another file can register before main, and never
// destroyed, so it outlasts other statics. The other tables here work alike.
std::vector<Loader>& Loaders() {
    static auto& loaders = *new std::vector<Loader>;
    return loaders;
}

struct StandInMaker {
    const Type* type;
    Delegate<Ref<Object>()> make;
};

std::vector<StandInMaker>& StandInMakers() {
    static auto& makers = *new std::vector<StandInMaker>;
    return makers;
}

std::unordered_map<std::string, Ref<Object>>& Cache() {
    static auto& cache = *new std::unordered_map<std::string, Ref<Object>>;
    return cache;
}

/// The paths whose objects were made at run time: only their maker can make them again.
std::unordered_set<std::string>& Provided() {
    static auto& provided = *new std::unordered_set<std::string>;
    return provided;
}

/// The paths whose files are damaged. Shipped files do not change while the game runs, so they are not read again;
/// a missing one is looked for again, since a file may yet be put there.
std::unordered_set<std::string>& Damaged() {
    static auto& damaged = *new std::unordered_set<std::string>;
    return damaged;
}

std::string LastSegment(const std::string& path) {
    // Without a slash, rfind gives npos, and npos + 1 wraps to 0, so the whole path comes back.
    return path.substr(path.rfind('/') + 1);
}

/// The object stands in `slot` before its fields are read, so two resources may refer to each other.
void Build(const DataNode& definition, const std::string& name, Ref<Object>& slot) {
    try {
        if (const Type* type = ReferenceReader::DeclaredType(definition)) {
            if (!type->CanCreate() || type->IsA(TypeOf<SceneObject>())) {
                definition.Fail("a " + type->Name() + " cannot be an asset");
            }
            slot = type->Create();
            if (const Ref<Asset> asset = slot.As<Asset>()) {
                asset->SetName(name);
            }
            ReferenceReader().Fill(*slot, definition);
        } else {
            TemplateBuilder builder(name);
            slot = builder.Top();
            builder.BuildStructure(definition);
            builder.ReadFields();
        }
    } catch (...) {
        // Empties the slot before the error goes on, so a half-built object cannot be found
        // through it.
        DestroyImmediate(std::exchange(slot, nullptr).As<VelderEntity>());
        throw;
    }
}

Ref<Object> LoadText(const std::string& path) {
    // The order decides: where "notes.json" and "notes.txt" both exist, "notes" gives the first.
    for (const char* ending : {".json", ".xml", ".txt"}) {
        if (std::optional<std::string> text = Files::Read(Application::FindAsset("resources/" + path + ending))) {
            const Ref<TextAsset> asset = Make<TextAsset>();
            asset->SetName(LastSegment(path));
            asset->text = std::move(*text);
            return asset;
        }
    }
    return nullptr;
}

Ref<Object> LoadFile(const std::string& path) {
    // An empty entry counts as absent.
    if (const auto found = Cache().find(path); found != Cache().end() && found->second) {
        return found->second;
    }
    if (Damaged().contains(path)) {
        return nullptr;
    }
    try {
        if (const DataNode* definition = Documents::FindResource(path)) {
            // Build holds a reference to this cache entry while nested resources add their own.
            // That works because unordered_map keeps references valid as it grows; a container
            // that moves its elements would break it.
            Build(*definition, LastSegment(path), Cache()[path]);
            return Cache()[path];
        }
    } catch (const std::exception& error) {
        Cache().erase(path);
        Damaged().insert(path);
        Debug::LogErrorOnce("Cannot load '" + path + "': " + error.what());
        return nullptr;
    }
    // Reached only without a definition, so a YAML resource hides a text of the same name.
    const Ref<Object> text = LoadText(path);
    return text ? Cache()[path] = text : nullptr;
}

void AddPathsOf(const std::string& resourceFile, std::set<std::string>& paths) {
    const std::string path = std::filesystem::path(resourceFile).replace_extension();
    const DataNode* document =
        resourceFile.ends_with(".yaml") ? Documents::FindFile("resources/" + resourceFile) : nullptr;
    // A library stands for a folder: "icons.yaml" with the entry "save" lists "icons/save" and not
    // "icons".
    if (const DataNode* library = document ? document->Find("library") : nullptr) {
        for (const DataNode& entry : library->Members()) {
            paths.insert(path + "/" + entry.key);
        }
    } else {
        paths.insert(path);
    }
}

void AddPathsGuarded(const std::string& resourceFile, std::set<std::string>& paths) {
    // Guarded file by file, so a damaged one is logged and the others are still listed.
    try {
        AddPathsOf(resourceFile, paths);
    } catch (const std::exception& error) {
        Debug::LogErrorOnce("Cannot list the resources in '" + resourceFile + "': " + error.what());
    }
}

} // namespace

Ref<Object> Load(const std::string& path, const Type& type) {
    if (!Files::StaysInside(path)) {
        return nullptr;
    }
    for (const Loader& loader : Loaders()) {
        // The match is exact: a loader for a base class is not asked. One that returns null leaves
        // the path to the files.
        if (*loader.type == type) {
            if (Ref<Object> loaded = loader.load(path)) {
                return loaded;
            }
        }
    }
    const Ref<Object> resource = LoadFile(path);
    if (type.IsInstance(resource.Get())) {
        return resource;
    }
    const Ref<VelderEntity> entity = resource.As<VelderEntity>();
    return entity ? entity->GetComponent(type) : nullptr;
}

std::vector<std::string> List(const std::string& folder) {
    // Sorts the paths and merges those that several asset roots share.
    std::set<std::string> paths;
    if (!folder.empty() && !Files::StaysInside(folder)) {
        return {};
    }
    for (const std::string& root : Application::Settings().assetRoots) {
        const std::filesystem::path resources = root + "/resources";
        std::error_code missing;
        // With an error code given, a missing folder yields an empty range instead of an
        // exception.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(resources / folder, missing)) {
            if (entry.is_regular_file()) {
                AddPathsGuarded(entry.path().lexically_relative(resources), paths);
            }
        }
        if (Files::IsFile(resources / (folder + ".yaml"))) {
            AddPathsGuarded(folder + ".yaml", paths);
            // The file beside the folder adds its library entries. If it is no library, it has
            // added its own path, which does not lie in the folder and is taken out again.
            paths.erase(folder);
        }
    }
    return {paths.begin(), paths.end()};
}

void Provide(const std::string& path, const Ref<Object>& object) {
    // LoadFile looks in the cache first, so the object hides a file at this path. The note in
    // Provided keeps UnloadUnused from dropping it.
    Cache()[path] = object;
    Provided().insert(path);
    Damaged().erase(path);
}

// One owner means that the cache alone holds the asset; one that a component also holds has two
// and stays. Templates and provided objects stay whatever their count.
void UnloadUnused() {
    // Freeing an asset may leave another one held by the cache alone; that one goes at the next call.
    std::erase_if(Cache(), [](const auto& entry) {
        const Ref<Object>& asset = entry.second;
        return !asset || (!asset.template Is<VelderEntity>() && !Provided().contains(entry.first) &&
                          asset->GetLifeline().owners == 1);
    });
}

bool AddLoader(const Type& type, Delegate<Ref<Object>(const std::string& path)> loader) {
    Loaders().push_back({&type, std::move(loader)});
    return true;
}

bool AddStandIn(const Type& type, Delegate<Ref<Object>()> standIn) {
    StandInMakers().push_back({&type, std::move(standIn)});
    return true;
}

Ref<Object> StandIn(const Type& type) {
    const auto maker =
        std::ranges::find_if(StandInMakers(), [&](const StandInMaker& each) { return *each.type == type; });
    return maker == StandInMakers().end() ? nullptr : maker->make();
}

Ref<Object> Parse(const std::string& yaml, const std::string& name) {
    Ref<Object> object;
    // Unlike Load, this lets errors through to the caller, as AssetBundle::LoadAsset expects, and
    // builds a new object at each call.
    Build(ParseYaml(yaml, name), name, object);
    if (object.Is<VelderEntity>()) {
        // A template is never freed, and this one is in no cache: a leak checker would report it.
        static auto& templates = *new std::vector<Ref<Object>>;
        templates.push_back(object);
    }
    return object;
}

} // namespace Velder::Resources
