#pragma once

#include "engine/scene/routine.h"
#include "game/meta/unlocks/unlock_features_type_model.h"
#include "game/meta/widgets/zarn_button.h"

class DragonsTypeModel;
class HUDPlayerResources;
class MissionsModel;
class MissionsTypeModel;
class NewsManager;
class UnlockFeaturesManager;
struct BreedingCollectEvent;
struct BreedingFinishedEvent;
struct BreedingStartedEvent;
struct HatchingCollectedEvent;
struct HatchingFinishedEvent;
struct HatchingStartedEvent;
struct MissionAdded;
struct MissionsTabOpened;
struct TutorialFinishedEvent;

namespace Tessaro::GUIControl {
class TQText;
class UIStackController;
class ZarnTextPro;
}
namespace Tessaro::Locale {
class Localization;
}
namespace Tessaro::ScriptEvents {
class IEventDispatcher;
}

/// A map HUD button that leads to one feature. On the narrative map it shows once that feature is unlocked; on the
/// core map it hides while a guided tutorial runs.
class HUDFeatureButton : public ZarnButton {
public:
    static void Describe(Velder::TypeBuilder<HUDFeatureButton>& type);

    void CheckFeatureUnlocked();
    void OnFeatureUnlocked(FeatureUnlockType type);
    void OnTutorialFinishedEvent(const TutorialFinishedEvent& event);

protected:
    explicit HUDFeatureButton(FeatureUnlockType feature) : _feature(feature) {}

    /// Resolves the services, subscribes, and draws the face once.
    void OnStarted() override;
    void OnDestroyed() override;
    /// The button's own subscriptions, added after the common ones and removed before them.
    virtual void Subscribe() {}
    virtual void Unsubscribe() {}
    virtual void RefreshFace() {}
    /// Nothing happens when no building is selected.
    void DeselectBuilding() const;

    Velder::Weak<Tessaro::GUIControl::UIStackController> _stackController;
    Velder::Weak<UnlockFeaturesManager> _unlockFeaturesManager;
    Velder::Weak<Tessaro::ScriptEvents::IEventDispatcher> _dispatcher;
    Velder::Weak<Tessaro::Locale::Localization> _localization;

private:
    const FeatureUnlockType _feature;
};

/// Counts the breeding down, then says that the egg waits for the hatchery or is ready.
class HUDBreedingButton final : public HUDFeatureButton {
public:
    static void Describe(Velder::TypeBuilder<HUDBreedingButton>& type);

    HUDBreedingButton() : HUDFeatureButton(FeatureUnlockType::BREEDING) {}

    void OnClicked();
    void RefreshInformation();
    bool NeedToShowBadge() const;
    void CheckIfNeedToShowBadge();

private:
    void Subscribe() override;
    void Unsubscribe() override;
    void RefreshFace() override { RefreshInformation(); }
    void OnEnable() override;
    void Update() override;
    void OnBreedingStarted(const BreedingStartedEvent&) { RefreshInformation(); }
    void OnBreedingFinished(const BreedingFinishedEvent&) { RefreshInformation(); }
    void OnBreedingCollected(const BreedingCollectEvent&) { RefreshInformation(); }
    void OnHatchingCollected(const HatchingCollectedEvent&) { RefreshInformation(); }
    Velder::Routine OpenScreen();

    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _informationText;
    Velder::Ref<Velder::VelderEntity> _badge;
    Velder::Ref<Velder::VelderEntity> _containerIdle;
    bool _started = false;
};

/// Counts the hatching down, then says that the dragon is ready.
class HUDHatchingButton final : public HUDFeatureButton {
public:
    static void Describe(Velder::TypeBuilder<HUDHatchingButton>& type);

    HUDHatchingButton() : HUDFeatureButton(FeatureUnlockType::HATCHING) {}

    void OnClicked();
    void RefreshInformation();
    bool NeedToShowBadge() const;
    void CheckIfNeedToShowBadge();

private:
    void Subscribe() override;
    void Unsubscribe() override;
    void RefreshFace() override { RefreshInformation(); }
    void Update() override;
    void OnHatchingStarted(const HatchingStartedEvent&) { RefreshInformation(); }
    void OnHatchingFinished(const HatchingFinishedEvent&) { RefreshInformation(); }
    void OnHatchingCollected(const HatchingCollectedEvent&) { RefreshInformation(); }
    Velder::Routine OpenScreen();

    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _informationText;
    Velder::Ref<Velder::VelderEntity> _badge;
};

/// Opens the core map's missions, with a badge that counts the new ones.
class HUDMissionCoreButton final : public HUDFeatureButton {
public:
    static void Describe(Velder::TypeBuilder<HUDMissionCoreButton>& type);

    HUDMissionCoreButton() : HUDFeatureButton(FeatureUnlockType::MISSION_BUTTON) {}

    void OnClicked();
    int NeedToShowBadge() const;
    void CheckIfNeedToShowBadge();
    void RefreshInformation() { CheckIfNeedToShowBadge(); }
    void OnMissionAdded(const MissionAdded&) { CheckIfNeedToShowBadge(); }
    void OnMissionsTabOpened(const MissionsTabOpened&);

private:
    void Subscribe() override;
    void Unsubscribe() override;
    void RefreshFace() override { CheckIfNeedToShowBadge(); }
    Velder::Routine OpenPopup();

    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _informationText;
    Velder::Ref<Velder::VelderEntity> _badge;
};

/// Counts the dragons owned out of all, and opens their collection.
class HUDDragonButton final : public HUDFeatureButton {
public:
    static void Describe(Velder::TypeBuilder<HUDDragonButton>& type);

    HUDDragonButton() : HUDFeatureButton(FeatureUnlockType::MISSION_BUTTON) {}

    void OnClicked();
    void RefreshDragons(int dragonId);

private:
    void Subscribe() override;
    void Unsubscribe() override;
    void RefreshFace() override { RefreshDragons(0); }

    Velder::Ref<Tessaro::GUIControl::TQText> _dragonsCounter;
    bool _listening = false;
};

/// Opens the news, with a badge that counts the unread ones.
class HUDNewsButton final : public HUDFeatureButton {
public:
    static void Describe(Velder::TypeBuilder<HUDNewsButton>& type);

    HUDNewsButton() : HUDFeatureButton(FeatureUnlockType::NEWS) {}

    void OnClick();
    void RefreshBadgeStatus();

private:
    void Subscribe() override;
    void Unsubscribe() override;
    void RefreshFace() override { RefreshBadgeStatus(); }

    Velder::Ref<HUDPlayerResources> _hudPlayerResources;
    Velder::Ref<Velder::VelderEntity> _badgeGO;
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _badgeText;
    Velder::Weak<NewsManager> _newsManager;
};
