/*
 * Declares the building blocks for conditions on script events: a fixed answer, tests of the name
 * and of the arguments, and the logical combinations of other conditions. Each gets its data when
 * it is built and has no way to change it afterwards, so a different rule needs a new object.
 */
#pragma once

#include "framework/scriptevents/conditions/script_condition.h"

#include <vector>

namespace Tessaro::ScriptEvents {

/// Matches every event, or none.
class FixedCondition final : public Velder::Object, public IScriptCondition {
public:
    explicit FixedCondition(bool result) : _result(result) {}

    bool Matches(const std::string& name, const Velder::Ref<Attributes::Attr>& arguments) override;
    std::string ToString() const override;

private:
    bool _result;
};

/// Matches the names that fit a glob pattern, in any case.
class NameCondition final : public Velder::Object, public IScriptCondition {
public:
    explicit NameCondition(std::string pattern) : _pattern(std::move(pattern)) {}

    bool Matches(const std::string& name, const Velder::Ref<Attributes::Attr>& arguments) override;
    std::string ToString() const override;

private:
    std::string _pattern;
};

/// Matches the events whose arguments equal a tree, of which it keeps a copy.
class ArgumentsCondition final : public Velder::Object, public IScriptCondition {
public:
    explicit ArgumentsCondition(const Velder::Ref<Attributes::Attr>& arguments);

    bool Matches(const std::string& name, const Velder::Ref<Attributes::Attr>& arguments) override;
    std::string ToString() const override;

private:
    // Set once from the copy, so changes that the caller makes to its tree later do not alter what
    // matches.
    Velder::Ref<Attributes::Attr> _arguments;
};

/// Matches when all its members do. Here and below, an absent member matches nothing.
class AndCondition final : public Velder::Object, public IScriptCondition {
public:
    // With an empty list it matches every event, as no member is there to fail.
    explicit AndCondition(std::vector<Velder::Ref<IScriptCondition>> conditions) : _conditions(std::move(conditions)) {}

    bool Matches(const std::string& name, const Velder::Ref<Attributes::Attr>& arguments) override;
    std::string ToString() const override;

private:
    std::vector<Velder::Ref<IScriptCondition>> _conditions;
};

// Matches when at least one member does. An empty list therefore matches nothing, the opposite of
// AndCondition.
class OrCondition final : public Velder::Object, public IScriptCondition {
public:
    explicit OrCondition(std::vector<Velder::Ref<IScriptCondition>> conditions) : _conditions(std::move(conditions)) {}

    bool Matches(const std::string& name, const Velder::Ref<Attributes::Attr>& arguments) override;
    std::string ToString() const override;

private:
    std::vector<Velder::Ref<IScriptCondition>> _conditions;
};

// Matches when its member does not: around a NameCondition for "event.app.quit", it takes
// "event.app.was_covered" and refuses "event.app.quit". An absent member counts as not matching,
// so the negation then matches every event.
class NotCondition final : public Velder::Object, public IScriptCondition {
public:
    explicit NotCondition(Velder::Ref<IScriptCondition> condition) : _condition(std::move(condition)) {}

    bool Matches(const std::string& name, const Velder::Ref<Attributes::Attr>& arguments) override;
    std::string ToString() const override;

private:
    Velder::Ref<IScriptCondition> _condition;
};

} // namespace Tessaro::ScriptEvents
