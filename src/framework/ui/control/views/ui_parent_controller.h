#pragma once

#include "framework/ui/control/views/ui_view_controller.h"

#include <optional>

namespace Tessaro::GUIControl {

/// A view controller that owns others: it lends them its transitions and hears of their state changes.
class UIParentController : public UIViewController {
public:
    /// Adopts an unowned controller of that type from below its entity, or else a new one from the factory.
    Velder::Ref<UIViewController> CreateChild(const Velder::Type& type, const std::optional<std::string>& prefab = {});
    template <class T>
    Velder::Ref<T> CreateChild(const std::optional<std::string>& prefab = {}) {
        return CreateChild(Velder::TypeOf<T>(), prefab).template As<T>();
    }

    void AddChild(const Velder::Ref<UIViewController>& controller);
    void AddChild(const Velder::Ref<Velder::VelderEntity>& entity) { AddChild(ControllerOf(entity)); }

protected:
    /// Throws when the entity has none.
    static Velder::Ref<UIViewController> ControllerOf(const Velder::Ref<Velder::VelderEntity>& entity);

    /// A hidden parent stays active, because its children live under it.
    void Disable() override {}
    virtual void OnChildViewStateChanged(const Velder::Ref<UIViewController>& child, ViewState state) {}
};

} // namespace Tessaro::GUIControl
