#include "framework/collections/pooling/object_pool.h"

using namespace Velder;

namespace Tessaro::Pooling {

namespace {

template <class Stacks, class Key>
Ref<Object> PopFrom(Stacks& stacks, const Key& key) {
    auto* const stack = stacks.Find(key);
    if (!stack || stack->empty()) {
        return nullptr;
    }
    Ref<Object> top = std::move(stack->back());
    stack->pop_back();
    return top;
}

template <class Stacks>
void DisposeAll(Stacks& stacks) {
    for (const auto& [key, stack] : std::exchange(stacks, {})) {
        for (auto obj = stack.rbegin(); obj != stack.rend(); ++obj) {
            if (const auto disposable = obj->template As<IDisposable>()) {
                disposable->Dispose();
            }
        }
    }
}

} // namespace

void ObjectPool::Clear() {
    _typesGone = true;
    DisposeAll(_types);
    _idsGone = true;
    DisposeAll(_ids);
}

Ref<Object> ObjectPool::Pop(const Type& type) {
    return PopFrom(_types, &type);
}

Ref<Object> ObjectPool::Pop(int id) {
    return PopFrom(_ids, id);
}

void ObjectPool::Push(Stack& stack, Ref<Object> obj) {
    if (const auto recyclable = obj.As<IRecyclable>()) {
        recyclable->OnRecycle();
    }
    if (const auto collection = obj.As<IPooledCollection>()) {
        collection->Clear();
    }
    stack.push_back(std::move(obj));
}

void ObjectPool::OnSpawned(Object* obj) {
    if (auto* recyclable = dynamic_cast<IRecyclable*>(obj)) {
        recyclable->OnSpawn();
    }
}

} // namespace Tessaro::Pooling
