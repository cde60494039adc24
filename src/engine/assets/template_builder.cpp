/*
 * Builds an entity tree in two passes. The first walks the definition, makes entities and
 * components, and records an assignment for each set of fields; the second replays these in order.
 * A base is built onto the same entity before the definition that uses it, so its assignments come
 * first and later ones override them. The assignments point into the definitions, which must
 * therefore stay alive and in place until ReadFields has run.
 */
#include "engine/assets/template_builder.h"

#include "engine/assets/documents.h"
#include "engine/assets/reference_reader.h"
#include "engine/core/reflection/values.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_lifecycle.h"

#include <algorithm>

namespace Velder {

namespace {

// Upper-case ASCII decides: `Transform` names a component, `position` is a key of the entity. The
// empty check must come first, because front() needs a character.
bool NamesComponent(const DataNode& member) {
    return !member.key.empty() && member.key.front() >= 'A' && member.key.front() <= 'Z';
}

template <class V>
V Read(const DataNode& node, V value = {}) {
    ReferenceReader reader;
    ReadValue(value, node, reader);
    return value;
}

/// The child that a key such as `Row` or `Row#2` names.
Ref<Transform> FindChild(const Transform& parent, const std::string& name, int ordinal) {
    for (Transform* child : parent.ChildList()) {
        // The countdown runs only for children of the right name. For `Row#2` the first `Row`
        // lowers the ordinal to 1 and the second to 0, which is the match.
        if (child->Name() == name && --ordinal == 0) {
            return child;
        }
    }
    return nullptr;
}

} // namespace

TemplateBuilder::TemplateBuilder(const std::string& name) : _top(SceneLifecycle::CreateDormant(name)) {}

void TemplateBuilder::BuildStructure(const DataNode& definition) {
    _chain = {&definition};
    Build(*_top, definition, *_top);
}

void TemplateBuilder::Build(VelderEntity& entity, const DataNode& definition, VelderEntity& fileTop) {
    if (const DataNode* base = definition.Find("base")) {
        // The base may have a `name` key of its own, so the name is put back afterwards. A `name`
        // key in this definition is applied later and still wins.
        const std::string name = entity.Name();
        _chain.push_back(&Documents::FindBase(*base, _chain));
        // The entity is passed as the file's top too, so references in the base's fields are read
        // with this entity as their top, not that of the outer file.
        Build(entity, *_chain.back(), entity);
        _chain.pop_back();
        entity.SetName(name);
    }
    // After the base and before this definition's own members, so it removes what was inherited,
    // and a removed component can be declared afresh below.
    if (const DataNode* removed = definition.Find("remove")) {
        for (const DataNode& item : removed->Items()) {
            Remove(entity, item);
        }
    }

    // Taken before the loop adds anything, so that Declare replaces only components from the base
    // and never one that this definition has just added.
    std::vector<Ref<Component>> inherited = entity.GetComponents<Component>();
    for (const DataNode& member : definition.Members()) {
        if (NamesComponent(member)) {
            const Ref<Component> component = Declare(entity, member, inherited);
            _assignments.push_back({&entity, component.Is<Transform>() ? nullptr : component, &member, &fileTop});
        } else {
            ApplyKey(entity, member, fileTop);
        }
    }

    if (const DataNode* children = definition.Find("children")) {
        for (const DataNode& child : children->Members()) {
            BuildChild(entity, child, fileTop);
        }
    }
}

void TemplateBuilder::BuildChild(VelderEntity& parent, const DataNode& definition, VelderEntity& fileTop) {
    // For `Panel/Row#2` the holder is `Panel`, the name `Row` and the ordinal 2. Without a slash,
    // npos + 1 wraps round to 0 and the whole key is kept.
    const std::size_t slash = definition.key.rfind('/');
    const Ref<Transform> holder =
        parent.GetTransform()->Find(slash == std::string::npos ? "" : definition.key.substr(0, slash));
    if (!holder) {
        definition.Fail("the path leads through an entity that does not exist");
    }
    const std::string key = definition.key.substr(slash + 1);
    const std::size_t hash = key.find('#');
    const std::string name = key.substr(0, hash);
    const int ordinal = hash == std::string::npos ? 1 : std::atoi(key.c_str() + hash + 1);

    // A child that the base already made is changed in place; otherwise a new one is made under
    // the holder.
    const Ref<Transform> existing = FindChild(*holder, name, ordinal);
    const Ref<VelderEntity> child =
        existing ? Ref<VelderEntity>(existing->Entity()) : SceneLifecycle::CreateDormant(name, holder.Get());
    Build(*child, definition, fileTop);
}

void TemplateBuilder::ApplyKey(VelderEntity& entity, const DataNode& member, VelderEntity& fileTop) {
    const std::string& key = member.key;
    if (key == "name") {
        entity.SetName(member.Text());
    } else if (key == "tag") {
        entity.SetTag(member.Text());
    } else if (key == "active") {
        entity.SetActive(Read<bool>(member));
    } else if (key == "layer") {
        // At this point the entity has its base's children, but not yet those under its own
        // `children` key.
        entity.SetLayerRecursively(Layers::Read(member));
    } else if (key == "siblingIndex") {
        entity.GetTransform()->SetSiblingIndex(Read<int>(member));
    } else if (key == "position" || key == "rotation" || key == "scale") {
        // Placement waits like component fields do, since the transform may still be replaced.
        _assignments.push_back({&entity, nullptr, &member, &fileTop});
    } else if (key != "base" && key != "remove" && key != "children") {
        member.Fail("an entity has no such key");
    }
}

void TemplateBuilder::Remove(VelderEntity& entity, const DataNode& item) {
    // Children are tried first, so a child hides a component of the same name. Assignments already
    // recorded for what is destroyed stay in the list, and ReadFields skips them.
    if (const Ref<Transform> child = entity.GetTransform()->Find(item.Text())) {
        DestroyImmediate(child->Entity());
    } else if (const Ref<Component> component = ComponentKey::Parse(item.text, item).FindOn(entity)) {
        DestroyImmediate(component);
    } else {
        item.Fail("there is no '" + item.text + "' to remove");
    }
}

Ref<Component> TemplateBuilder::Declare(VelderEntity& entity, const DataNode& member,
                                        std::vector<Ref<Component>>& inherited) {
    const ComponentKey key = ComponentKey::Parse(member.key, member);
    // An inherited component whose fields this definition has already changed can still be retyped by a later key;
    // the new one takes those changes along with the base's.
    if (const Ref<Component> existing = key.FindOn(entity)) {
        return existing;
    }
    if (!key.type->IsA(TypeOf<Component>()) || !key.type->CanCreate()) {
        member.Fail("this class is not a component, or is abstract");
    }

    // Finds an inherited component that the new type derives from. If the base has `Shape` and
    // this definition names `Circle`, a class derived from it, the `Shape` gives way. A key with a
    // higher ordinal, such as `Circle#2`, always adds. The null check passes over components that
    // an earlier key has replaced.
    const auto superseded = std::ranges::find_if(inherited, [&](const Ref<Component>& component) {
        return component && !component.Is<Transform>() && key.ordinal == 1 && key.type->IsA(component->GetType());
    });
    const Ref<Component> added = entity.AddComponent(*key.type);
    if (superseded != inherited.end()) {
        // Fields recorded for the old component now go to the new one, which keeps the values set
        // by the base. Without this, ReadFields would drop them along with the destroyed
        // component.
        for (Assignment& assignment : _assignments) {
            if (assignment.component == *superseded) {
                assignment.component = added;
            }
        }
        DestroyImmediate(*superseded);
    }
    return added;
}

void TemplateBuilder::ReadFields() {
    for (const Assignment& assignment : _assignments) {
        // An empty component stands for the transform and is valid. One that has an identity but
        // tests false was destroyed after it was recorded.
        const bool removed = !assignment.entity || (assignment.component.Identity() && !assignment.component);
        if (!removed) {
            Assign(assignment);
        }
    }
}

void TemplateBuilder::Assign(const Assignment& assignment) {
    const DataNode& node = *assignment.node;
    Transform& transform = *assignment.entity->GetTransform();
    if (node.key == "position") {
        transform.SetLocalPosition(Read(node, transform.LocalPosition()));
    } else if (node.key == "rotation") {
        transform.SetLocalRotation(Read<Quaternion>(node));
    } else if (node.key == "scale") {
        transform.SetLocalScale(Read(node, transform.LocalScale()));
    } else {
        ReferenceReader reader(*assignment.entity, *assignment.fileTop);
        // The qualifier is needed because the member function ReadFields hides the free function
        // of that name.
        Velder::ReadFields(assignment.component ? *assignment.component : transform, node, reader);
    }
}

} // namespace Velder
