#pragma once

#include "engine/core/reflection/data_node.h"

namespace Velder {

class Component;
class VelderEntity;

/// A component as data names it: `Image`, or `Image#2` for the second of its class.
struct ComponentKey {
    /// Fails on `where` when there is no such class.
    static ComponentKey Parse(std::string_view text, const DataNode& where);

    Ref<Component> FindOn(const VelderEntity& entity) const;

    const Type* type = nullptr;
    int ordinal = 1;
};

/// Resolves the references among the fields of one component, or of an asset, which has no entity.
class ReferenceReader final : public LoadContext {
public:
    ReferenceReader() = default;
    /// `top` is the entity at the top of the file in which the fields stand.
    ReferenceReader(VelderEntity& entity, VelderEntity& top) : _entity(&entity), _top(&top) {}

    /// The class that an object's map, or one of its bases, names with `type`; null for a template.
    static const Type* DeclaredType(const DataNode& definition);

    Ref<Object> ReadObject(const DataNode& node, const Type& type) override;
    /// Sets an object's fields from its bases and then from its own map.
    void Fill(Object& object, const DataNode& definition);

private:
    Ref<Object> MakeInPlace(const DataNode& node, const Type& type);
    Ref<Object> FindInHierarchy(const DataNode& node, const Type& type) const;

    VelderEntity* _entity = nullptr;
    VelderEntity* _top = nullptr;
};

} // namespace Velder
