/*
 * Keeps integer amounts by string key and does arithmetic on them. Sums and products are computed
 * in 64 bits and then brought back into the int range, so they saturate and don't wrap. The
 * single-key helpers behind the bulk arithmetic are silent, which lets a bulk call raise Modified
 * once, after its last store. Set raises it for each store, and a Merge with a pool goes through
 * Set. Set and ChangeBy refuse a negative result, while adding and subtracting stop at 0.
 */
#include "game/meta/economy/resources/resource_pool.h"

#include "engine/core/text/format.h"

#include <algorithm>
#include <array>
#include <limits>

using namespace Velder;

namespace {

constexpr std::int64_t kMaxAmount = std::numeric_limits<int>::max();
constexpr std::int64_t kMinAmount = std::numeric_limits<int>::min();

// Callers must widen before they compute: 2000000000 * 2 arrives here as 4000000000 and gives
// 2147483647, while the same product in int would already have overflowed.
int Saturate(std::int64_t amount) {
    return static_cast<int>(std::clamp(amount, kMinAmount, kMaxAmount));
}

} // namespace

// Set replaces, so a key listed twice keeps its last amount: {{"c", 1}, {"c", 2}} holds 2.
ResourcePool::ResourcePool(std::initializer_list<Entry> entries) {
    for (const auto& [key, amount] : entries) {
        Set(key, amount);
    }
}

bool ResourcePool::IsResource(std::string_view key) {
    return key == kCoinsResource || key == kLiveResource || key == kStarResource || key == kFoodResource;
}

bool ResourcePool::IsBooster(std::string_view key) {
    // The size must match the list. An eighth key without a new size doesn't compile, and a size
    // too large leaves empty entries that would match an empty key.
    static constexpr std::array<std::string_view, 7> boosters = {
        kHammerBoosterResource, kDiscoBallBoosterResource, kDoubleBombBoosterResource, kDoubleAirplaneBoosterResource,
        kBombBoosterResource,   kAirPlaneBoosterResource,  kRocketBoosterResource};
    return std::ranges::find(boosters, key) != boosters.end();
}

// With 30 "c" in base and a price of 100 "c" and 1 "h", this gives 70 "c" and 1 "h". Keys that
// base covers get no entry, so an empty result means that the price can be paid.
ResourcePool ResourcePool::Missing(const ResourcePool& base, const ResourcePool& resources) {
    ResourcePool missing;
    if (resources.IsEmpty()) {
        return missing;
    }
    for (const auto& [key, amount] : resources) {
        if (base.Get(key) < amount) {
            missing.Set(key, amount - base.Get(key));
        }
    }
    return missing;
}

// Also true without entries, so multiplying or dividing by a pool that has none does nothing.
bool ResourcePool::IsUnit() const {
    return std::ranges::all_of(_amounts, [](const auto& entry) { return entry.second == 1; });
}

int ResourcePool::Count() const {
    return static_cast<int>(std::ranges::count_if(_amounts, [](const auto& entry) { return entry.second != 0; }));
}

ResourcePool::Entry ResourcePool::MaxPair() const {
    Entry best;
    bool first = true;
    for (const auto& [key, amount] : _amounts) {
        // The flag lets the first entry replace the initial 0; without it, a pool of zeros would
        // give an empty key.
        if (first || amount > best.second) {
            best = {key, amount};
            first = false;
        }
    }
    return best;
}

ResourcePool::Entry ResourcePool::MinPair() const {
    Entry best;
    bool first = true;
    for (const auto& [key, amount] : _amounts) {
        // Without the flag, no positive amount would be below the initial 0, and none would be
        // taken.
        if (first || amount < best.second) {
            best = {key, amount};
            first = false;
        }
    }
    return best;
}

bool ResourcePool::CanSubstract(const ResourcePool& other) const {
    // A key that this pool lacks counts as 0, so it passes only if nothing of it is asked.
    return std::ranges::all_of(other, [this](const auto& entry) { return Get(entry.first) >= entry.second; });
}

bool ResourcePool::CanSubstract(int amount) const {
    return std::ranges::all_of(_amounts, [amount](const auto& entry) { return entry.second >= amount; });
}

std::string ResourcePool::ToString() const {
    std::string text = "[ResourcePool";
    const char* separator = ": ";
    for (const auto& [key, amount] : _amounts) {
        text += separator;
        text += Format("{0}={1}", key, amount);
        separator = ", ";
    }
    return text + "]";
}

void ResourcePool::Set(const std::string& key, int amount) {
    if (amount < 0) {
        throw ResourceException("Value can't be negative");
    }
    // Storing an equal amount is silent, but an absent key set to 0 gets an entry and raises the
    // event.
    if (const int* present = _amounts.Find(key); present && *present == amount) {
        return;
    }
    _amounts.Set(key, amount);
    Modified.Raise();
}

void ResourcePool::ChangeBy(const std::string& key, std::int64_t change) {
    // Unlike AddClamped, this doesn't stop at 0: 3 changed by -5 gives -2, which Set refuses with
    // an exception.
    Set(key, Saturate(Get(key) + change));
}

void ResourcePool::AddClamped(const std::string& key, std::int64_t change) {
    // Makes an entry for an absent key even when subtracting: taking 5 from nothing stores 0.
    _amounts.Set(key, static_cast<int>(std::clamp<std::int64_t>(Get(key) + change, 0, kMaxAmount)));
}

void ResourcePool::Multiply(const std::string& key, int factor) {
    if (int* amount = _amounts.Find(key)) {
        *amount = Saturate(std::int64_t{*amount} * factor);
    }
}

void ResourcePool::Clear() {
    if (IsEmpty()) {
        return;
    }
    _amounts.Clear();
    Modified.Raise();
}

void ResourcePool::AddScaled(const ResourcePool& other, int sign) {
    if (other.IsEmpty()) {
        return;
    }
    // The other pool may be this one.
    const auto entries = std::vector(other.begin(), other.end());
    for (const auto& [key, amount] : entries) {
        // The amount is widened before the sign is applied, as negating the lowest int would
        // overflow.
        AddClamped(key, sign * std::int64_t{amount});
    }
    Modified.Raise();
}

void ResourcePool::Add(const ResourcePool& other) {
    AddScaled(other, 1);
}

void ResourcePool::Substract(const ResourcePool& other) {
    AddScaled(other, -1);
}

void ResourcePool::Add(int amount) {
    if (amount == 0) {
        return;
    }
    for (const std::string& key : _amounts.Keys()) {
        AddClamped(key, amount);
    }
    Modified.Raise();
}

void ResourcePool::Substract(int amount) {
    if (amount == 0) {
        return;
    }
    for (const std::string& key : _amounts.Keys()) {
        AddClamped(key, -std::int64_t{amount});
    }
    Modified.Raise();
}

void ResourcePool::Multiply(const ResourcePool& other) {
    if (other.IsUnit()) {
        return;
    }
    const auto entries = std::vector(other.begin(), other.end());
    for (const auto& [key, factor] : entries) {
        // A key that this pool lacks is skipped and not created; a key without a factor keeps its
        // amount.
        Multiply(key, factor);
    }
    Modified.Raise();
}

void ResourcePool::Multiply(int factor) {
    if (factor == 1) {
        return;
    }
    for (auto& [key, amount] : _amounts) {
        amount = Saturate(std::int64_t{amount} * factor);
    }
    Modified.Raise();
}

void ResourcePool::Divide(const ResourcePool& other) {
    if (other.IsUnit()) {
        return;
    }
    // Checked ahead of the loop, so that a zero late in the list can't leave the earlier amounts
    // divided.
    if (std::ranges::any_of(other, [](const auto& entry) { return entry.second == 0; })) {
        throw ResourceException("Can't divide by zero");
    }
    const auto entries = std::vector(other.begin(), other.end());
    for (const auto& [key, divisor] : entries) {
        if (int* amount = _amounts.Find(key)) {
            *amount = Saturate(std::int64_t{*amount} / divisor);
        }
    }
    Modified.Raise();
}

void ResourcePool::Divide(int divisor) {
    if (divisor == 1) {
        return;
    }
    if (divisor == 0) {
        throw ResourceException("Can't divide by zero");
    }
    for (auto& [key, amount] : _amounts) {
        // Integer division drops the remainder: 7 by 2 gives 3.
        amount = Saturate(std::int64_t{amount} / divisor);
    }
    Modified.Raise();
}

// Asks choose for each key of other, with 0 as the own amount of an absent key. Min of {c=5, h=2}
// with {c=3, h=4} stores only c=3, so Modified is raised by Set and once more at the end. The
// entries are copied first, because subscribers run inside the loop and could change the other
// pool.
void ResourcePool::Merge(const ResourcePool& other, Choice choose) {
    bool stored = false;
    const auto entries = std::vector(other.begin(), other.end());
    for (const auto& [key, amount] : entries) {
        const int own = Get(key);
        const int chosen = choose(own, amount);
        if (chosen != own) {
            Set(key, chosen);
            stored = true;
        }
    }
    if (stored) {
        Modified.Raise();
    }
}

void ResourcePool::Merge(int other, Choice choose) {
    bool changed = false;
    for (auto& [key, amount] : _amounts) {
        const int chosen = choose(amount, other);
        if (chosen != amount) {
            // Written in place, without Set, so subscribers hear of the change once, after all
            // keys are done.
            amount = chosen;
            changed = true;
        }
    }
    if (changed) {
        Modified.Raise();
    }
}

void ResourcePool::Assign(const ResourcePool& other) {
    // Keys that the other pool lacks keep their amounts here; Refill is the call that drops them.
    Merge(other, [](int, int given) { return given; });
}

void ResourcePool::Assign(int amount) {
    Merge(amount, [](int, int given) { return given; });
}

void ResourcePool::Min(const ResourcePool& other) {
    Merge(other, [](int own, int given) { return std::min(own, given); });
}

void ResourcePool::Min(int bound) {
    Merge(bound, [](int own, int given) { return std::min(own, given); });
}

void ResourcePool::Max(const ResourcePool& other) {
    Merge(other, [](int own, int given) { return std::max(own, given); });
}

void ResourcePool::Max(int bound) {
    Merge(bound, [](int own, int given) { return std::max(own, given); });
}

void ResourcePool::Refill(const ResourcePool& loaded) {
    if (&loaded == this) {
        return;
    }
    // Copies only the entries, as assigning the whole pool would also replace Modified. The event
    // follows even if the entries are equal.
    _amounts = loaded._amounts;
    Modified.Raise();
}
