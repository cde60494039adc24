#pragma once

#include "engine/core/event.h"
#include "engine/core/exception.h"
#include "engine/core/ordered_map.h"

#include <string>

class ResourceException : public Velder::Exception {
public:
    using Exception::Exception;
};

/// Amounts by resource key, in the order in which the keys were first added. Sums saturate.
///
/// The player's pool is shared by handle. A copy is another pool, which starts with the same subscribers.
class ResourcePool final : public Velder::Object {
public:
    using Entry = std::pair<std::string, int>;

    static constexpr const char* kCoinsResource = "c";
    static constexpr const char* kLiveResource = "l";
    static constexpr const char* kStarResource = "s";
    static constexpr const char* kFoodResource = "f";
    static constexpr const char* kHammerBoosterResource = "h";
    static constexpr const char* kDiscoBallBoosterResource = "d";
    static constexpr const char* kDoubleBombBoosterResource = "b";
    static constexpr const char* kDoubleAirplaneBoosterResource = "a";
    static constexpr const char* kAirPlaneBoosterResource = "ap";
    static constexpr const char* kBombBoosterResource = "bm";
    static constexpr const char* kRocketBoosterResource = "r";
    /// Its amount is no count, but the id of a timed item.
    static constexpr const char* kSemidurableResource = "sd";

    ResourcePool() = default;
    /// `ResourcePool{{"c", 10}, {"h", 1}}`; it refuses negative amounts as `Set` does.
    ResourcePool(std::initializer_list<Entry> entries);

    static bool IsResource(std::string_view key);
    static bool IsBooster(std::string_view key);
    static bool IsSemidurable(std::string_view key) { return key == kSemidurableResource; }
    /// What `base` lacks to pay `resources`.
    static ResourcePool Missing(const ResourcePool& base, const ResourcePool& resources);

    Velder::Ref<ResourcePool> Clone() const { return Velder::Make<ResourcePool>(*this); }

    /// 0 for an absent key.
    int Get(const std::string& key) const { return _amounts.GetOr(key); }
    bool ContainsKey(const std::string& key) const { return _amounts.Contains(key); }
    /// Whether every amount is 0, and whether every amount is 1.
    bool IsEmpty() const { return Count() == 0; }
    bool IsUnit() const;
    /// Of the amounts that are not 0.
    int Count() const;
    /// The first on a tie; ("", 0) without entries.
    Entry MaxPair() const;
    Entry MinPair() const;
    bool CanSubstract(const ResourcePool& other) const;
    bool CanSubstract(int amount) const;
    std::string ToString() const;

    auto begin() const { return _amounts.begin(); }
    auto end() const { return _amounts.end(); }

    /// Raises `Modified` when it stores. A negative amount throws `ResourceException`.
    void Set(const std::string& key, int amount);
    /// `Set` to the present amount plus `change`.
    void ChangeBy(const std::string& key, std::int64_t change);

    /// These three raise no event. The first two stop at 0.
    void Add(const std::string& key, int amount) { AddClamped(key, amount); }
    void Substract(const std::string& key, int amount) { AddClamped(key, -std::int64_t{amount}); }
    void Multiply(const std::string& key, int factor);

    /// These raise `Modified` once, unless the operand is neutral. A number applies to every key of this pool.
    void Clear();
    void Add(const ResourcePool& other);
    void Add(int amount);
    void Substract(const ResourcePool& other);
    void Substract(int amount);
    void Multiply(const ResourcePool& other);
    void Multiply(int factor);
    /// A divisor of 0 throws `ResourceException` and changes nothing.
    void Divide(const ResourcePool& other);
    void Divide(int divisor);

    /// These raise `Modified` when they changed anything; with a pool, also once for each amount that they store.
    void Assign(const ResourcePool& other);
    void Assign(int amount);
    void Min(const ResourcePool& other);
    void Min(int bound);
    void Max(const ResourcePool& other);
    void Max(int bound);

    /// Takes the entries of a freshly loaded pool, and keeps its own subscribers.
    void Refill(const ResourcePool& loaded);

    /// The operand of these is a pool or a number.
    template <class Operand>
    static ResourcePool Min(ResourcePool pool, const Operand& operand) {
        pool.Min(operand);
        return pool;
    }
    template <class Operand>
    static ResourcePool Max(ResourcePool pool, const Operand& operand) {
        pool.Max(operand);
        return pool;
    }
    template <class Operand>
    friend ResourcePool operator+(ResourcePool pool, const Operand& operand) {
        pool.Add(operand);
        return pool;
    }
    template <class Operand>
    friend ResourcePool operator-(ResourcePool pool, const Operand& operand) {
        pool.Substract(operand);
        return pool;
    }
    template <class Operand>
    friend ResourcePool operator*(ResourcePool pool, const Operand& operand) {
        pool.Multiply(operand);
        return pool;
    }
    template <class Operand>
    friend ResourcePool operator/(ResourcePool pool, const Operand& operand) {
        pool.Divide(operand);
        return pool;
    }

    Velder::Event<> Modified;

private:
    using Choice = int (*)(int own, int other);

    void AddClamped(const std::string& key, std::int64_t change);
    void AddScaled(const ResourcePool& other, int sign);
    void Merge(const ResourcePool& other, Choice choose);
    void Merge(int other, Choice choose);

    Velder::OrderedMap<std::string, int> _amounts;
};
