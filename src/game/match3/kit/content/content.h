#pragma once

#include "engine/core/ordered_map.h"
#include "game/match3/kit/content/i_live_content.h"
#include "game/match3/kit/content/tree_folder.h"
#include "game/match3/kit/content/velder_behaviour_assistant.h"

namespace Velder {
struct DataNode;
class LoadContext;
} // namespace Velder

namespace Ondrel::GameCore {

/// The registry of the templates that everything on the board is copied from. Without a registry in the scene every
/// look-up gives none.
class Content final : public VelderBehaviourAssistant<Content> {
public:
    /// In data it is the template's path alone, or `{ item: ..., path: ... }`.
    struct Item {
        void ReadData(const Velder::DataNode& node, Velder::LoadContext& context);

        Velder::Ref<Velder::VelderEntity> item;
        std::string path;
    };

    static void Describe(Velder::TypeBuilder<Content>& type);

    static Velder::Ref<Velder::VelderEntity> GetPrefab(const std::string& key);

    template <class T>
    static Velder::Ref<T> GetPrefab(const std::string& key) {
        return ComponentOf<T>(GetPrefab(key));
    }

    /// The first registered template that carries a `T` which passes `condition` (taking a `const Ref<T>&`).
    template <class T, class Condition = Anything>
        requires std::is_invocable_v<Condition&, const Velder::Ref<T>&>
    static Velder::Ref<T> GetPrefab(Condition condition = {}) {
        for (const auto& [name, prefab] : Templates()) {
            if (const Velder::Ref<T> component = ComponentOf<T>(prefab); component && condition(component)) {
                return component;
            }
        }
        return nullptr;
    }

    template <class T, class Condition = Anything>
    static std::vector<Velder::Ref<T>> GetPrefabList(Condition condition = {}) {
        std::vector<Velder::Ref<T>> found;
        for (const auto& [name, prefab] : Templates()) {
            if (const Velder::Ref<T> component = ComponentOf<T>(prefab); component && condition(component)) {
                found.push_back(component);
            }
        }
        return found;
    }

    /// These make plain copies, which are not live content.
    static Velder::Ref<Velder::VelderEntity> GetItem(const std::string& key);
    static Velder::Ref<Velder::VelderEntity> GetItem(const std::string& key, Velder::Vector3 position);
    static Velder::Ref<Velder::VelderEntity> GetItem(const std::string& key, Velder::Vector3 position,
                                                     Velder::Quaternion rotation);

    template <class T>
    static Velder::Ref<T> GetItem(const std::string& key) {
        return ComponentOf<T>(GetItem(key));
    }

    template <class T>
    static Velder::Ref<T> GetItem(const std::string& key, Velder::Vector3 position) {
        return ComponentOf<T>(GetItem(key, position));
    }

    template <class T>
    static Velder::Ref<T> GetItem() {
        const Velder::Ref<T> prefab = GetPrefab<T>();
        return prefab ? GetItem<T>(prefab->Name()) : nullptr;
    }

    /// A live copy of a registered template, or of the template of a live copy. Mind that an absent reference
    /// stands for the first template that carries a `T`.
    template <class T>
    static Velder::Ref<T> Emit(const Velder::Ref<T>& reference = {}) {
        return EmitByReference(Velder::TypeOf<T>(), reference).template As<T>();
    }

    /// Throws `ArgumentException` for an unknown name.
    template <class T>
    static Velder::Ref<T> Emit(const std::string& name) {
        return EmitByName(Velder::TypeOf<T>(), name).template As<T>();
    }

    static Velder::Ref<ILiveContent> Emit(const std::string& name) { return Emit<ILiveContent>(name); }
    /// Without a name it takes the first template that carries the type.
    static Velder::Ref<ILiveContent> Emit(const Velder::Type& refType, const std::string& name = {});

    /// Throws `ArgumentException` when two templates have one name.
    void Initialize();
    bool IsInitialized() const { return _initialized; }

    /// The order decides which template is the first of its type.
    std::vector<Item> cItems;
    std::vector<TreeFolder> categories;
    /// The build symbols that are switched on.
    std::vector<std::string> SDSymbols;

private:
    using TemplateMap = Velder::OrderedMap<std::string, Velder::Ref<Velder::VelderEntity>>;

    template <class T>
    static Velder::Ref<T> ComponentOf(const Velder::Ref<Velder::VelderEntity>& entity) {
        return entity ? entity->GetComponent<T>() : nullptr;
    }

    static const TemplateMap& Templates();
    static Velder::Ref<ILiveContent> EmitByReference(const Velder::Type& type,
                                                     const Velder::Ref<ILiveContent>& reference);
    static Velder::Ref<ILiveContent> EmitByName(const Velder::Type& type, const std::string& name);
    static Velder::Ref<ILiveContent> EmitFirst(const Velder::Type& type);

    void Awake() override;

    TemplateMap _content;
    bool _initialized = false;
};

} // namespace Ondrel::GameCore

using Ondrel::GameCore::Content;
