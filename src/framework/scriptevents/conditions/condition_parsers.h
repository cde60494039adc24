/*
 * Declares the parsers for the basic condition types and the base they share. A family picks a
 * child parser by its name and hands it the value; a child that meets nested conditions goes back
 * to the family through the parent it was given. Control thus alternates between family and child
 * until the tree is used up. The parsers keep no state from one parse to the next, only their name
 * and parent.
 */
#pragma once

#include "framework/data/attributes/family_parser.h"
#include "framework/scriptevents/conditions/script_condition.h"

namespace Tessaro::ScriptEvents {

/// Reads any condition from {"type": ..., "value": ...}.
using IConditionParser = Attributes::IAttrObjParser<Velder::Ref<IScriptCondition>>;
/// Reads one type of condition. A new type joins the family by being bound in the container under this key.
using IChildConditionParser = Attributes::IChildParser<Velder::Ref<IScriptCondition>>;
using ConditionFamilyParser = Attributes::FamilyParser<Velder::Ref<IScriptCondition>>;

/// The base of a parser that answers to one type name.
class BaseConditionParser : public Velder::Object, public IChildConditionParser {
public:
    // The text that a tree's "type" has to carry to reach this parser.
    std::string Name() const override { return _name; }
    // A second call replaces the first parent, so one instance can serve one family at a time.
    void SetParent(Velder::Weak<ConditionFamilyParser> parent) override { _parent = std::move(parent); }

protected:
    // Takes the name by value and moves it, so the parser owns its text.
    explicit BaseConditionParser(std::string name) : _name(std::move(name)) {}

    /// Read nested conditions through the family.
    Velder::Ref<IScriptCondition> ParseMember(const Velder::Ref<Attributes::Attr>& data) const;
    // Calls `ParseMember` for each entry; anything but a list gives an empty vector.
    std::vector<Velder::Ref<IScriptCondition>> ParseMembers(const Velder::Ref<Attributes::Attr>& list) const;

private:
    std::string _name;
    // Weak because the family is built from `Ref`s to its parsers, and a strong reference back
    // would keep both alive. Nested parsing needs the family to be still there.
    Velder::Weak<ConditionFamilyParser> _parent;
};

class FixedConditionParser final : public BaseConditionParser {
public:
    // Being static, the constant is ready when it is passed to the base constructor, before the
    // members of this class exist.
    static constexpr const char* ConditionName = "fixed";

    FixedConditionParser() : BaseConditionParser(ConditionName) {}
    Velder::Ref<IScriptCondition> Parse(const Velder::Ref<Attributes::Attr>& value) override;
};

// Ignores its value and makes the same condition as "fixed" with a true value.
class AllConditionParser final : public BaseConditionParser {
public:
    static constexpr const char* ConditionName = "all";

    AllConditionParser() : BaseConditionParser(ConditionName) {}
    Velder::Ref<IScriptCondition> Parse(const Velder::Ref<Attributes::Attr>& value) override;
};

// The counterpart of "all": whatever the value, the condition is fixed to false.
class NoneConditionParser final : public BaseConditionParser {
public:
    static constexpr const char* ConditionName = "none";

    NoneConditionParser() : BaseConditionParser(ConditionName) {}
    Velder::Ref<IScriptCondition> Parse(const Velder::Ref<Attributes::Attr>& value) override;
};

class NameConditionParser final : public BaseConditionParser {
public:
    static constexpr const char* ConditionName = "name";

    NameConditionParser() : BaseConditionParser(ConditionName) {}
    Velder::Ref<IScriptCondition> Parse(const Velder::Ref<Attributes::Attr>& value) override;
};

// Passes the tree on untouched, null included, so `ArgumentsCondition` has to cope with either.
class ArgumentsConditionParser final : public BaseConditionParser {
public:
    static constexpr const char* ConditionName = "args";

    ArgumentsConditionParser() : BaseConditionParser(ConditionName) {}
    Velder::Ref<IScriptCondition> Parse(const Velder::Ref<Attributes::Attr>& value) override;
};

// Expects a list of condition trees. Each is parsed through the family, so an "and" may hold an
// "or" and the reverse.
class AndConditionParser final : public BaseConditionParser {
public:
    static constexpr const char* ConditionName = "and";

    AndConditionParser() : BaseConditionParser(ConditionName) {}
    Velder::Ref<IScriptCondition> Parse(const Velder::Ref<Attributes::Attr>& value) override;
};

class OrConditionParser final : public BaseConditionParser {
public:
    static constexpr const char* ConditionName = "or";

    OrConditionParser() : BaseConditionParser(ConditionName) {}
    Velder::Ref<IScriptCondition> Parse(const Velder::Ref<Attributes::Attr>& value) override;
};

// Takes one condition tree, unlike "and" and "or", which take a list.
class NotConditionParser final : public BaseConditionParser {
public:
    static constexpr const char* ConditionName = "not";

    NotConditionParser() : BaseConditionParser(ConditionName) {}
    Velder::Ref<IScriptCondition> Parse(const Velder::Ref<Attributes::Attr>& value) override;
};

namespace ScriptConditions {

/// New instances of the eight parsers above.
std::vector<Velder::Ref<IChildConditionParser>> BasicParsers();
/// A new family of them, for reading conditions without a container.
Velder::Ref<ConditionFamilyParser> BaseParser();

} // namespace ScriptConditions
} // namespace Tessaro::ScriptEvents
