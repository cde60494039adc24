#pragma once

#include "engine/core/maths/vector.h"
#include "engine/scene/velder_behaviour.h"

namespace Velder {
class Camera;
}

class CameraMask;
class ConfigModel;
class FieldArea;

/// Frames the cells in play inside the layout's field area, follows the window of a deep level, and slides the board
/// away at the end.
class GameCamera final : public Velder::VelderBehaviour {
public:
    enum class deviceSize { UNKNOWN, IPHONEX, MOBILE, TABLET_MINI, TABLET };

    /// Screen heights in inches.
    static constexpr float kMaxSizeForMobile = 3.8f;
    static constexpr float kMaxSizeForTabletMini = 5;
    static constexpr float kAspectRatioBaseMobile = 1.5f;
    static constexpr float kAspectRatioBaseTablet = 1.3f;
    static constexpr float kAspectRatioPanoramic = 1.6f;
    static constexpr float kIphoneXWidth = 2436;
    static constexpr float kIphoneXHeight = 1125;
    /// The lowest that `ShowField` goes.
    static constexpr float kMaxYPosition = 3.7125f;

    static void Describe(Velder::TypeBuilder<GameCamera>& type);

    /// The device as it was at the last resize.
    bool IsIphoneX() const;
    float DeviceHeight() const { return _screenResolutionHeight / _screenDPI; }
    bool IsMobile() const { return DeviceHeight() < kMaxSizeForMobile; }
    bool IsTabletMini() const { return IsDifferentThanMobile() && !IsTablet(); }
    bool IsTablet() const { return DeviceHeight() >= kMaxSizeForTabletMini; }
    bool IsDifferentThanMobile() const { return DeviceHeight() >= kMaxSizeForMobile; }
    deviceSize DeviceSize() const;
    float AspectRatio() const { return _aspectRatio; }
    bool IsAspectRatioBaseMobile() const { return _aspectRatio >= kAspectRatioBaseMobile; }
    bool IsAspectRatioBaseTablet() const { return _aspectRatio < kAspectRatioBaseMobile; }
    bool IsAspectRatioPanoramic() const { return _aspectRatio >= kAspectRatioPanoramic; }
    int GetScreenResolutionWidth() const { return static_cast<int>(_screenResolutionWidth); }
    int GetScreenResolutionHeight() const { return static_cast<int>(_screenResolutionHeight); }
    float GetScreenDPI() const { return _screenDPI; }
    float AspectRatioRound() const;

    void CalcScreenResolution();
    /// The configured half-height for this kind of device.
    float OrtoSize() const;
    /// The half-height at which the cells in play just fit the field area.
    float GetTargetSize() const;
    /// The half-height at which the cells in play just fit the field area's width.
    float WidthFittingSize() const;
    /// The half-height at which the cells in play just fit the field area's height.
    float HeightFittingSize() const;
    /// The configured half-height, or more where the cells in play would not fit the field area's width: an upright
    /// screen shows the board across its width. Upright the board also fits the field's height, which on a screen
    /// not much taller than wide, as a tablet's, is the tighter of the two.
    float BoardSize() const;
    void OnScreenResize();

    /// Places the camera for the start of a level.
    void SetField();
    /// Goes to the cells in play; in a deep level it glides there at `speed` cells a second.
    void ShowField(bool force, float speed);
    Velder::Routine ShowFieldRoutine(float speed, float waitTime);
    Velder::Routine HideFieldRoutine();

    static inline Velder::Weak<GameCamera> main;
    static inline Velder::Weak<Velder::Camera> camera;

    Velder::Ref<FieldArea> fieldArea;
    std::vector<Velder::Ref<CameraMask>> cameraMaskList;
    Velder::Ref<Velder::Camera> boostersCamera;
    Velder::Ref<Velder::VelderEntity> BoostersPanel;
    Velder::Ref<Velder::VelderEntity> GoalsNMovesPanel;
    float OffsetPanelMovement = 500;
    float offsetX = 3;

    /// The board ignores the player meanwhile.
    bool IsMoving = false;
    /// A routine is moving the camera; another waits for it.
    bool animate = false;
    Velder::Vector3 targetPosition;
    float targetSize = 0;
    /// Whether the running level scrolls, as of the last resize.
    bool deepLevel = false;

private:
    /// Where, in the layout's units, the board is framed within the field area.
    struct Frame {
        Velder::Vector2 position;
        Velder::Vector2 size;
    };

    void Start() override;
    /// The field area, or on an upright screen taller than 16:9 in a level that scrolls up or down, as much of it as a
    /// 16:9 screen of that width gives the board, at its end from which the rows in play move away: centred in the
    /// whole room, they left it empty on that side while the rows still to come ran off the screen on the other.
    Frame FramedField() const;
    /// How the camera was last placed, which a resize places it by again.
    enum class Placement { None, Start, CellsInPlay };

    /// Fits the cells in play into the field area, before the placement of a particular moment.
    void BasePlacement();
    /// Sets `targetPosition` for the start of a level: a level that scrolls starts from its end.
    void PlaceForTheStart();
    /// Sets `targetPosition` on the cells in play, never lower than `kMaxYPosition`.
    void PlaceForTheCellsInPlay();
    void PlaceBy(Placement placement);
    /// Gives the board's cameras `BoardSize`.
    void ApplyBoardSize() const;
    void MoveTo(Velder::Vector3 position) const;
    void RefreshFieldArea() const;
    /// Makes the edge masks end where the cells in play begin once the camera stands at `targetPosition`; riding
    /// with the camera, they then cover the rows that leave play as it glides.
    void FitMasks() const;
    void SlideAway(const Velder::Ref<Velder::VelderEntity>& panel) const;
    Velder::Ref<ConfigModel> Config() const;

    float _screenResolutionWidth = 0;
    float _screenResolutionHeight = 0;
    float _aspectRatio = 0;
    float _screenDPI = 0;
    mutable Velder::Ref<ConfigModel> _configModel;
    /// The board has slid away for good; the masks stay off, also across resizes.
    bool _fieldHidden = false;
    /// How the camera was given a place for the cells in play, which the masks are fitted to; none before.
    Placement _placed = Placement::None;
    /// Where the camera stands still, or stood before the glide under way.
    Placement _standing = Placement::None;
    /// The board is sliding away at the end of the level.
    bool _slidingAway = false;
};
