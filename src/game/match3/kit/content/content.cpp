/*
 * Keeps the templates of the board's pieces by name and makes instances of them. Initialize builds
 * the map from the listed items, and look-ups reach it through Registry, which runs that set-up if
 * it hasn't happened yet. An unknown key gives null from GetPrefab and GetItem, whereas the Emit
 * functions give null only without a registry and throw for a wrong name, type or reference. What
 * they emit is made by MakeLive, which notes the template used, so a live copy can serve as the
 * reference for another.
 */
#include "game/match3/kit/content/content.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/core/reflection/values.h"
#include "engine/scene/instantiate.h"

#include <algorithm>

namespace Ondrel::GameCore {

using Velder::Ref;
using Velder::VelderEntity;

namespace {

constexpr const char* WrongReference = "This is a wrong reference. Use only original references from Content manager "
                                       "or instances which was created by original reference.";
constexpr const char* WrongName = "This is a wrong name. Content manager dosn't contain anything like this.";

/// Set-up runs on first use too, so that a look-up made before the registry woke finds the templates.
Ref<Content> Registry() {
    const Ref<Content> content = Content::main;
    if (content && !content->IsInitialized()) {
        content->Initialize();
    }
    return content;
}

/// The copy takes the template's name and remembers it, then joins the live list.
Ref<ILiveContent> MakeLive(const Ref<VelderEntity>& prefab, const Velder::Type& type, const std::string& name) {
    // Checked before anything is instantiated, so a failure leaves no stray copy in the scene.
    if (!prefab->GetComponent(type)) {
        throw Velder::InvalidCastException("The template " + prefab->Name() + " has no " + type.Name());
    }
    const Ref<VelderEntity> copy = Velder::Instantiate(prefab);
    const Ref<ILiveContent> clone = copy->GetComponent(type).As<ILiveContent>();
    copy->SetName(name);
    // Set before the copy joins the live list, so whoever finds it there also finds its template.
    // EmitByReference depends on this link.
    clone->original = prefab;
    ILiveContent::Add(clone);
    return clone;
}

} // namespace

void Content::Item::ReadData(const Velder::DataNode& node, Velder::LoadContext& context) {
    // An item can be written in two ways: as a bare value, which is the template itself, or as a
    // map with the fields item and path.
    if (!node.IsMap()) {
        Velder::ReadValue(item, node, context);
        return;
    }
    for (const Velder::DataNode& member : node.Members()) {
        if (member.key == "item") {
            Velder::ReadValue(item, member, context);
        } else if (member.key == "path") {
            Velder::ReadValue(path, member, context);
        } else {
            member.Fail("A content item has the fields item and path");
        }
    }
}

void Content::Describe(Velder::TypeBuilder<Content>& type) {
    type.Field("cItems", &Content::cItems);
    type.Field("categories", &Content::categories);
    type.Field("SDSymbols", &Content::SDSymbols);
}
VELDER_REGISTER(Content);

void Content::Awake() {
    Initialize();
}

void Content::Initialize() {
    // Empty entries go first, because the loop below reads the name of each item.
    std::erase_if(cItems, [](const Item& item) { return !item.item; });
    TemplateMap content;
    for (const Item& item : cItems) {
        content.Add(item.item->Name(), item.item);
    }
    // The map is built aside and then replaces the old one. Awake can therefore run this again
    // after an early look-up already has, without adding entries twice.
    _content = std::move(content);
    _initialized = true;
}

const Content::TemplateMap& Content::Templates() {
    // Gives callers something to refer to when there is no registry; being static, it outlives the
    // call.
    static const TemplateMap none;
    const Ref<Content> content = Registry();
    return content ? content->_content : none;
}

Ref<VelderEntity> Content::GetPrefab(const std::string& key) {
    return Templates().GetOr(key);
}

Ref<VelderEntity> Content::GetItem(const std::string& key) {
    const Ref<VelderEntity> prefab = GetPrefab(key);
    return prefab ? Velder::Instantiate(prefab) : nullptr;
}

Ref<VelderEntity> Content::GetItem(const std::string& key, Velder::Vector3 position) {
    const Ref<VelderEntity> item = GetItem(key);
    if (item) {
        item->GetTransform()->SetPosition(position);
    }
    return item;
}

Ref<VelderEntity> Content::GetItem(const std::string& key, Velder::Vector3 position, Velder::Quaternion rotation) {
    const Ref<VelderEntity> prefab = GetPrefab(key);
    return prefab ? Velder::Instantiate(prefab, position, rotation) : nullptr;
}

// The first match in the map's order wins when several templates carry the type.
Ref<ILiveContent> Content::EmitFirst(const Velder::Type& type) {
    for (const auto& [name, prefab] : Templates()) {
        if (prefab->GetComponent(type)) {
            return MakeLive(prefab, type, name);
        }
    }
    throw Velder::InvalidOperationException("The content registry has no template of type " + type.Name());
}

Ref<ILiveContent> Content::EmitByReference(const Velder::Type& type, const Ref<ILiveContent>& reference) {
    if (!Registry()) {
        return nullptr;
    }
    if (!reference) {
        return EmitFirst(type);
    }
    // A reference is either a live copy, which knows its template, or a registered template
    // itself, which has no original. The new piece is made from the template in both cases, so
    // changes made to a live copy aren't passed on.
    Ref<VelderEntity> prefab = reference->original;
    if (!prefab) {
        const Ref<VelderEntity> entity = reference->Entity();
        const TemplateMap& templates = Templates();
        const bool registered =
            std::ranges::any_of(templates, [&](const auto& entry) { return entry.second == entity; });
        if (!registered) {
            throw Velder::ArgumentException(WrongReference);
        }
        prefab = entity;
    }
    return MakeLive(prefab, type, prefab->Name());
}

Ref<ILiveContent> Content::EmitByName(const Velder::Type& type, const std::string& name) {
    if (!Registry()) {
        return nullptr;
    }
    const Ref<VelderEntity> prefab = GetPrefab(name);
    if (!prefab) {
        throw Velder::ArgumentException(WrongName);
    }
    return MakeLive(prefab, type, name);
}

Ref<ILiveContent> Content::Emit(const Velder::Type& refType, const std::string& name) {
    if (!Registry()) {
        return nullptr;
    }
    if (!name.empty() && !GetPrefab(name)) {
        throw Velder::ArgumentException(WrongName);
    }
    if (!refType.IsA(Velder::TypeOf<ILiveContent>())) {
        throw Velder::ArgumentException("The ref type must be assignable from ILiveContent");
    }
    for (const auto& [key, prefab] : Templates()) {
        // An empty name accepts any template with the component. A name that is registered but
        // lacks the component passes the check above and ends at the last throw.
        if ((name.empty() || key == name) && prefab->GetComponent(refType)) {
            return MakeLive(prefab, refType, key);
        }
    }
    throw Velder::InvalidOperationException("No template named " + name + " carries " + refType.Name());
}

} // namespace Ondrel::GameCore
