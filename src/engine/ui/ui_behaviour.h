#pragma once

#include "engine/scene/velder_behaviour.h"
#include "engine/ui/rect_transform.h"

namespace Velder {

/// A component that works on a rectangle. Its entity gets a `RectTransform` with it.
///
/// A subclass of any UI component that overrides a hook calls its base's version, where that is not private.
class UIBehaviour : public VelderBehaviour {
public:
    Ref<RectTransform> GetRectTransform() const { return GetTransform().As<RectTransform>(); }

    /// Its rectangle has a new size or pivot. Called whether or not the component is enabled or awake.
    virtual void OnRectTransformDimensionsChange() {}

protected:
    void OnAdded() override;

    /// Has the layout that it takes part in rebuilt before the frame is drawn.
    void SetLayoutDirty();

    /// Stores a value that layout depends on.
    template <class T>
    void SetProperty(T& field, const T& value) {
        if (!(field == value)) {
            field = value;
            SetLayoutDirty();
        }
    }
};

} // namespace Velder
