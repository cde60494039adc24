#include "engine/core/reflection/type.h"

#include "engine/core/reflection/members.h"
#include "engine/core/text/strings.h"

#include <algorithm>
#include <cxxabi.h>
#include <memory>
#include <unordered_map>

namespace Velder {

namespace {

struct Registry {
    std::unordered_map<const std::type_info*, std::unique_ptr<Type>> types;
    std::vector<const Type*> registered;
    std::unordered_multimap<std::string_view, const Type*> byShortName;
};

Registry& TheRegistry() {
    static Registry& registry = *new Registry;
    return registry;
}

std::string Demangle(const char* symbol) {
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(symbol, nullptr, nullptr, nullptr),
                                                           &std::free);
    return Strings::Replace(Strings::Replace(name ? name.get() : symbol, "(anonymous namespace)::", ""), "::", ".");
}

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
    if (const auto* single = dynamic_cast<const abi::__si_class_type_info*>(&info)) {
        bases.push_back(&Type::Of(*single->__base_type));
    } else if (const auto* multiple = dynamic_cast<const abi::__vmi_class_type_info*>(&info)) {
        for (const auto& base : std::span(multiple->__base_info, multiple->__base_count)) {
            bases.push_back(&Type::Of(*base.__base_type));
        }
    }
    return bases;
}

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
    if (!std::exchange(description.resolved, true)) {
        if (description.describe) {
            description.describe();
        }
        description.allFields.clear();
        for (const Type* base : type.Bases()) {
            AppendNew(description.allFields, base->Fields());
        }
        description.allFields.insert(description.allFields.end(), description.fields.begin(), description.fields.end());
    }
    return description;
}

} // namespace

bool Detail::Register(const std::type_info& info, void (*describe)(), Ref<Object> (*create)()) {
    const Type& type = Type::Of(info);
    Registry& registry = TheRegistry();
    const auto [first, last] = registry.byShortName.equal_range(type.Name());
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
    auto& types = TheRegistry().types;
    if (const auto found = types.find(&info); found != types.end()) {
        return *found->second;
    }
    return *types.emplace(&info, std::make_unique<Type>(info)).first->second;
}

const Type* Type::Find(std::string_view name) {
    const std::string fullName = Strings::Replace(name, "::", ".");
    const std::string_view shortName = ShortName(fullName);
    const auto [first, last] = TheRegistry().byShortName.equal_range(shortName);
    const Type* ofEngine = nullptr;
    for (auto entry = first; entry != last; ++entry) {
        if (entry->second->FullName() == fullName) {
            return entry->second;
        }
        if (entry->second->FullName().starts_with("Velder.")) {
            ofEngine = entry->second;
        }
    }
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
      _description(new TypeDescription) {
    _name = ShortName(_fullName);
    for (const Type* base : _bases) {
        AppendNew(_ancestors, base->_ancestors);
    }
}

Type::~Type() {
    delete _description;
}

bool Type::IsA(const Type& other) const {
    for (const Type* ancestor : _ancestors) {
        if (ancestor == &other) {
            return true;
        }
    }
    return false;
}

void* Type::Cast(const Object* object) const {
    if (!object) {
        return nullptr;
    }
    if (this == &TypeOf<Object>()) {
        return const_cast<Object*>(object);
    }
    if (!object->GetType().IsA(*this)) {
        return nullptr;
    }
    constexpr std::ptrdiff_t NoHint = -1;
    return abi::__dynamic_cast(object, static_cast<const abi::__class_type_info*>(&typeid(Object)),
                               static_cast<const abi::__class_type_info*>(&_info), NoHint);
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
    std::ranges::stable_sort(found, {}, &Type::FullName);
    return found;
}

const std::vector<const Field*>& Type::Fields() const {
    return Resolved(*this).allFields;
}

const Field* Type::FindField(std::string_view name) const {
    const auto found = std::ranges::find(Fields().rbegin(), Fields().rend(), name, &Field::name);
    return found == Fields().rend() ? nullptr : *found;
}

const Method* Type::FindMethod(std::string_view name) const {
    for (const Type* ancestor : _ancestors) {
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
