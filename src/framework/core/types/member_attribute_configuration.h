#pragma once

#include "engine/core/ordered_map.h"
#include "engine/core/reflection/members.h"
#include "engine/core/text/format.h"
#include "framework/core/disposable.h"

#include <algorithm>

namespace Tessaro::Utils {

/// Gives members that carry a mark `A` their new values. `value` is the address of a value of `type`.
template <class A>
class IMemberAttributeObserver : public IDisposable {
public:
    virtual bool Supports(const void* value, const Velder::Type& type, const A& mark) const = 0;
    virtual void Apply(void* value, const Velder::Type& type, const A& mark) = 0;
    virtual Velder::Ref<IMemberAttributeObserver> Clone() const = 0;
};

/// An observer of the members that are declared as exactly `T`, such as `std::string` or `Ref<Label>`.
template <class T, class A>
class BaseMemberAttributeObserver : public Velder::Object, public IMemberAttributeObserver<A> {
public:
    bool Supports(const void* /*value*/, const Velder::Type& type, const A& /*mark*/) const override {
        return type == Velder::TypeOf<T>();
    }

    void Apply(void* value, const Velder::Type& type, const A& mark) override {
        if (type != Velder::TypeOf<T>()) {
            throw Velder::InvalidOperationException(
                Velder::Format("Argument needs to be of type {0}", Velder::TypeOf<T>().FullName()));
        }
        T& member = *static_cast<T*>(value);
        member = ApplyType(member, mark);
    }

    void Dispose() override {}

protected:
    virtual T ApplyType(const T& value, const A& mark) = 0;
};

/// The described members that the object's own class declares: its properties, then its fields.
std::vector<const Velder::Field*> DeclaredMembersOf(const Velder::Object& object);

/// Passes the marked members of objects through observers. Marks compare with `==`, and are attached in `Describe`:
///
///     type.Field("_title", &Popup::_title).marks.push_back(LocalizeAttribute("POPUP_TITLE"));
template <class A>
class MemberAttributeConfiguration : public Velder::Object, public IDisposable {
public:
    using Observer = Velder::Ref<IMemberAttributeObserver<A>>;

    explicit MemberAttributeConfiguration(std::vector<Observer> prototypes = {}) : _prototypes(std::move(prototypes)) {}

    /// Adds a prototype, which is cloned once for each distinct mark that it is the first to support.
    void AddObserver(const Observer& observer) {
        if (!observer) {
            throw Velder::ArgumentNullException("observer", "Value cannot be null: observer");
        }
        if (std::ranges::find(_prototypes, observer) == _prototypes.end()) {
            _prototypes.push_back(observer);
        }
    }

    void Apply(const Velder::Ref<Velder::Object>& object) {
        if (!object) {
            return;
        }
        for (const Velder::Field* member : DeclaredMembersOf(*object)) {
            for (const std::any& candidate : member->marks) {
                if (const A* mark = std::any_cast<A>(&candidate)) {
                    Visit visit{*this, Velder::Type::Of(*member->valueType), *mark};
                    member->Edit(member->Owner().Cast(object.Get()), &Observe, &visit);
                }
            }
        }
    }

    void Dispose() override {
        for (const Observer& prototype : std::exchange(_prototypes, {})) {
            prototype->Dispose();
        }
        for (const auto& [mark, observer] : std::exchange(_observers, {})) {
            observer->Dispose();
        }
    }

private:
    struct Visit {
        MemberAttributeConfiguration& configuration;
        const Velder::Type& type;
        const A& mark;
    };

    static void Observe(void* value, void* visit) {
        const auto& [configuration, type, mark] = *static_cast<Visit*>(visit);
        configuration.ObserverFor(value, type, mark)->Apply(value, type, mark);
    }

    Observer ObserverFor(const void* value, const Velder::Type& type, const A& mark) {
        if (const Observer* cached = _observers.Find(mark)) {
            return *cached;
        }
        for (const Observer& prototype : _prototypes) {
            if (prototype->Supports(value, type, mark)) {
                return _observers.Add(mark, prototype->Clone());
            }
        }
        throw Velder::InvalidOperationException(
            Velder::Format("Could not find any way to manage object of type '{0}'.", type.FullName()));
    }

    std::vector<Observer> _prototypes;
    Velder::OrderedMap<A, Observer> _observers;
};

} // namespace Tessaro::Utils
