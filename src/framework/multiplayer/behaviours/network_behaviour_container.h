#pragma once

#include "engine/core/event.h"
#include "engine/core/reflection/type.h"
#include "framework/core/hashing/cryptography_utils.h"
#include "framework/data/records/copyable.h"
#include "framework/multiplayer/behaviours/network_behaviour.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace Tessaro::Multiplayer {

/// The behaviours of one object or scene, seen without their kind.
class INetworkBehaviourContainer {
public:
    virtual ~INetworkBehaviourContainer() = default;

    /// Holes left by removals included.
    virtual int Count() const = 0;
    virtual bool Contains(const Velder::Detail::HandleBase& obj) const = 0;
    virtual bool Remove(const Velder::Detail::HandleBase& obj) = 0;
    /// Removes every behaviour that is a `type`, and answers how many there were.
    virtual int RemoveAll(const Velder::Type& type) = 0;
    /// The behaviour in a common slot, or none.
    virtual Velder::Ref<Velder::Object> GetCommon(int idx) const = 0;
    /// The first behaviour added under `type` or under a class or interface that is one.
    virtual Velder::Ref<Velder::Object> Get(const Velder::Type& type) const = 0;
    /// The list is emptied first.
    virtual void GetAll(const Velder::Type& type, std::vector<Velder::Ref<Velder::Object>>& list) const = 0;
    virtual void Dispose() = 0;
    /// Folded over the behaviours in order, holes skipped.
    virtual int GetHashCode() const = 0;

    template <class T>
    int Remove() {
        return RemoveAll(Velder::TypeOf<T>());
    }

    template <class T>
    Velder::Ref<T> Get(int idx) const {
        return GetCommon(idx).template As<T>();
    }

    template <class T>
    Velder::Ref<T> Get() const {
        return Get(Velder::TypeOf<T>()).template As<T>();
    }

    template <class T>
    void GetAll(std::vector<Velder::Ref<T>>& list) const {
        std::vector<Velder::Ref<Velder::Object>> found;
        GetAll(Velder::TypeOf<T>(), found);
        list.clear();
        for (const auto& obj : found) {
            list.push_back(obj.template As<T>());
        }
    }
};

/// Something whose behaviours can be looked up.
class INetworkBehaviourProvider {
public:
    virtual ~INetworkBehaviourProvider() = default;

    virtual Velder::Ref<INetworkBehaviourContainer> Behaviours() const = 0;
};

/// The behaviours of one kind that an object or a scene holds, in the order they were added. A removal leaves a hole,
/// so indices stay put while the owner iterates. A few frequent classes get common slots for quick access, and each
/// behaviour whose class has a wire code is paired with that code for the wire forms.
template <class Behaviour>
class NetworkBehaviourContainer final : public Velder::Object, public INetworkBehaviourContainer, public ICloneable {
public:
    using Item = Velder::Ref<Behaviour>;
    /// Finds the wire code of an exact class.
    using FindCodeDelegate = std::function<std::optional<std::uint8_t>(const Velder::Type&)>;

    using INetworkBehaviourContainer::Get;
    using INetworkBehaviourContainer::GetAll;
    using INetworkBehaviourContainer::Remove;

    static constexpr int MaxCommonBehaviours = 5;

    /// For every container of this kind; register before any behaviour of the class is added.
    static void AddCommonBehaviourType(int idx, const Velder::Type& type) {
        CommonBehaviourTypes.at(static_cast<std::size_t>(idx)) = &type;
    }

    /// Some common class is `type` or one of its bases, or derives from it.
    static bool CheckCommonBehavioursContainsType(const Velder::Type& type) {
        return std::ranges::any_of(CommonBehaviourTypes, [&](const Velder::Type* common) {
            return common != nullptr && (type.IsA(*common) || common->IsA(type));
        });
    }

    /// Two containers are equal when they have one count and the second holds every behaviour of the first.
    static bool Compare(const NetworkBehaviourContainer* a, const NetworkBehaviourContainer* b) {
        if (a == nullptr || b == nullptr) {
            return a == b;
        }
        return a->Count() == b->Count() &&
               std::ranges::all_of(a->_behaviours, [&](const Item& item) { return item && b->Holds(item); });
    }

    /// Raised after an addition and after a removal.
    Velder::Event<Item> OnAdded;
    Velder::Event<Item> OnRemoved;

    int Count() const override { return static_cast<int>(_behaviours.size()); }
    const std::vector<Item>& Behaviours() const { return _behaviours; }
    const std::vector<const Velder::Type*>& BehavioursTypes() const { return _behavioursTypes; }
    const std::vector<Item>& SerializableBehaviours() const { return _serializableBehaviours; }
    const std::vector<const Velder::Type*>& SerializableBehavioursTypes() const { return _serializableTypes; }
    const std::vector<std::uint8_t>& SerializersCodes() const { return _serializersCodes; }

    /// Under the behaviour's own class.
    void Add(const Item& b) {
        if (b) {
            Add(b, b.AsObject()->GetType());
        }
    }

    /// Nothing happens for an absent behaviour or one that is already held.
    void Add(const Item& b, const Velder::Type& type) {
        if (!b || Holds(b)) {
            return;
        }
        _behaviours.push_back(b);
        _behavioursTypes.push_back(&type);
        _behavioursCopyable.push_back(b.template As<IO::ICopyable>());
        _behavioursCloneable.push_back(b.template As<ICloneable>());
        TakeCommonSlot(b, type);
        OnAdded.Raise(b);
    }

    bool Contains(const Velder::Detail::HandleBase& obj) const override { return IndexOf(obj) >= 0; }

    /// Disposes the behaviour at once and leaves a hole; false for a hole.
    bool RemoveAt(int index) {
        const Item b = _behaviours.at(static_cast<std::size_t>(index));
        if (!b) {
            return false;
        }
        if (const auto disposable = b.template As<IDisposable>()) {
            disposable->Dispose();
        }
        _behaviours[index] = nullptr;
        _behavioursTypes[index] = nullptr;
        _behavioursCopyable[index] = nullptr;
        _behavioursCloneable[index] = nullptr;
        std::ranges::replace(_commonBehaviours, b, Item());
        DropSerializable(b);
        OnRemoved.Raise(b);
        return true;
    }

    bool Remove(const Velder::Detail::HandleBase& obj) override {
        const int index = IndexOf(obj);
        return index >= 0 && RemoveAt(index);
    }

    int RemoveAll(const Velder::Type& type) override {
        int count = 0;
        for (int index = 0; index < Count(); ++index) {
            if (_behaviours[index] && type.IsInstance(_behaviours[index].AsObject())) {
                count += RemoveAt(index) ? 1 : 0;
            }
        }
        return count;
    }

    Velder::Ref<Velder::Object> GetCommon(int idx) const override {
        return AsObject(_commonBehaviours.at(static_cast<std::size_t>(idx)));
    }

    Velder::Ref<Velder::Object> Get(const Velder::Type& type) const override {
        for (int index = 0; index < Count(); ++index) {
            if (_behavioursTypes[index] != nullptr && _behavioursTypes[index]->IsA(type)) {
                return AsObject(_behaviours[index]);
            }
        }
        return nullptr;
    }

    void GetAll(const Velder::Type& type, std::vector<Velder::Ref<Velder::Object>>& list) const override {
        list.clear();
        for (const Item& b : _behaviours) {
            if (b && type.IsInstance(b.AsObject())) {
                list.push_back(AsObject(b));
            }
        }
    }

    /// Fills `tmp` with the behaviours, holes included, so that the caller can iterate while the container changes.
    const std::vector<Item>& GetEnumerator(std::vector<Item>& tmp) const {
        CopyBehavioursList(tmp);
        return tmp;
    }

    void CopyBehavioursList(std::vector<Item>& copy) const { copy.assign(_behaviours.begin(), _behaviours.end()); }

    /// Pairs every behaviour whose exact class has a code with that code. It runs again before every write and read,
    /// so that behaviours added since the last one take part and removed ones do not.
    void ComputeSerializableBehaviours(const FindCodeDelegate& findCode) {
        _serializableBehaviours.clear();
        _serializableTypes.clear();
        _serializersCodes.clear();
        for (int index = 0; index < Count(); ++index) {
            if (_behavioursTypes[index] == nullptr) {
                continue;
            }
            if (const auto code = findCode(*_behavioursTypes[index])) {
                _serializableBehaviours.push_back(_behaviours[index]);
                _serializableTypes.push_back(_behavioursTypes[index]);
                _serializersCodes.push_back(*code);
            }
        }
    }

    /// Makes this container hold the values of `other`'s behaviours: copyable ones are copied in place or cloned in,
    /// the others are left out.
    void Copy(const NetworkBehaviourContainer& other) {
        const int n = other.Count();
        for (int index = n; index < Count(); ++index) {
            RemoveAt(index);
        }
        Resize(n);
        for (int index = 0; index < n; ++index) {
            const auto& source = other._behavioursCopyable[index];
            if (source && _behavioursCopyable[index]) {
                _behavioursCopyable[index]->Copy(*source);
                continue;
            }
            if (_behaviours[index]) {
                RemoveAt(index);
            }
            if (source && other._behavioursCloneable[index]) {
                Place(index, CloneOf(other._behavioursCloneable[index]), *other._behavioursTypes[index]);
            }
        }
    }

    /// The cloneable behaviours, each cloned under the class it was added under.
    Velder::Ref<NetworkBehaviourContainer> CloneContainer() const {
        const auto copy = Velder::Make<NetworkBehaviourContainer>();
        for (int index = 0; index < Count(); ++index) {
            if (_behavioursCloneable[index]) {
                copy->Add(CloneOf(_behavioursCloneable[index]), *_behavioursTypes[index]);
            }
        }
        return copy;
    }

    Velder::Ref<Velder::Object> Clone() override { return CloneContainer(); }

    /// Disposes every behaviour without raising `OnRemoved`, and forgets the listeners.
    void Dispose() override {
        const std::vector<Item> held = std::exchange(_behaviours, {});
        for (const Item& b : held) {
            if (const auto disposable = b.template As<IDisposable>()) {
                disposable->Dispose();
            }
        }
        _behavioursTypes.clear();
        _behavioursCopyable.clear();
        _behavioursCloneable.clear();
        _serializableBehaviours.clear();
        _serializableTypes.clear();
        _serializersCodes.clear();
        _commonBehaviours.fill(nullptr);
        OnAdded.Clear();
        OnRemoved.Clear();
    }

    /// Cuts the lists, or pads them with holes.
    void Resize(int size) {
        const auto length = static_cast<std::size_t>(size);
        _behaviours.resize(length);
        _behavioursTypes.resize(length);
        _behavioursCopyable.resize(length);
        _behavioursCloneable.resize(length);
    }

    int GetHashCode() const override {
        int hash = 0;
        for (const Item& b : _behaviours) {
            if (b) {
                hash = Utils::CryptographyUtils::HashCombine(hash, HashOf(b));
            }
        }
        return hash;
    }

    std::string ToString() const {
        return "[NetworkBehaviourContainer<" + Velder::TypeOf<Behaviour>().Name() + ">:" + std::to_string(Count()) +
               "]";
    }

private:
    static inline std::array<const Velder::Type*, MaxCommonBehaviours> CommonBehaviourTypes{};

    static Velder::Ref<Velder::Object> AsObject(const Item& b) { return b.template As<Velder::Object>(); }

    static int HashOf(const Item& b) {
        if constexpr (requires { b->GetHashCode(); }) {
            return b->GetHashCode();
        } else {
            return static_cast<int>(std::hash<Item>()(b));
        }
    }

    static Item CloneOf(const Velder::Ref<ICloneable>& cloneable) {
        const Item clone = cloneable->Clone().template As<Behaviour>();
        if (!clone) {
            throw Velder::InvalidCastException("A behaviour's clone is of another kind.");
        }
        return clone;
    }

    int IndexOf(const Velder::Detail::HandleBase& obj) const {
        if (!obj) {
            return -1;
        }
        for (int index = 0; index < Count(); ++index) {
            if (_behaviours[index] && _behaviours[index].Identity() == obj.Identity()) {
                return index;
            }
        }
        return -1;
    }

    bool Holds(const Item& b) const { return IndexOf(b) >= 0; }

    void TakeCommonSlot(const Item& b, const Velder::Type& type) {
        for (int slot = 0; slot < MaxCommonBehaviours; ++slot) {
            if (CommonBehaviourTypes[slot] != nullptr && type.IsA(*CommonBehaviourTypes[slot])) {
                _commonBehaviours[slot] = b;
                return;
            }
        }
    }

    /// Fills a hole with a new behaviour, as `Add` would.
    void Place(int index, const Item& b, const Velder::Type& type) {
        _behaviours[index] = b;
        _behavioursTypes[index] = &type;
        _behavioursCopyable[index] = b.template As<IO::ICopyable>();
        _behavioursCloneable[index] = b.template As<ICloneable>();
        TakeCommonSlot(b, type);
        OnAdded.Raise(b);
    }

    void DropSerializable(const Item& b) {
        const auto found = std::ranges::find(_serializableBehaviours, b);
        if (found == _serializableBehaviours.end()) {
            return;
        }
        const auto index = found - _serializableBehaviours.begin();
        _serializableBehaviours.erase(found);
        _serializableTypes.erase(_serializableTypes.begin() + index);
        _serializersCodes.erase(_serializersCodes.begin() + index);
    }

    std::array<Item, MaxCommonBehaviours> _commonBehaviours;
    std::vector<Item> _behaviours;
    std::vector<const Velder::Type*> _behavioursTypes;
    std::vector<Velder::Ref<IO::ICopyable>> _behavioursCopyable;
    std::vector<Velder::Ref<ICloneable>> _behavioursCloneable;
    std::vector<Item> _serializableBehaviours;
    std::vector<const Velder::Type*> _serializableTypes;
    std::vector<std::uint8_t> _serializersCodes;
};

} // namespace Tessaro::Multiplayer
