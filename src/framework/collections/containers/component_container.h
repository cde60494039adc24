#pragma once

#include "framework/collections/pooling/object_pool.h"
#include "framework/core/hashing/cryptography_utils.h"

#include <algorithm>
#include <array>

namespace Tessaro::Utils {

/// Hears of the changes that a `ComponentContainer` applies.
template <class T>
class IComponentContainerDelegate {
public:
    virtual ~IComponentContainerDelegate() = default;

    virtual void OnAdded(const Velder::Ref<T>& comp) = 0;
    virtual void OnRemoved(const Velder::Ref<T>& comp) = 0;
};

/// An ordered set of components that are found by the class under which they were added. Additions and removals wait
/// for `ApplyChanges`, so an owner may ask for them while it walks the components.
///
/// Components that leave go back to the pool, or are disposed when there is none. With a pool, nothing is allocated
/// in steady state.
template <class T>
class ComponentContainer {
public:
    using Listener = Velder::Weak<IComponentContainerDelegate<T>>;

    /// The number of classes whose components are found without a search.
    static constexpr int MaxCommon = 5;

    /// Walks the applied components; applying changes or clearing meanwhile raises.
    class Iterator {
    public:
        explicit Iterator(const ComponentContainer& container) : _container(&container), _version(container._version) {}

        Velder::Ref<T> operator*() const { return (*_container)[_index]; }
        bool operator==(std::default_sentinel_t) const { return _index >= _container->Count(); }

        Iterator& operator++() {
            if (_version != _container->_version) {
                throw Velder::InvalidOperationException("The components changed while they were being enumerated.");
            }
            ++_index;
            return *this;
        }

    private:
        const ComponentContainer* _container;
        unsigned _version;
        int _index = 0;
    };

    explicit ComponentContainer(Velder::Ref<Pooling::ObjectPool> pool = nullptr, Listener dlg = nullptr)
        : _pool(std::move(pool)),
          _components(Create<Pooling::PooledList<Velder::Ref<T>>>()),
          _componentTypes(Create<Pooling::PooledList<const Velder::Type*>>()),
          _changes(Create<Pooling::PooledList<Change>>()),
          _delegate(std::move(dlg)) {}
    explicit ComponentContainer(Listener dlg) : ComponentContainer(nullptr, std::move(dlg)) {}
    ComponentContainer(const ComponentContainer&) = delete;

    /// For every container of this `T`; call it before any of them holds such a component.
    static void AddCommonType(int idx, const Velder::Type& type) { CommonTypes[CheckIndex(idx, MaxCommon)] = &type; }

    int Count() const { return static_cast<int>(_components->Items.size()); }
    Velder::Ref<T> operator[](int index) const { return _components->Items[CheckIndex(index, Count())]; }
    /// The class under which the component at that index was added.
    const Velder::Type& TypeAt(int index) const { return *_componentTypes->Items[CheckIndex(index, Count())]; }
    Iterator begin() const { return Iterator(*this); }
    std::default_sentinel_t end() const { return {}; }

    template <class K>
    Velder::Ref<K> Add() {
        return AddAs(Create<K>());
    }

    /// The fallback makes the component when the pool holds none. Without a component nothing is added.
    template <class K>
    Velder::Ref<K> Add(const std::function<Velder::Ref<K>()>& fallback) {
        if (_pool) {
            return AddAs(_pool->Get<K>(fallback));
        }
        return fallback ? AddAs(fallback()) : nullptr;
    }

    /// Takes over a component that was made elsewhere.
    void Add(const Velder::Ref<T>& comp, const Velder::Type& type) {
        if (comp) {
            _changes->Items.push_back({comp, &type, ChangeType::Add});
        }
    }

    Velder::Ref<T> Get(const Velder::Type& type) const {
        for (int slot = 0; slot < MaxCommon; ++slot) {
            if (_commonComponents[slot] && CommonTypes[slot]->IsA(type)) {
                return _commonComponents[slot];
            }
        }
        for (int index = 0; index < Count(); ++index) {
            if (TypeAt(index).IsA(type)) {
                return (*this)[index];
            }
        }
        return nullptr;
    }

    template <class K>
    Velder::Ref<K> Get() const {
        return Get(Velder::TypeOf<K>()).template As<K>();
    }

    /// The component in a common slot.
    template <class K>
    Velder::Ref<K> Get(int idx) const {
        return _commonComponents[CheckIndex(idx, MaxCommon)].template As<K>();
    }

    /// By the components' own classes. The list is emptied first.
    template <class K>
    void GetAll(const Velder::Type& type, std::vector<Velder::Ref<K>>& list) const {
        list.clear();
        for (const Velder::Ref<T>& comp : _components->Items) {
            if (type.IsInstance(comp.AsObject())) {
                list.push_back(comp.template As<K>());
            }
        }
    }

    template <class K>
    void GetAll(std::vector<Velder::Ref<K>>& list) const {
        GetAll(Velder::TypeOf<K>(), list);
    }

    /// By `T`'s own equality where it has one.
    bool Contains(const Velder::Ref<T>& comp) const {
        return std::ranges::any_of(_components->Items, [&](const Velder::Ref<T>& held) {
            if constexpr (requires { *held == *comp; }) {
                return held == comp || (comp && *held == *comp);
            } else {
                return held == comp;
            }
        });
    }

    /// A pending addition is cancelled at once; an applied component leaves with the next `ApplyChanges`.
    bool Remove(Velder::Ref<T> comp) {
        const bool cancelled = CancelAdditions([&](const Change& change) { return change.Component == comp; }) > 0;
        const bool held = Contains(comp);
        if (held) {
            RecordRemoval(comp);
        }
        return cancelled || held;
    }

    int RemoveAll(const Velder::Type& type) {
        int count = CancelAdditions([&](const Change& change) { return change.ComponentType->IsA(type); });
        for (int index = 0; index < Count(); ++index) {
            if (TypeAt(index).IsA(type)) {
                RecordRemoval((*this)[index]);
                ++count;
            }
        }
        return count;
    }

    template <class K>
    int RemoveAll() {
        return RemoveAll(Velder::TypeOf<K>());
    }

    /// Changes that the delegate asks for meanwhile are applied in the same pass.
    void ApplyChanges() {
        for (std::size_t index = 0; index < _changes->Items.size(); ++index) {
            // A spent entry stays in its place, so that the delegate cannot cancel an addition that has been applied.
            const Change change = std::exchange(_changes->Items[index], {});
            if (change.Kind == ChangeType::Add) {
                ApplyAdd(change.Component, *change.ComponentType);
            } else {
                ApplyRemove(change.Component);
            }
        }
        _changes->Clear();
    }

    void ClearChanges() {
        for (std::size_t index = 0; index < _changes->Items.size(); ++index) {
            if (const Change change = _changes->Items[index]; change.Kind == ChangeType::Add) {
                DisposeObject(change.Component);
            }
        }
        _changes->Clear();
    }

    /// Drops the applied components without telling the delegate. Recorded changes stay.
    void Clear() {
        for (int index = 0; index < Count(); ++index) {
            DisposeObject((*this)[index]);
        }
        _components->Clear();
        _componentTypes->Clear();
        _commonComponents.fill(nullptr);
        ++_version;
    }

    /// Any later use, except disposing again, raises.
    void Dispose() {
        if (!_components) {
            return;
        }
        Clear();
        ClearChanges();
        DisposeObject(std::exchange(_components, nullptr));
        DisposeObject(std::exchange(_componentTypes, nullptr));
        DisposeObject(std::exchange(_changes, nullptr));
    }

    /// The order of the components does not matter.
    bool operator==(const ComponentContainer& other) const {
        return Count() == other.Count() &&
               std::ranges::all_of(_components->Items, [&](const auto& comp) { return other.Contains(comp); });
    }

    int GetHashCode() const {
        int hash = 0;
        for (const Velder::Ref<T>& comp : _components->Items) {
            if constexpr (requires { comp->GetHashCode(); }) {
                hash = CryptographyUtils::HashCombine(hash, comp->GetHashCode());
            } else {
                hash = CryptographyUtils::HashCombine(hash, static_cast<int>(std::hash<Velder::Ref<T>>()(comp)));
            }
        }
        return hash;
    }

    std::string ToString() const {
        return "[ComponentContainer<" + Velder::TypeOf<T>().FullName() + ">:" + std::to_string(Count()) + "]";
    }

private:
    enum class ChangeType { Add, Remove };

    struct Change {
        Velder::Ref<T> Component;
        const Velder::Type* ComponentType = nullptr;
        ChangeType Kind = ChangeType::Remove;
    };

    static int CheckIndex(int index, int count) {
        if (index < 0 || index >= count) {
            throw Velder::OutOfRangeException("There is no component at index " + std::to_string(index) + ".");
        }
        return index;
    }

    template <class K>
    Velder::Ref<K> Create() {
        return _pool ? _pool->Get<K>() : Velder::Make<K>();
    }

    template <class K>
    Velder::Ref<K> AddAs(Velder::Ref<K> comp) {
        Add(comp, Velder::TypeOf<K>());
        return comp;
    }

    void RecordRemoval(const Velder::Ref<T>& comp) { _changes->Items.push_back({comp, nullptr, ChangeType::Remove}); }

    template <class Test>
    int CancelAdditions(Test test) {
        int count = 0;
        for (std::size_t index = _changes->Items.size(); index-- > 0;) {
            if (Change& change = _changes->Items.at(index); change.Kind == ChangeType::Add && test(change)) {
                DisposeObject(std::exchange(change, {}).Component);
                ++count;
            }
        }
        return count;
    }

    void ApplyAdd(const Velder::Ref<T>& comp, const Velder::Type& type) {
        _components->Items.push_back(comp);
        _componentTypes->Items.push_back(&type);
        ++_version;
        for (int slot = 0; slot < MaxCommon; ++slot) {
            if (CommonTypes[slot] == &type && !_commonComponents[slot]) {
                _commonComponents[slot] = comp;
            }
        }
        if (_delegate) {
            _delegate->OnAdded(comp);
        }
    }

    void ApplyRemove(const Velder::Ref<T>& comp) {
        for (int index = Count() - 1; comp && index >= 0; index = std::min(index, Count()) - 1) {
            if ((*this)[index] != comp) {
                continue;
            }
            _components->Items.erase(_components->Items.begin() + index);
            _componentTypes->Items.erase(_componentTypes->Items.begin() + index);
            std::replace(_commonComponents.begin(), _commonComponents.end(), comp, Velder::Ref<T>());
            ++_version;
            if (_delegate) {
                _delegate->OnRemoved(comp);
            }
            DisposeObject(comp);
        }
    }

    template <class K>
    void DisposeObject(const Velder::Ref<K>& obj) {
        if (_pool) {
            _pool->Return(obj);
        } else if (const auto disposable = obj.template As<IDisposable>()) {
            disposable->Dispose();
        }
    }

    static inline std::array<const Velder::Type*, MaxCommon> CommonTypes{};

    Velder::Ref<Pooling::ObjectPool> _pool;
    /// For each common class, the first applied component that was added under it.
    std::array<Velder::Ref<T>, MaxCommon> _commonComponents;
    Velder::Ref<Pooling::PooledList<Velder::Ref<T>>> _components;
    Velder::Ref<Pooling::PooledList<const Velder::Type*>> _componentTypes;
    Velder::Ref<Pooling::PooledList<Change>> _changes;
    Listener _delegate;
    unsigned _version = 0;
};

} // namespace Tessaro::Utils
