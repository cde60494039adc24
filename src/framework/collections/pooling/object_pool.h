#pragma once

#include "engine/core/delegate.h"
#include "engine/core/ordered_map.h"
#include "engine/core/reflection/type.h"
#include "framework/collections/pooling/pooled_collection.h"
#include "framework/collections/pooling/recyclable.h"
#include "framework/core/disposable.h"

#include <functional>

namespace Tessaro::Pooling {

/// Keeps objects that were given back, to hand them out again: last in, first out, by exact class or by an id that
/// the caller chooses. Give each object back only once.
class ObjectPool final : public Velder::Object, public IDisposable {
public:
    using CreationDelegate = Velder::Delegate<Velder::Ref<Velder::Object>(const Velder::Type&)>;

    /// A held object, or else a new one.
    template <class T>
    Velder::Ref<T> Get() {
        return Spawn<T>(DoGet(Velder::TypeOf<T>()), [this] { return CreateInstance<T>(); });
    }

    template <class T>
    Velder::Ref<T> Get(int id) {
        return Spawn<T>(DoGet(id), [this] { return CreateInstance<T>(); });
    }

    /// A held object, or else what the fallback gives, if there is one.
    template <class T>
    Velder::Ref<T> Get(const std::function<Velder::Ref<T>()>& fallback) {
        return Spawn<T>(DoGet(Velder::TypeOf<T>()), fallback);
    }

    template <class T>
    Velder::Ref<T> Get(int id, const std::function<Velder::Ref<T>()>& fallback) {
        return Spawn<T>(DoGet(id), fallback);
    }

    /// A held object, or none.
    template <class T>
    Velder::Ref<T> TryGet() {
        return Spawn<T>(DoGet(Velder::TypeOf<T>()), nullptr);
    }

    template <class T>
    Velder::Ref<T> TryGet(int id) {
        return Spawn<T>(DoGet(id), nullptr);
    }

    template <class T>
    void Return(const Velder::Ref<T>& obj) {
        if (obj && !_typesGone) {
            Push(_types[&obj.AsObject()->GetType()], obj.AsObject());
        }
    }

    template <class T>
    void Return(int id, const Velder::Ref<T>& obj) {
        if (obj && !_idsGone) {
            Push(_ids[id], obj.AsObject());
        }
    }

    /// Asked first whenever the pool has to create an object.
    void RegisterCreationDelegate(CreationDelegate create) { _createDelegate = std::move(create); }

    /// Disposes what the pool holds. From then on it keeps nothing.
    void Clear();
    void Dispose() override { Clear(); }

private:
    using Stack = std::vector<Velder::Ref<Velder::Object>>;

    template <class T>
    Velder::Ref<T> Spawn(const Velder::Ref<Velder::Object>& held, const std::function<Velder::Ref<T>()>& fallback) {
        Velder::Ref<T> obj = held.As<T>();
        if (held && !obj) {
            throw Velder::InvalidCastException("The pooled object is no " + Velder::TypeOf<T>().FullName() + ".");
        }
        if (!obj && fallback) {
            obj = fallback();
        }
        OnSpawned(obj.AsObject());
        return obj;
    }

    template <class T>
    Velder::Ref<T> CreateInstance() {
        const Velder::Ref<T> created = _createDelegate(Velder::TypeOf<T>()).template As<T>();
        return created ? created : Velder::Make<T>();
    }

    /// The top of the stack, taken off it; none when the stack is empty or missing.
    Velder::Ref<Velder::Object> DoGet(const Velder::Type& type);
    Velder::Ref<Velder::Object> DoGet(int id);
    static void Push(Stack& stack, Velder::Ref<Velder::Object> obj);
    template <class Stacks>
    static void DisposeStacks(Stacks& stacks);

    static void OnSpawned(Velder::Object* obj);
    /// Resets an object that was given back: its own reset first, then a collection is emptied.
    static void OnRecycled(Velder::Object& obj);
    /// From the top of the stack down.
    static void OnStackDisposed(const Stack& stack);
    static void OnDisposed(Velder::Object& obj);

    /// In the order in which their stacks were made, which is the order of disposal.
    Velder::OrderedMap<const Velder::Type*, Stack> _types;
    Velder::OrderedMap<int, Stack> _ids;
    CreationDelegate _createDelegate;
    // Clearing drops the class stacks before the id stacks, so what a class-held object gives back by id while it is
    // disposed is still taken, and disposed with the id stacks.
    bool _typesGone = false;
    bool _idsGone = false;
};

} // namespace Tessaro::Pooling
