/*
 * Builds one `Type` for each class from the compiler's type records and answers questions about
 * names, ancestry, casts and members. `Type::Of` tries a small cache by address and then the
 * registry, where making a type first makes its bases. `Register` adds what the compiler does not
 * know, a describe function and a creator, and makes the type findable by name. Members are
 * described when first asked for, through `Resolved`, and casts remember the offsets they find.
 */
#include "engine/core/reflection/type.h"

#include "engine/core/reflection/members.h"
#include "engine/core/text/strings.h"

#include <algorithm>
#include <array>
#include <cxxabi.h>
#include <memory>
#include <unordered_map>

namespace Velder {

namespace {

// `types` owns each `Type` by pointer, so its address holds when the map grows. The keys of
// `byShortName` are views into the types' own names and depend on no type ever being removed.
struct Registry {
    std::unordered_map<const std::type_info*, std::unique_ptr<Type>> types;
    std::vector<const Type*> registered;
    std::unordered_multimap<std::string_view, const Type*> byShortName;
};

// Never destroyed, as references to types are kept in statics whose destruction order is not
// fixed.
Registry& TheRegistry() {
    static Registry& registry = *new Registry;
    return registry;
}

// Anonymous namespaces vanish from the name: "Velder::(anonymous namespace)::Foo" becomes
// "Velder.Foo". A symbol that cannot be demangled is used as it is.
std::string Demangle(const char* symbol) {
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(symbol, nullptr, nullptr, nullptr),
                                                           &std::free);
    return Strings::Replace(Strings::Replace(name ? name.get() : symbol, "(anonymous namespace)::", ""), "::", ".");
}

// Scans from the end and skips dots inside template arguments: "A.Box<B.C>" gives "Box<B.C>".
std::string_view ShortName(std::string_view fullName) {
    int depth = 0;
    for (std::size_t i = fullName.size(); i-- > 0;) {
        depth += (fullName[i] == '>') - (fullName[i] == '<');
        if (fullName[i] == '.' && depth == 0) {
            return fullName.substr(i + 1);
        }
    }
    return fullName;
}

/// The compiler's own type records list the bases, so no class has to repeat them.
std::vector<const Type*> DirectBases(const std::type_info& info) {
    std::vector<const Type*> bases;
    // The first record kind describes a single public, non-virtual base; the second covers
    // several, virtual or non-public ones. A class without bases matches neither and gets an empty
    // list.
    if (const auto* single = dynamic_cast<const abi::__si_class_type_info*>(&info)) {
        bases.push_back(&Type::Of(*single->__base_type));
    } else if (const auto* multiple = dynamic_cast<const abi::__vmi_class_type_info*>(&info)) {
        for (const auto& base : std::span(multiple->__base_info, multiple->__base_count)) {
            bases.push_back(&Type::Of(*base.__base_type));
        }
    }
    return bases;
}

// Looks at the direct bases alone; the constructor of `Type` takes in the deeper ones through
// their own `_fixedLayout`.
bool HasVirtualBase(const std::type_info& info) {
    const auto* multiple = dynamic_cast<const abi::__vmi_class_type_info*>(&info);
    return multiple &&
           std::ranges::any_of(std::span(multiple->__base_info, multiple->__base_count), [](const auto& base) {
               return (base.__offset_flags & abi::__base_class_type_info::__virtual_mask) != 0;
           });
}

/// Each type takes the next of 64 bits, so that types made one after the other, which are often relatives, differ.
std::uint64_t NextBit() {
    static std::atomic<unsigned> made = 0;
    // From the 65th type on, bits are shared. That costs a vain search in `AncestorIndex` but
    // never a wrong answer.
    return std::uint64_t{1} << (made++ % 64);
}

/// The answers of `Type::Of` for the types asked of most recently, by where their compiler's records lie. A type's
/// record has one address, so a slot is checked by that alone.
std::array<std::atomic<const Type*>, 1024> recentTypes{};

// Two records can fall on one slot and then displace each other, which merely sends `Type::Of` to
// the registry again.
std::atomic<const Type*>& RecentSlot(const std::type_info& info) {
    return recentTypes[(reinterpret_cast<std::uintptr_t>(&info) >> 4) % recentTypes.size()];
}

/// Finds or makes the type in the registry, and keeps it among the recent ones.
[[gnu::noinline]] const Type& Remember(const std::type_info& info) {
    auto& types = TheRegistry().types;
    auto found = types.find(&info);
    if (found == types.end()) {
        // The constructor enters the bases into this same map, but it finishes before `emplace`
        // starts, and `found` is then replaced, so no stale iterator is used.
        found = types.emplace(&info, std::make_unique<Type>(info)).first;
    }
    // Pairs with the acquire in `Type::Of`: a thread that sees the pointer also sees the finished
    // type.
    RecentSlot(info).store(found->second.get(), std::memory_order_release);
    return *found->second;
}

// Two values that no real offset takes: not yet asked, and asked but unreachable.
constexpr std::ptrdiff_t UnknownOffset = PTRDIFF_MIN;
constexpr std::ptrdiff_t NoOffset = PTRDIFF_MIN + 1;

// Needs a non-null object, which `Type::Cast` ensures, and a target that is a class.
void* DynamicCast(const Object* object, const std::type_info& target) {
    constexpr std::ptrdiff_t NoHint = -1;
    return abi::__dynamic_cast(object, static_cast<const abi::__class_type_info*>(&typeid(Object)),
                               static_cast<const abi::__class_type_info*>(&target), NoHint);
}

// Keeps the order and skips what is already there, so a base reached twice contributes once.
template <class T>
void AppendNew(std::vector<T>& list, const std::vector<T>& more) {
    for (const T& item : more) {
        if (std::ranges::find(list, item) == list.end()) {
            list.push_back(item);
        }
    }
}

const TypeDescription& Resolved(const Type& type) {
    TypeDescription& description = type.Description();
    // The flag is set before `describe` runs, so a question about this type from inside it returns
    // at once instead of recursing.
    if (!std::exchange(description.resolved, true)) {
        if (description.describe) {
            description.describe();
        }
        // `Register` can clear the flag after a first resolution, so the list is built anew and
        // not added to.
        description.allFields.clear();
        for (const Type* base : type.Bases()) {
            AppendNew(description.allFields, base->Fields());
        }
        description.allFields.insert(description.allFields.end(), description.fields.begin(), description.fields.end());
    }
    return description;
}

} // namespace

// Here rather than beside the rest of `Object`, so that the look-up is compiled into it.
const Type& Object::GetType() const {
    return Type::Of(typeid(*this));
}

void* Detail::CastObject(const Object* object, const std::type_info& target) {
    return Type::Of(target).Cast(object);
}

bool Detail::Register(const std::type_info& info, void (*describe)(), Ref<Object> (*create)()) {
    const Type& type = Type::Of(info);
    Registry& registry = TheRegistry();
    const auto [first, last] = registry.byShortName.equal_range(type.Name());
    // Registering a type again changes nothing: the first describe function and creator stay.
    if (std::none_of(first, last, [&](const auto& entry) { return entry.second == &type; })) {
        registry.registered.push_back(&type);
        registry.byShortName.emplace(type.Name(), &type);
        type.Description().describe = describe;
        type.Description().create = create;
        type.Description().resolved = false;
    }
    return true;
}

const Type& Type::Of(const std::type_info& info) {
    if (const Type* recent = RecentSlot(info).load(std::memory_order_acquire); recent && &recent->_info == &info) {
        return *recent;
    }
    return Remember(info);
}

const Type* Type::Find(std::string_view name) {
    const std::string fullName = Strings::Replace(name, "::", ".");
    const std::string_view shortName = ShortName(fullName);
    const auto [first, last] = TheRegistry().byShortName.equal_range(shortName);
    // With "Game.Camera" and "Velder.Camera" registered, "Camera" finds the second; a global
    // "Camera" would win in the loop, since its full name is the short one.
    const Type* ofEngine = nullptr;
    for (auto entry = first; entry != last; ++entry) {
        if (entry->second->FullName() == fullName) {
            return entry->second;
        }
        if (entry->second->FullName().starts_with("Velder.")) {
            ofEngine = entry->second;
        }
    }
    // A qualified name must match in full, so "Game.Camera" never falls back to another "Camera".
    if (shortName != fullName) {
        return nullptr;
    }
    return std::distance(first, last) == 1 ? first->second : ofEngine;
}

Type::Type(const std::type_info& info)
    : _info(info),
      _fullName(Demangle(info.name())),
      _bases(DirectBases(info)),
      _ancestors{this},
      _bit(NextBit()),
      _fixedLayout(!HasVirtualBase(info)),
      _description(new TypeDescription) {
    // Set here because `_name` is declared, and so initialised, before `_fullName`.
    _name = ShortName(_fullName);
    for (const Type* base : _bases) {
        // Gives this type, then each base followed by its own ancestors, the order in which
        // `FindMethod` and `FindMark` search.
        AppendNew(_ancestors, base->_ancestors);
        _fixedLayout = _fixedLayout && base->_fixedLayout;
        _baseParts += base->_baseParts;
    }
    // A base reached along two paths is two parts of the object, and which one a cast reaches depends on the part
    // that it starts from.
    _fixedLayout = _fixedLayout && _baseParts == _ancestors.size();
    for (const Type* ancestor : _ancestors) {
        _ancestorBits |= ancestor->_bit;
    }
    _offsets = std::make_unique<std::atomic<std::ptrdiff_t>[]>(_ancestors.size());
    for (std::size_t i = 0; i < _ancestors.size(); ++i) {
        _offsets[i].store(UnknownOffset, std::memory_order_relaxed);
    }
}

Type::~Type() {
    // Deleted by hand here, where the class is complete; the header only declares it.
    delete _description;
}

void* Type::Cast(const Object* object) const {
    if (!object) {
        return nullptr;
    }
    if (this == &TypeOf<Object>()) {
        return const_cast<Object*>(object);
    }
    const Type& type = object->GetType();
    const int index = type.AncestorIndex(*this);
    if (index < 0) {
        return nullptr;
    }
    // The place of the ancestor can differ between objects or depend on the starting part, so
    // nothing is remembered.
    if (!type._fixedLayout) {
        return DynamicCast(object, _info);
    }
    // A base that is not public, or that the class holds twice, is an ancestor that no cast reaches.
    std::atomic<std::ptrdiff_t>& offset = type._offsets[index];
    std::ptrdiff_t known = offset.load(std::memory_order_relaxed);
    if (known == UnknownOffset) {
        const void* found = DynamicCast(object, _info);
        // An ancestor 16 bytes past the `Object` part is stored as 16; one that lies before it
        // gives a negative offset.
        known = found ? static_cast<const char*>(found) - reinterpret_cast<const char*>(object) : NoOffset;
        // Relaxed order is enough: threads that race here compute the same number, and it guards
        // no other data.
        offset.store(known, std::memory_order_relaxed);
    }
    return known == NoOffset ? nullptr : const_cast<char*>(reinterpret_cast<const char*>(object)) + known;
}

bool Type::CanCreate() const {
    return _description->create != nullptr;
}

Ref<Object> Type::Create() const {
    if (!CanCreate()) {
        throw InvalidOperationException(_fullName + " cannot be created: it is abstract or not registered");
    }
    return _description->create();
}

std::vector<const Type*> Type::ConcreteSubclasses() const {
    std::vector<const Type*> found = TheRegistry().registered;
    std::erase_if(found, [&](const Type* type) { return !type->CanCreate() || !type->IsA(*this); });
    // Sorting frees the result from the order of registration, except among types of equal full
    // name.
    std::ranges::stable_sort(found, {}, &Type::FullName);
    return found;
}

const std::vector<const Field*>& Type::Fields() const {
    return Resolved(*this).allFields;
}

const Field* Type::FindField(std::string_view name) const {
    // Searches from the back, where the type's own fields stand, so that a field hides one of the
    // same name in a base.
    const auto found = std::ranges::find(Fields().rbegin(), Fields().rend(), name, &Field::name);
    return found == Fields().rend() ? nullptr : *found;
}

const Method* Type::FindMethod(std::string_view name) const {
    for (const Type* ancestor : _ancestors) {
        // `methods` holds each type's own methods, so the walk over the ancestors supplies
        // inheritance, and the type's own method wins.
        for (const Method* method : Resolved(*ancestor).methods) {
            if (method->name == name) {
                return method;
            }
        }
    }
    return nullptr;
}

const void* Type::FindMark(const std::type_info& mark) const {
    for (const Type* ancestor : _ancestors) {
        for (const auto& [info, value] : Resolved(*ancestor).marks) {
            if (*info == mark) {
                return value;
            }
        }
    }
    return nullptr;
}

} // namespace Velder
