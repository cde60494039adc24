#pragma once

#include "engine/core/reflection/data_node.h"

namespace Velder {

class Component;
class VelderEntity;

/// Turns the definition of a template or a scene into dormant entities. All entities and components are made before
/// any field is read, so a reference may point anywhere. Both steps throw `DataException`.
class TemplateBuilder {
public:
    explicit TemplateBuilder(const std::string& name);

    const Ref<VelderEntity>& Top() const { return _top; }

    void BuildStructure(const DataNode& definition);
    void ReadFields();

private:
    /// Fields that wait for the structure to be complete.
    struct Assignment {
        Ref<VelderEntity> entity;
        /// Empty for the transform, which may yet be replaced.
        Ref<Component> component;
        /// A component's map of fields, or one of the keys that place the entity.
        const DataNode* node;
        Ref<VelderEntity> fileTop;
    };

    void Build(VelderEntity& entity, const DataNode& definition, VelderEntity& fileTop);
    void BuildChild(VelderEntity& parent, const DataNode& definition, VelderEntity& fileTop);
    void ApplyKey(VelderEntity& entity, const DataNode& member, VelderEntity& fileTop);
    void Remove(VelderEntity& entity, const DataNode& item);
    Ref<Component> Declare(VelderEntity& entity, const DataNode& member, std::vector<Ref<Component>>& inherited);
    static void Assign(const Assignment& assignment);

    Ref<VelderEntity> _top;
    std::vector<const DataNode*> _chain;
    std::vector<Assignment> _assignments;
};

} // namespace Velder
