#pragma once

#include "framework/core/dependency/binding_key.h"
#include "framework/core/types/any.h"

namespace Velder {
class Routine;
}

namespace Tessaro::Dependency {

class IBaseContainer {
public:
    virtual ~IBaseContainer() = default;

    virtual bool HasBinding(const BindingKey& key) const = 0;
    template <class T>
    bool HasBinding(const BindingTag& tag = {}) const {
        return HasBinding(BindingKey::Create<T>(tag));
    }
};

/// The container as those who ask for services see it. Each binding makes its instance once, when first asked.
class IResolutionContainer : public virtual IBaseContainer {
public:
    /// The instance of the key's first binding of the highest priority. A missing key gives the default, and so does
    /// one that is asked for while its own instance is being made.
    virtual Any Resolve(const BindingKey& key, const Any& def = {}) = 0;
    /// Yields, each as an `Any`, the instances of the key's bindings of the highest priority, making them as it goes.
    virtual Velder::Routine ResolveListCoroutine(BindingKey key) = 0;
    std::vector<Any> ResolveList(const BindingKey& key);

    /// A `Ref<T>` for an object or an interface, a copy for a plain value.
    template <class T>
    Held<T> Resolve(const BindingTag& tag = {}) {
        return Resolve(BindingKey::Create<T>(tag)).template To<T>();
    }
    template <class T>
    Held<T> Resolve(const BindingTag& tag, const Held<T>& def) {
        return Resolve(BindingKey::Create<T>(tag), def).template To<T>();
    }

    template <class T>
    void ResolveList(std::vector<Held<T>>& list, const BindingTag& tag = {}) {
        for (const Any& instance : ResolveList(BindingKey::Create<T>(tag))) {
            list.push_back(instance.To<T>());
        }
    }
    template <class T>
    std::vector<Held<T>> ResolveList(const BindingTag& tag = {}) {
        std::vector<Held<T>> list;
        ResolveList<T>(list, tag);
        return list;
    }
};

/// Bound under this key, a service is made and initialised once the installers have run: once for each such binding.
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize(IResolutionContainer& container) = 0;
};

} // namespace Tessaro::Dependency
