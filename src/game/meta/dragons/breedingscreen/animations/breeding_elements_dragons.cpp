/*
 * Fills the two sides of a panel with a dragon's name, level and element icons, and sends copies
 * of the icons along a curve to the results container. Updating one side rebuilds its icons and,
 * if asked, restarts the flights of both. Each flight is a routine that waits for the end of the
 * frame, takes over its icon's sprite and starts a path tween, whose completion destroys the copy.
 * _elementsTravelling lists the copies under way, so that a new show can remove them first.
 */
#include "game/meta/dragons/breedingscreen/animations/breeding_elements_dragons.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/texture/sprite_atlas.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/velder_entity.h"
#include "engine/tween/tween_component.h"
#include "engine/tween/tweens.h"
#include "engine/ui/graphics/image.h"
#include "framework/collections/extensions/transform_extension.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "game/meta/dragons/widgets/dragon_ui_utils.h"
#include "game/meta/hud/resources/resource_bar_component_utils.h"
#include "game/meta/text/zarn_text_utils.h"

#include <algorithm>

using namespace Velder;

VELDER_REGISTER(BreedingElementsDragons);

namespace {

void SetText(const Ref<Tessaro::GUIControl::ZarnTextPro>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

// With activeOnly the selection is narrowed twice: its inverse goes to the child search, and
// tweens that are not active and enabled are then skipped.
void RestartTweensUnder(const Ref<Transform>& transform, bool activeOnly) {
    if (!transform) {
        return;
    }
    for (const Ref<TweenComponent>& tween : transform->Entity()->GetComponentsInChildren<TweenComponent>(!activeOnly)) {
        if (!activeOnly || tween->IsActiveAndEnabled()) {
            tween->Restart();
        }
    }
}

} // namespace

void BreedingElementsDragons::Describe(TypeBuilder<BreedingElementsDragons>& type) {
    type.Field("_maxTime", &BreedingElementsDragons::_maxTime);
    type.Field("_offsetCurve", &BreedingElementsDragons::_offsetCurve);
    type.Field("_animationCurve", &BreedingElementsDragons::_animationCurve);
    type.Field("_leftDragonName", &BreedingElementsDragons::_leftDragonName);
    type.Field("_leftDragonLevel", &BreedingElementsDragons::_leftDragonLevel);
    type.Field("_leftElements", &BreedingElementsDragons::_leftElements);
    type.Field("_rightDragonName", &BreedingElementsDragons::_rightDragonName);
    type.Field("_rightDragonLevel", &BreedingElementsDragons::_rightDragonLevel);
    type.Field("_rightElements", &BreedingElementsDragons::_rightElements);
    type.Field("_atlas", &BreedingElementsDragons::_atlas);
    type.Field("_elementPrefab", &BreedingElementsDragons::_elementPrefab);
    type.Field("_leftFlyingPrefab", &BreedingElementsDragons::_leftFlyingPrefab);
    type.Field("_rightFlyingPrefab", &BreedingElementsDragons::_rightFlyingPrefab);
    type.Field("_containerResultsBouncing", &BreedingElementsDragons::_containerResultsBouncing);
}

void BreedingElementsDragons::DestroyElementsInContainer(const Ref<Transform>& container) {
    if (!container) {
        return;
    }
    // The loop ends on the child count, so each child has to be gone at once. A deferred destroy
    // would leave the count as it was, and the loop would not end.
    while (container->ChildCount() > 0) {
        DestroyImmediate(container->Child(0)->Entity().Get());
    }
}

void BreedingElementsDragons::DisableElements() {
    SetText(_leftDragonName, "");
    SetText(_leftDragonLevel, "");
    SetText(_rightDragonName, "");
    SetText(_rightDragonLevel, "");
    DestroyElementsInContainer(_leftElements);
    DestroyElementsInContainer(_rightElements);
}

void BreedingElementsDragons::UpdateLeftDragon(const Ref<DragonTypeModel>& dragon,
                                               const Ref<ElementsTypeModel>& elements, const std::string& nameDragon,
                                               int level, bool spawnElementsEffect) {
    SetText(_leftDragonName, nameDragon);
    if (_leftDragonLevel) {
        // A level of 0 or less hides the label; its text is set all the same.
        _leftDragonLevel->Entity()->SetActive(level > 0);
        _leftDragonLevel->SetText(ZarnTextUtils::GetLevelFormatted(level));
    }
    ShowIcons(_leftElements, dragon, elements, spawnElementsEffect);
}

void BreedingElementsDragons::UpdateRightDragon(const Ref<DragonTypeModel>& dragon,
                                                const Ref<ElementsTypeModel>& elements, const std::string& nameDragon,
                                                int level, bool spawnElementsEffect) {
    SetText(_rightDragonName, nameDragon);
    if (_rightDragonLevel) {
        _rightDragonLevel->Entity()->SetActive(level > 0);
        _rightDragonLevel->SetText(ZarnTextUtils::GetLevelFormatted(level));
    }
    ShowIcons(_rightElements, dragon, elements, spawnElementsEffect);
}

void BreedingElementsDragons::ShowIcons(const Ref<Transform>& container, const Ref<DragonTypeModel>& dragon,
                                        const Ref<ElementsTypeModel>& elements, bool spawnElementsEffect) {
    DestroyElementsInContainer(container);
    if (container && dragon) {
        DragonUIUtils::CreateElementsInContainer(container, _elementPrefab, _atlas, dragon, elements);
    }
    // Has to follow the creation of the icons, since the flights start from the container's
    // children. Each show relaunches both sides, so one requested with the first dragon is cut off
    // by another requested with the second.
    if (spawnElementsEffect) {
        ShowElementsEffect();
    }
}

void BreedingElementsDragons::ShowElementsEffect() {
    for (const Ref<VelderEntity>& flyer : _elementsTravelling) {
        // The copies hang under icons that ShowIcons may have destroyed since, so an entry is
        // checked before use.
        if (flyer) {
            DestroyImmediate(flyer);
        }
    }
    _elementsTravelling.clear();
    // A hidden panel, as while its screen sets itself up, shows no flight, and could run none.
    if (!IsActiveAndEnabled()) {
        return;
    }
    SendIcons(_leftElements, _leftFlyingPrefab, true);
    SendIcons(_rightElements, _rightFlyingPrefab, false);
}

void BreedingElementsDragons::SendIcons(const Ref<Transform>& container, const Ref<VelderEntity>& flyer, bool isLeft) {
    if (container && flyer) {
        int index = 0;
        for (const Ref<Transform>& icon : container->Children()) {
            // The icon becomes the parent of its copy, which is where Fly later finds the sprite
            // to show.
            const Ref<VelderEntity> copy = Velder::Instantiate(flyer, icon, false);
            _elementsTravelling.push_back(copy);
            copy->SetActive(true);
            // Keeps the copy from showing at full size before Fly resets its transform, which
            // happens only after the end of the frame.
            copy->GetTransform()->SetLocalScale(Vector3::Zero);
            StartRoutine(Fly(copy, index++, isLeft));
        }
    }
    RestartTweensUnder(_containerResultsBouncing, true);
}

Routine BreedingElementsDragons::Fly(Ref<VelderEntity> flyer, int index, bool isLeft) {
    // Only a weak reference is kept across the wait, so the suspended routine does not hold on to
    // a copy that a new show destroys meanwhile. The check after the wait then ends the routine.
    const Weak<VelderEntity> watched = flyer;
    flyer = nullptr;
    co_yield WaitEndOfFrame{};
    const Ref<VelderEntity> copy = watched;
    if (!copy || !_containerResultsBouncing) {
        co_return;
    }
    const Ref<Transform>& transform = copy->GetTransform();
    Tessaro::Base::TransformExtension::ResetLocalTransform(transform);
    if (const Ref<Image> image = copy->GetComponent<Image>()) {
        if (const Ref<Transform> icon = transform->Parent()) {
            // The sprite is taken from the icon, so one flying prefab per side serves whatever
            // elements the dragon has.
            if (const Ref<Image> source = icon->Entity()->GetComponent<Image>()) {
                image->SetSprite(source->GetSprite());
            }
        }
        image->SetColor(Color::White);
    }
    for (const Ref<TweenComponent>& tween : copy->GetComponents<TweenComponent>()) {
        tween->Restart();
    }
    for (const Ref<Transform>& child : transform->Children()) {
        child->Entity()->SetActive(true);
    }
    // Read after the reset, so the path begins at the icon's place and not where the prefab's own
    // offset would put it.
    const Vector3 start = transform->Position();
    const Vector3 end = _containerResultsBouncing->Position();
    // Each further icon gets a wider curve, which keeps the flights apart: with _offsetCurve at 2,
    // index 0 gives a bulge of 3 and index 1 one of 4.
    const Vector3 bulge = Vector3::Right * (_offsetCurve + static_cast<float>(index) + 1);
    PathOptions options;
    options.type = PathType::CatmullRom;
    options.mode = PathMode::Full3D;
    options.resolution = 10;
    Tweens::Path(transform, ResourceBarComponentUtils::GetPointsResourceParticleAnimation(start, end, bulge, isLeft),
                 _maxTime, options)
        ->SetEase(_animationCurve)
        ->OnComplete({this, [this, watched] {
                          // The callback holds the copy weakly as well, so it can tell when the
                          // copy has already been destroyed and does not destroy it again.
                          const Ref<VelderEntity> done = watched;
                          // Off the list before it is destroyed, so that ShowElementsEffect does
                          // not come across a finished copy.
                          std::erase(_elementsTravelling, done);
                          if (done) {
                              Destroy(done);
                          }
                      }});
}
