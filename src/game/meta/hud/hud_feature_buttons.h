#pragma once

#include "engine/scene/routine.h"
#include "game/meta/unlocks/unlock_features_type_model.h"
#include "game/meta/widgets/zarn_button.h"

#include <cstdint>
#include <optional>
#include <string>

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
struct MissionDone;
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

/// A button whose feature runs on a timer: it counts down, then says what waits, with a badge until the player has
/// looked. It opens its screen one frame after the tap.
class HUDTimerButton : public HUDFeatureButton {
public:
    static void Describe(Velder::TypeBuilder<HUDTimerButton>& type);

    void OnClicked();
    virtual void RefreshInformation() = 0;
    virtual bool NeedToShowBadge() const = 0;
    void CheckIfNeedToShowBadge();

protected:
    using HUDFeatureButton::HUDFeatureButton;

    void RefreshFace() override { RefreshInformation(); }
    /// What the button does at once when tapped.
    virtual void OnTapped() {}
    /// What it does a frame later.
    virtual void Open(const Velder::Ref<PlayerManager>& hub) = 0;
    /// Empty unless the timer runs.
    virtual std::optional<std::int64_t> SecondsLeft() const = 0;
    /// Hidden without a text.
    void ShowInformation(bool visible, const std::string& key = {});

    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _informationText;
    Velder::Ref<Velder::VelderEntity> _badge;

private:
    void Update() override;
    Velder::Routine OpenScreen();
};

/// Counts the breeding down, then says that the egg waits for the hatchery or is ready.
class HUDBreedingButton final : public HUDTimerButton {
public:
    static void Describe(Velder::TypeBuilder<HUDBreedingButton>& type);

    HUDBreedingButton() : HUDTimerButton(FeatureUnlockType::BREEDING) {}

    void RefreshInformation() override;
    bool NeedToShowBadge() const override;

private:
    void Subscribe() override;
    void Unsubscribe() override;
    void OnEnable() override;
    void OnTapped() override;
    void Open(const Velder::Ref<PlayerManager>& hub) override;
    std::optional<std::int64_t> SecondsLeft() const override;
    void OnBreedingStarted(const BreedingStartedEvent&) { RefreshInformation(); }
    void OnBreedingFinished(const BreedingFinishedEvent&) { RefreshInformation(); }
    void OnBreedingCollected(const BreedingCollectEvent&) { RefreshInformation(); }
    void OnHatchingCollected(const HatchingCollectedEvent&) { RefreshInformation(); }

    Velder::Ref<Velder::VelderEntity> _containerIdle;
    bool _started = false;
};

/// Counts the hatching down, then says that the dragon is ready.
class HUDHatchingButton final : public HUDTimerButton {
public:
    static void Describe(Velder::TypeBuilder<HUDHatchingButton>& type);

    HUDHatchingButton() : HUDTimerButton(FeatureUnlockType::HATCHING) {}

    void RefreshInformation() override;
    bool NeedToShowBadge() const override;

private:
    void Subscribe() override;
    void Unsubscribe() override;
    void Open(const Velder::Ref<PlayerManager>& hub) override;
    std::optional<std::int64_t> SecondsLeft() const override;
    void OnHatchingStarted(const HatchingStartedEvent&) { RefreshInformation(); }
    void OnHatchingFinished(const HatchingFinishedEvent&) { RefreshInformation(); }
    void OnHatchingCollected(const HatchingCollectedEvent&) { RefreshInformation(); }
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
    void OnMissionDone(const MissionDone&) { CheckIfNeedToShowBadge(); }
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
