#pragma once

#include <vector>

#include "framework/ui/control/views/ui_view_controller.h"
#include "game/meta/dragons/widgets/toast_limiter.h"

#include <array>

namespace Velder {
class RectTransform;
}

class BreedingDragonsAnimation;
class BreedingManager;
class DragonTypeModel;
class DragonsTypeModel;
class ElementsTypeModel;
class FinishBreedingDragonsAnimation;
class GlobalPerSessionDataManager;
class MapManager;
class DummyPointsBreedingView;
class PlayerManager;
class ScreenControllerBreedingViewFront;
struct BreedingCollectEvent;
struct BreedingFinishedEvent;

namespace Tessaro::GUIControl {
class UIStackController;
}
namespace Tessaro::Locale {
class Localization;
}
namespace Tessaro::ScriptEvents {
class IEventDispatcher;
}

/// The breeding screen. It owns the scene in which the parents stand, pushes its flat front view above itself, and
/// decides what the main button does.
class ScreenControllerBreedingView final : public Tessaro::GUIControl::UIViewController {
public:
    enum class SidePosition { LEFT, RIGHT };

    static void Describe(Velder::TypeBuilder<ScreenControllerBreedingView>& type);

    /// With a required dragon it opens on the parents that are proposed for it.
    void Init(const Velder::Ref<PlayerManager>& playerManager, const Velder::Ref<DragonTypeModel>& dragonRequired);
    void OnDragonSelected(SidePosition side, int dragonId);
    void BreedDragons();
    void CloseScreen();
    /// Without payment.
    void SpeedUpBreeding();

private:
    struct Parent {
        Velder::Ref<DragonTypeModel> type;
        Velder::Ref<Velder::VelderEntity> model;
    };

    void OnStart() override;
    void OnDestroy() override;
    /// Also when the screen is taken away by some other path than its close button.
    void StopListening();

    void LateUpdate() override;
    /// On a canvas narrower than 16:9 the parents waiting to breed and their names come nearer the middle, keeping
    /// their share of the room between their list and the middle, so that they stay clear of the lists; wider, they
    /// stand where the templates put them. A breeding hides the lists, and its walk and its end keep their places in
    /// the scene: a change of shape during the walk moves only the waiting places that it left. Upright, the scene's
    /// camera shows the parents larger and lower than the canvas's scale would (`UI3DPointOfView`), and what stands
    /// with them on the front, their names, the egg and the portraits of their possible children, goes with them.
    void FitTheStageToTheScreen();
    void InitParents();
    void ShowParent(SidePosition side, const Velder::Ref<DragonTypeModel>& type);
    void ShowResults();
    void PlaceParentsForState();
    bool HasBothModels() const { return _left.model && _right.model; }

    void OnFinishStep();
    void SendEggToHatchery();
    void ShowHatcheryBusy();
    void OnBreedingFinished(const BreedingFinishedEvent& event);
    void OnBreedingCollected(const BreedingCollectEvent& event);

    float dragonsNodeScale = 0.5f;
    Velder::Ref<DummyPointsBreedingView> _breedingScenePrefab;
    Velder::Ref<Velder::VelderEntity> _frontPrefab;
    Velder::Ref<Velder::Material> _greyMaterialDragons;

    Velder::Ref<DummyPointsBreedingView> _breedingSceneInstance;
    Velder::Ref<ScreenControllerBreedingViewFront> _breedingViewFront;
    Parent _left;
    Parent _right;
    Velder::Ref<DragonTypeModel> _dragonRequired;
    /// The child that a tutorial forces.
    Velder::Ref<DragonTypeModel> _dragonChildRequired;
    ToastLimiter _noParentsToast;
    Velder::Ref<DragonsTypeModel> _dragons;
    Velder::Ref<ElementsTypeModel> _elements;
    Velder::Ref<BreedingDragonsAnimation> _breedingDragonsAnimation;
    Velder::Ref<FinishBreedingDragonsAnimation> _finishDragonsAnimation;
    bool _listening = false;
    /// What the fitting moves, with the sideways place that its template gives it.
    struct SidewaysPlace {
        Velder::Ref<Velder::Transform> transform;
        float x = 0;
    };
    std::vector<SidewaysPlace> _parentPlaces;
    std::vector<SidewaysPlace> _namePlaces;
    /// A parent's name with the width that its template gives it, which it keeps while that fits its half of the
    /// meadow.
    struct NameWidth {
        Velder::Ref<Velder::RectTransform> rect;
        float width = 0;
    };
    std::vector<NameWidth> _nameWidths;
    /// A part of the front that stands with the parents, with its place and its scale across, and whether it grows
    /// with them or only keeps its place beside them.
    struct StagePart {
        Velder::Ref<Velder::RectTransform> rect;
        Velder::Vector2 place;
        Velder::Vector3 scale;
        bool grows = true;
    };
    std::vector<StagePart> _stageParts;
    float _fittedStageScale = 1;
    float _fittedStageLift = 0;
    float _fittedWidth = 0;

    Velder::Weak<PlayerManager> _playerManager;
    Velder::Weak<BreedingManager> _breedingManager;
    Velder::Weak<MapManager> _mapManager;
    Velder::Weak<GlobalPerSessionDataManager> _globalData;
    Velder::Weak<Tessaro::ScriptEvents::IEventDispatcher> _dispatcher;
    Velder::Weak<Tessaro::GUIControl::UIStackController> _stackController;
    Velder::Weak<Tessaro::Locale::Localization> _localization;
};
