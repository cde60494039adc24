/*
 * Stores returned objects on stacks by class or id, resets them on the way in and disposes them
 * when the pool is cleared. Interfaces are found by dynamic cast, so objects without them pass
 * through untouched.
 */
#include "framework/collections/pooling/object_pool.h"

using namespace Velder;

namespace Tessaro::Pooling {

namespace {

template <class Stacks, class Key>
Ref<Object> PopFrom(Stacks& stacks, const Key& key) {
    // A lookup that inserts nothing, so a miss does not create a stack and change the order of
    // disposal.
    auto* const stack = stacks.Find(key);
    if (!stack || stack->empty()) {
        return nullptr;
    }
    Ref<Object> top = std::move(stack->back());
    stack->pop_back();
    return top;
}

} // namespace

void ObjectPool::Clear() {
    _typesGone = true;
    DisposeStacks(_types);
    _idsGone = true;
    DisposeStacks(_ids);
}

template <class Stacks>
void ObjectPool::DisposeStacks(Stacks& stacks) {
    // The map is emptied before the loop, so a `Dispose` that calls back into the pool cannot
    // disturb the iteration.
    for (const auto& [key, stack] : std::exchange(stacks, {})) {
        OnStackDisposed(stack);
    }
}

Ref<Object> ObjectPool::DoGet(const Type& type) {
    return PopFrom(_types, &type);
}

Ref<Object> ObjectPool::DoGet(int id) {
    return PopFrom(_ids, id);
}

void ObjectPool::Push(Stack& stack, Ref<Object> obj) {
    OnRecycled(*obj);
    stack.push_back(std::move(obj));
}

void ObjectPool::OnSpawned(Object* obj) {
    // A null object, as from a failed `TryGet`, simply fails the cast.
    if (auto* recyclable = dynamic_cast<IRecyclable*>(obj)) {
        recyclable->OnSpawn();
    }
}

void ObjectPool::OnRecycled(Object& obj) {
    if (auto* recyclable = dynamic_cast<IRecyclable*>(&obj)) {
        recyclable->OnRecycle();
    }
    if (auto* collection = dynamic_cast<IPooledCollection*>(&obj)) {
        collection->Clear();
    }
}

void ObjectPool::OnStackDisposed(const Stack& stack) {
    for (auto obj = stack.rbegin(); obj != stack.rend(); ++obj) {
        OnDisposed(**obj);
    }
}

void ObjectPool::OnDisposed(Object& obj) {
    if (auto* disposable = dynamic_cast<IDisposable*>(&obj)) {
        disposable->Dispose();
    }
}

} // namespace Tessaro::Pooling
