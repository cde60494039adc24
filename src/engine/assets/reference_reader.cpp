/*
 * Turns the references written in asset data into live objects. Fill walks a definition and its
 * bases and passes this reader to ReadField as the load context. ReadObject takes a map as an
 * object to make on the spot, which goes through Fill again, and a text as a name to look up,
 * first among the entities and then among the resources. A reader made without an entity skips the
 * first lookup.
 */
#include "engine/assets/reference_reader.h"

#include "engine/assets/documents.h"
#include "engine/assets/resources.h"
#include "engine/core/debug.h"
#include "engine/core/reflection/members.h"
#include "engine/core/text/format.h"
#include "engine/core/text/strings.h"
#include "engine/scene/transform.h"

namespace Velder {

namespace {

const Type& TypeNamed(std::string_view name, const DataNode& where) {
    const Type* type = Type::Find(name);
    if (!type) {
        where.Fail("no class is registered as '" + std::string(name) + "', or several are");
    }
    return *type;
}

/// A definition and its bases, the most derived first.
std::vector<const DataNode*> Lineage(const DataNode& definition) {
    std::vector<const DataNode*> chain{&definition};
    // FindBase gets the chain so far, so a definition that leads back to itself fails instead of
    // looping forever.
    while (const DataNode* base = chain.back()->Find("base")) {
        chain.push_back(&Documents::FindBase(*base, chain));
    }
    return chain;
}

Ref<Transform> Follow(Ref<Transform> from, std::string_view path) {
    for (const std::string& step : Strings::Split(path, '/', true)) {
        // A step that is not found leaves null for the rest of the path. "./a/../b" goes to the
        // child "a", back up, and ends at "b".
        if (from && step != ".") {
            from = step == ".." ? from->Parent() : from->Find(step);
        }
    }
    return from;
}

} // namespace

ComponentKey ComponentKey::Parse(std::string_view text, const DataNode& where) {
    const std::size_t hash = text.find('#');
    const std::optional<int> ordinal = hash == std::string_view::npos ? 1 : ParseInt(text.substr(hash + 1));
    if (!ordinal || *ordinal < 1) {
        where.Fail("expected a number from 1 after '#'");
    }
    return {&TypeNamed(text.substr(0, hash), where), *ordinal};
}

Ref<Component> ComponentKey::FindOn(const VelderEntity& entity) const {
    int seen = 0;
    for (Component* component : entity.Components()) {
        // Derived classes count too, in the order of the entity's components, and the ordinal goes
        // up only on a match.
        if (component->GetType().IsA(*type) && ++seen == ordinal) {
            return component;
        }
    }
    return nullptr;
}

const Type* ReferenceReader::DeclaredType(const DataNode& definition) {
    // The most derived layer that names a type wins, so a definition can replace the class its
    // base gives.
    for (const DataNode* layer : Lineage(definition)) {
        if (const DataNode* name = layer->Find("type")) {
            return &TypeNamed(name->Text(), *name);
        }
    }
    return nullptr;
}

Ref<Object> ReferenceReader::ReadObject(const DataNode& node, const Type& type) {
    if (node.IsNull()) {
        return nullptr;
    }
    if (node.IsMap()) {
        return MakeInPlace(node, type);
    }
    Ref<Object> object = FindInHierarchy(node, type);
    if (!object) {
        object = Resources::Load(node.Text(), type);
    }
    if (!object) {
        const std::string problem = "there is no " + type.Name() + " at '" + node.text + "'";
        object = Resources::StandIn(type);
        if (!object) {
            node.Fail(problem);
        }
        // A scene is built again at each visit; its lost picture is one fault.
        Debug::LogErrorOnce(node.Located(problem));
    }
    return object;
}

void ReferenceReader::Fill(Object& object, const DataNode& definition) {
    const std::vector<const DataNode*> lineage = Lineage(definition);
    // Goes from the furthest base to the definition itself, so the most derived value is written
    // last and wins.
    for (auto layer = lineage.rbegin(); layer != lineage.rend(); ++layer) {
        for (const DataNode& member : (*layer)->Members()) {
            if (member.key != "type" && member.key != "base") {
                ReadField(object, member, *this);
            }
        }
    }
    // OnLoaded has to wait until all layers are in. Its refusal is passed on as a failure of this
    // definition.
    if (auto* asset = dynamic_cast<Asset*>(&object)) {
        try {
            asset->OnLoaded();
        } catch (const Exception& refusal) {
            definition.Fail(refusal.what());
        }
    }
}

Ref<Object> ReferenceReader::MakeInPlace(const DataNode& node, const Type& type) {
    const Type* declared = DeclaredType(node);
    const Type& actual = declared ? *declared : type;
    // The data may name a more derived class than the field's, but not an unrelated one.
    if (!actual.IsA(type) || !actual.CanCreate() || actual.IsA(TypeOf<SceneObject>())) {
        node.Fail("a " + actual.Name() + " cannot be made in place of a " + type.Name());
    }
    const Ref<Object> object = actual.Create();
    if (const Ref<Asset> asset = object.As<Asset>()) {
        asset->SetName(node.key.empty() ? actual.Name() : node.key);
    } else {
        object->GetLifeline().embedded = true;
    }
    Fill(*object, node);
    return object;
}

Ref<Object> ReferenceReader::FindInHierarchy(const DataNode& node, const Type& type) const {
    if (!_entity) {
        return nullptr;
    }
    const std::string_view text = node.Text();
    const std::size_t colon = text.find(':');
    const std::string_view path = text.substr(0, colon);

    // "Panel/Icon:Image#2" splits into the path "Panel/Icon" and the component key "Image#2". The
    // path is tried from the entity first and then from the top, so a match near the entity wins;
    // a leading '/' starts at the top.
    for (VelderEntity* origin : {path.starts_with('/') ? _top : _entity, _top}) {
        const Ref<Transform> found = Follow(origin->GetTransform(), path);
        if (!found) {
            continue;
        }
        Ref<Object> object = found->Entity();
        if (colon != std::string_view::npos) {
            object = ComponentKey::Parse(text.substr(colon + 1), node).FindOn(*found->Entity());
        } else if (!type.IsInstance(object.Get())) {
            // With no component named, the field's type picks one: "Panel" in an Image field gives
            // the Image on Panel.
            object = found->Entity()->GetComponent(type);
        }
        if (type.IsInstance(object.Get())) {
            return object;
        }
        if (path.starts_with('.')) {
            break;
        }
    }
    return nullptr;
}

} // namespace Velder
