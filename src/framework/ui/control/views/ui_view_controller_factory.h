#pragma once

#include "engine/core/ordered_map.h"
#include "framework/ui/control/views/ui_view_controller.h"

#include <optional>

namespace Tessaro::GUIControl {

/// Makes view controllers by their exact type, and destroys them. It asks the type's creator, the default creator,
/// the type's template, the default template and last the parent factory.
class UIViewControllerFactory final : public Velder::Object {
    using ControllerRef = Velder::Ref<UIViewController>;

public:
    using Delegate = Velder::Delegate<ControllerRef()>;
    using DefaultDelegate = Velder::Delegate<ControllerRef(const Velder::Type&)>;
    using PrefabDelegate = Velder::Delegate<std::string()>;
    using DefaultPrefabDelegate = Velder::Delegate<std::string(const Velder::Type&)>;
    using DestructorDelegate = Velder::Delegate<bool(const ControllerRef&)>;

    explicit UIViewControllerFactory(Velder::Ref<UIViewControllerFactory> parent = nullptr)
        : _parent(std::move(parent)) {}

    /// None when the resource is missing or has no such controller on its top entity.
    static ControllerRef CreateFromResource(const std::string& prefab);
    static ControllerRef CreateFromResource(const Velder::Type& type, const std::string& prefab);

    void Define(const Velder::Type& type, Delegate creator) { _creators.Set(&type, std::move(creator)); }
    void Define(const Velder::Type& type, PrefabDelegate prefab) { _prefabCreators.Set(&type, std::move(prefab)); }
    void Define(const Velder::Type& type, const std::string& prefab);
    template <class T, class Definition>
    void Define(Definition definition) {
        Define(Velder::TypeOf<T>(), std::move(definition));
    }
    /// An unset delegate removes the default.
    void Define(DefaultDelegate creator) { _defaultCreator = std::move(creator); }
    void Define(DefaultPrefabDelegate prefab) { _defaultPrefabCreator = std::move(prefab); }
    void DefineDestructor(DestructorDelegate destructor) { _destructor = std::move(destructor); }

    /// A template name bypasses the definitions. Throws when nothing makes the controller.
    ControllerRef Create(const Velder::Type& type, const std::optional<std::string>& prefab = {});
    template <class T>
    Velder::Ref<T> Create(const std::optional<std::string>& prefab = {}) {
        const ControllerRef controller = Create(Velder::TypeOf<T>(), prefab);
        if (!controller.Is<T>()) {
            throw Velder::InvalidCastException(controller->GetType().Name() + " is no " + Velder::TypeOf<T>().Name());
        }
        return controller.As<T>();
    }
    /// Says whether it was destroyed.
    bool Destroy(const ControllerRef& controller) const;

private:
    ControllerRef CreateEnd(const Velder::Type& type, const std::optional<std::string>& prefab,
                            ControllerRef controller);

    Velder::OrderedMap<const Velder::Type*, Delegate> _creators;
    Velder::OrderedMap<const Velder::Type*, PrefabDelegate> _prefabCreators;
    DefaultDelegate _defaultCreator;
    DefaultPrefabDelegate _defaultPrefabCreator;
    Velder::Ref<UIViewControllerFactory> _parent;
    DestructorDelegate _destructor;
};

} // namespace Tessaro::GUIControl
