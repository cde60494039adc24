#pragma once

#include "engine/core/maths/vector.h"
#include "engine/scene/velder_behaviour.h"
#include "game/meta/hud/resources/particles_receiver.h"
#include "game/meta/hud/resources/resource_view.h"

#include <string>
#include <vector>

class CollectParticlesController;
class LivesPlayerView;
class PlayerManager;
class PlayerResourceView;
class ResourcePool;

namespace Tessaro::GUIControl {
class UIStackController;
}

namespace Tessaro::Locale {
class Localization;
}

namespace Velder {
class TweenAnimation;
class VelderEntity;
}

/// The bar with the player's coins, stars, lives and food, which goods fly into and out of.
class HUDPlayerResources final : public Velder::VelderBehaviour, public IParticlesReceiverAggregator {
public:
    static constexpr int kNumberParticles = 5;
    static constexpr int kNumberLife = 1;
    static constexpr float kTimeCoinsMoving = 1;
    static constexpr float kTimeLivesMoving = 0.5f;
    static constexpr float kTimeBoostersMoving = 1;

    static void Describe(Velder::TypeBuilder<HUDPlayerResources>& type);

    /// These two call back after the last has arrived, or at once when there is nothing to throw.
    void SpendStar(Velder::Vector3 endPosition, Velder::Callback<> callbackEnd, int numberStars);
    void SpendResource(const std::string& resourceKey, Velder::Vector3 endPosition, Velder::Callback<> callbackEnd,
                       int amount);

    void ShowGoldParticles(Velder::Vector3 startPosition);
    void ShowFoodParticles(Velder::Vector3 startPosition);
    void ShowSemidurableLivesParticles(Velder::Vector3 startPosition);
    void ShowPowerUpsParticles(const std::vector<Velder::Ref<Velder::VelderEntity>>& instances);
    Velder::Ref<IParticlesReceiver> GetParticlesReceiverByResource(const std::string& resourceKey) const override;

    void OnOpenStore();
    void OnOpenStarsInfo();
    void OpenBuyLives();

    void DisableButtons();
    void ShowOnlyGoldResource();
    void ShowOnlyFoodResource();
    void HideFoodResource();

    void InitLabels();
    void UpdateLabels();
    /// Whether the bar's counters stand in two rows of two, as where one row does not fit between the corners'
    /// buttons. Without a bar, as in a level, an upright screen counts as two rows.
    static bool TakesTwoRows(const Velder::Ref<HUDPlayerResources>& bar);
    /// How low on the screen the counters, with what hangs under them ("Full" under the lives), reach: in pixels from
    /// the bottom, as the counters were last laid out, also while the bar is hidden under a window. Without what hangs
    /// under them, the lower edge of their lowest row.
    float LowestOnScreen(bool withWhatHangsUnder = true) const;
    /// How low the counters reach over the screen's columns from `left` to `right`, in pixels from the bottom: the
    /// lower edge of their row, or lower where a text that hangs under them, as the time to the next life does under
    /// the lives, stands over those columns by the width of its letters.
    float LowestOnScreenOver(float left, float right) const;
    /// What is copied to throw that resource, and its counter. Both are empty for an unknown key.
    Velder::Ref<Velder::VelderEntity> GetNodeForResource(const std::string& resourceKey) const;
    Velder::Ref<PlayerResourceView> GetResourceByKey(const std::string& resourceKey) const;

private:
    void Start() override;
    void OnDestroy() override;
    /// Closes the selected building's menu on the core map, if any.
    void DeselectBuilding() const;
    void PlaySound(const std::string& name) const;
    bool IsTutorialRunning() const;

    Velder::Weak<PlayerManager> _playerManager;
    Velder::Weak<ResourcePool> _playerResources;
    Velder::Weak<Tessaro::Locale::Localization> _localization;
    Velder::Weak<CollectParticlesController> _particlesController;
    bool _registered = false;
    Velder::Weak<Tessaro::GUIControl::UIStackController> _stackController;

    Velder::Ref<LivesPlayerView> _livesResource;
    Velder::Ref<PlayerResourceView> _coinsResource;
    Velder::Ref<PlayerResourceView> _starsResource;
    Velder::Ref<PlayerResourceView> _foodsResource;
    Velder::Ref<Velder::VelderEntity> _coinResource;
    Velder::Ref<Velder::VelderEntity> _coinRotateResource;
    Velder::Ref<Velder::VelderEntity> _lifeResource;
    Velder::Ref<Velder::VelderEntity> _starResource;
    Velder::Ref<Velder::VelderEntity> _foodResource;
    Velder::Ref<Velder::VelderEntity> _foodRotateResource;
    Velder::Ref<Velder::VelderEntity> _dummyPowerUps;
    Velder::Ref<Velder::TweenAnimation> _scaleStarAnimation;
    Velder::Ref<Velder::TweenAnimation> _moveStarAnimation;
    IResourceViewExtensions::Views _views;
};
