/*
 * Declares a behaviour whose left and right halves mirror each other: each side has its own name,
 * level, element container and flying prefab. The atlas, the icon prefab, the results container
 * and the list of travelling entities are shared by both sides. The private helpers are written
 * once for both, and are told which side they serve by the container, the flyer or the `isLeft`
 * flag they receive.
 */
#pragma once

#include "engine/scene/velder_behaviour.h"
#include "engine/tween/ease.h"

// Forward declarations are enough while these types appear here only inside `Ref`; code that
// reaches into their members has to include their own headers.
class DragonTypeModel;
class ElementsTypeModel;

namespace Tessaro::GUIControl {
class ZarnTextPro;
}
namespace Velder {
class Image;
class SpriteAtlas;
} // namespace Velder

/// Shows each parent's name, level and elements, and flies those elements into the results.
class BreedingElementsDragons final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<BreedingElementsDragons>& type);
    static void DestroyElementsInContainer(const Velder::Ref<Velder::Transform>& container);

    void DisableElements();
    /// A level below 1 is not shown.
    void UpdateLeftDragon(const Velder::Ref<DragonTypeModel>& dragon, const Velder::Ref<ElementsTypeModel>& elements,
                          const std::string& nameDragon, int level, bool spawnElementsEffect);
    void UpdateRightDragon(const Velder::Ref<DragonTypeModel>& dragon, const Velder::Ref<ElementsTypeModel>& elements,
                           const std::string& nameDragon, int level, bool spawnElementsEffect);
    void ShowElementsEffect();

private:
    using TextRef = Velder::Ref<Tessaro::GUIControl::ZarnTextPro>;

    void ShowIcons(const Velder::Ref<Velder::Transform>& container, const Velder::Ref<DragonTypeModel>& dragon,
                   const Velder::Ref<ElementsTypeModel>& elements, bool spawnElementsEffect);
    void SendIcons(const Velder::Ref<Velder::Transform>& container, const Velder::Ref<Velder::VelderEntity>& flyer,
                   bool isLeft);
    // Takes the flyer by value, so the routine holds a reference of its own and does not depend on
    // a variable of the caller that may be gone when it resumes.
    Velder::Routine Fly(Velder::Ref<Velder::VelderEntity> flyer, int index, bool isLeft);

    float _maxTime = 1;
    float _offsetCurve = 5;
    Velder::EaseFunction _animationCurve;
    TextRef _leftDragonName;
    TextRef _leftDragonLevel;
    Velder::Ref<Velder::Transform> _leftElements;
    TextRef _rightDragonName;
    TextRef _rightDragonLevel;
    Velder::Ref<Velder::Transform> _rightElements;
    Velder::Ref<Velder::SpriteAtlas> _atlas;
    Velder::Ref<Velder::Image> _elementPrefab;
    Velder::Ref<Velder::VelderEntity> _leftFlyingPrefab;
    Velder::Ref<Velder::VelderEntity> _rightFlyingPrefab;
    Velder::Ref<Velder::Transform> _containerResultsBouncing;

    std::vector<Velder::Ref<Velder::VelderEntity>> _elementsTravelling;
};
