/*
 * Declares the parsers for condition containers. The base does the shared reading of members and
 * repetitions, and the two final classes differ only in the name they answer to and the model they
 * make.
 */
#pragma once

#include "framework/data/attributes/family_parser.h"
#include "game/meta/goals/conditions/condition_containers.h"

using ModelConditionFamilyParser = Tessaro::Attributes::FamilyParser<Velder::Ref<IModelCondition>>;
using IChildModelConditionParser = Tessaro::Attributes::IChildParser<Velder::Ref<IModelCondition>>;

/// Reads a container, and its members through the family. It leaves out empty ones.
class ConditionContainerTypeModelParser : public Velder::Object, public IChildModelConditionParser {
public:
    // Must be called before Parse, since the members are read through this family.
    void SetParent(Velder::Weak<ModelConditionFamilyParser> parent) override { _parent = std::move(parent); }

protected:
    static int ParseRepetitions(const Velder::Ref<Tessaro::Attributes::Attr>& data);
    ConditionContainerTypeModel::List ParseConditions(const Velder::Ref<Tessaro::Attributes::Attr>& data) const;

private:
    // Weak, so a child parser does not keep its family alive.
    Velder::Weak<ModelConditionFamilyParser> _parent;
};

class AndConditionTypeModelParser final : public ConditionContainerTypeModelParser {
public:
    std::string Name() const override { return "and"; }
    Velder::Ref<IModelCondition> Parse(const Velder::Ref<Tessaro::Attributes::Attr>& data) override;
};

class OrConditionTypeModelParser final : public ConditionContainerTypeModelParser {
public:
    std::string Name() const override { return "or"; }
    Velder::Ref<IModelCondition> Parse(const Velder::Ref<Tessaro::Attributes::Attr>& data) override;
};
