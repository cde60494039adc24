#pragma once

#include "engine/render/geometry/geometry.h"
#include "engine/ui/ui_behaviour.h"

namespace Velder {

class Graphic;

/// While enabled, reworks the mesh of the graphic beside it each time that is built.
class BaseMeshEffect : public UIBehaviour {
public:
    virtual void ModifyMesh(Geometry& mesh) = 0;

    Ref<Graphic> GetGraphic() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// For when the effect's own settings change.
    void SetVerticesDirty();
};

} // namespace Velder
