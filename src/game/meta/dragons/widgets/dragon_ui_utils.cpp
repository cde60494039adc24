/*
 * Turns dragon types and asset names into resource paths, and loads or instantiates what lies
 * there. Sprites are returned as loaded, while models, portrait widgets and element icons are
 * fresh instances that the callers place in their own scene. The two portrait templates are shared
 * state, cached across calls. A missing model or template is logged and comes back as null, so
 * callers must check for it.
 */
#include "game/meta/dragons/widgets/dragon_ui_utils.h"

#include "engine/animation/animator.h"
#include "engine/assets/resources.h"
#include "engine/core/debug.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/render/texture/sprite.h"
#include "engine/render/texture/sprite_atlas.h"
#include "engine/render/texture/texture.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/graphics/image.h"
#include "framework/collections/extensions/transform_extension.h"
#include "game/meta/dragons/config/dragon_type_model.h"
#include "game/meta/dragons/config/elements_type_model.h"
#include "game/meta/dragons/owned/dragon_model.h"
#include "game/meta/dragons/widgets/dragon_portrait_component.h"
#include "game/meta/text/zarn_text_utils.h"

using namespace Velder;
using Tessaro::Base::TransformExtension::ResetLocalTransform;

namespace DragonUIUtils {

namespace {

constexpr const char* kModelFolder = "Dragons/";
constexpr const char* kModelSuffix = "_Model";
constexpr const char* kPortraitFolder = "Dragons/Portraits/";
constexpr const char* kPictureFolder = "Dragons/Pictures/";
constexpr const char* kPortraitNoName = "Components/DragonPortraitNoName";
constexpr const char* kPortraitName = "Components/DragonPortraitName";

/// Loaded on first use and kept for the rest of the run.
const Ref<VelderEntity>& PortraitTemplate(const char* path) {
    static Ref<VelderEntity> noName;
    static Ref<VelderEntity> named;
    // This compares pointers, not text, so callers must pass kPortraitName or kPortraitNoName
    // themselves. Any pointer other than kPortraitName uses the noName entry.
    Ref<VelderEntity>& cached = path == kPortraitName ? named : noName;
    if (!cached) {
        cached = Resources::Load<VelderEntity>(path);
        // A failed load leaves the entry empty, so the next call tries again and logs again.
        if (!cached) {
            Debug::LogError("There is no dragon portrait template at '" + std::string(path) + "'");
        }
    }
    return cached;
}

/// The picture at `path` ("Eggs/ember") from its own file, or as any sprite is loaded when its folder lacks it.
Ref<Sprite> LoadAlone(const std::string& path) {
    // The last slash parts folder from name: "Eggs/ember" gives the atlas "Eggs" and the sprite
    // "ember", and a deeper path keeps its inner slashes in the folder. A path without a slash has
    // no atlas and goes straight to the plain load.
    const std::size_t slash = path.rfind('/');
    const Ref<SpriteAtlas> atlas =
        slash == std::string::npos ? nullptr : Resources::Load<SpriteAtlas>(path.substr(0, slash));
    const Ref<Sprite> alone = atlas ? atlas->GetSpriteAlone(path.substr(slash + 1)) : nullptr;
    return alone ? alone : Resources::Load<Sprite>(path);
}

} // namespace

Ref<VelderEntity> CreateDragon3D(const Ref<DragonTypeModel>& dragonTypeModel) {
    return CreateDragon3D(dragonTypeModel->AssetName);
}

Ref<VelderEntity> CreateDragon3D(const std::string& nameDragon) {
    // The name "ember" gives "Dragons/ember_Model".
    const std::string path = kModelFolder + nameDragon + kModelSuffix;
    const Ref<VelderEntity> model = Resources::Load<VelderEntity>(path);
    if (!model) {
        Debug::LogError("There is no dragon model at '" + path + "'");
        return nullptr;
    }
    // The loaded model serves as a template; the caller gets an instance of its own to move and
    // animate.
    return Instantiate(model);
}

void ReadAheadDragon3D(const Ref<DragonTypeModel>& dragonTypeModel) {
    // A model that is missing is logged when it is made.
    const Ref<VelderEntity> model =
        Resources::Load<VelderEntity>(kModelFolder + dragonTypeModel->AssetName + kModelSuffix);
    if (!model) {
        return;
    }
    // The walk goes over the loaded template itself, so nothing is instantiated just to find its
    // textures. Renderers without a sprite are passed over.
    for (const Ref<SpriteRenderer>& renderer : model->GetComponentsInChildren<SpriteRenderer>(true)) {
        if (const Ref<Sprite>& sprite = renderer->GetSprite()) {
            sprite->GetTexture()->ReadAheadWhole();
        }
    }
}

Ref<VelderEntity> PlaceDragon3D(const Ref<DragonTypeModel>& dragonTypeModel, const Ref<Transform>& anchor, int layer,
                                const std::string& animation) {
    const Ref<VelderEntity> dragon = CreateDragon3D(dragonTypeModel);
    // CreateDragon3D has already logged the missing model.
    if (!dragon) {
        return nullptr;
    }
    const Ref<Transform>& transform = dragon->GetTransform();
    // The parent is set before the local position and rotation, which are relative to it. The
    // scale is not reset here.
    transform->SetParent(anchor, false);
    dragon->SetLayerRecursively(layer);
    transform->SetLocalPosition(Vector3::Zero);
    transform->SetLocalRotation(Quaternion::Identity);
    if (!animation.empty()) {
        // A model without an animator is still returned, only with no animation started.
        if (const Ref<Animator> animator = dragon->GetComponentInChildren<Animator>(true)) {
            animator->Play(animation);
        }
    }
    return dragon;
}

Ref<Sprite> CreateDragonPortrait(const std::string& dragonAssetPortrait) {
    return Resources::Load<Sprite>(kPortraitFolder + dragonAssetPortrait);
}

Ref<Sprite> CreateDragonPicture(const Ref<DragonTypeModel>& dragonTypeModel) {
    // The picture has the same asset name as the portrait and differs only in its folder.
    return Resources::Load<Sprite>(kPictureFolder + dragonTypeModel->AssetNamePortrait);
}

Ref<Sprite> CreateEggDragonPortrait(const Ref<DragonTypeModel>& dragonTypeModel) {
    // AssetNameEgg is a path in itself, so no folder is put before it, unlike the portrait names.
    return Resources::Load<Sprite>(dragonTypeModel->AssetNameEgg);
}

Ref<Sprite> CreateDragonPortraitShownAlone(const std::string& dragonAssetPortrait) {
    return LoadAlone(kPortraitFolder + dragonAssetPortrait);
}

Ref<Sprite> CreateEggShownAlone(const Ref<DragonTypeModel>& dragonTypeModel) {
    return LoadAlone(dragonTypeModel->AssetNameEgg);
}

Ref<DragonPortraitComponent> CreateDragonPortraitName(const Ref<Transform>& parent) {
    // The constant itself is passed, as PortraitTemplate tells the two templates apart by address.
    return CreateDragonPortraitObject(parent, PortraitTemplate(kPortraitName));
}

Ref<DragonPortraitComponent> CreateDragonPortraitNoName(const Ref<Transform>& parent) {
    return CreateDragonPortraitObject(parent, PortraitTemplate(kPortraitNoName));
}

Ref<DragonPortraitComponent> CreateDragonPortraitObject(const Ref<Transform>& parent, const Ref<VelderEntity>& prefab) {
    // A template that failed to load arrives here as null and gives no portrait; PortraitTemplate
    // has logged it.
    if (!prefab) {
        return nullptr;
    }
    const Ref<DragonPortraitComponent> portrait = Instantiate(prefab)->GetComponent<DragonPortraitComponent>();
    if (!portrait) {
        Debug::LogError("The dragon portrait template '" + prefab->Name() + "' has no portrait component");
        return nullptr;
    }
    portrait->GetTransform()->SetParent(parent);
    // The reset must follow SetParent, since it is relative to the new parent.
    ResetLocalTransform(portrait->GetTransform());
    return portrait;
}

void CreateElementsInContainer(const Ref<Transform>& parent, const Ref<Image>& iconTemplate,
                               const Ref<SpriteAtlas>& atlas, const Ref<DragonTypeModel>& dragonType,
                               const Ref<ElementsTypeModel>& elements) {
    // Adds one icon per element, in the order of the type's list. Icons already under the parent
    // are left there, so a container that is filled again has to be emptied first.
    for (const Element element : dragonType->Elements) {
        const Ref<Image> icon = Instantiate(iconTemplate);
        // The template may be kept inactive in the scene, so each copy is switched on.
        icon->Entity()->SetActive(true);
        icon->GetTransform()->SetParent(parent);
        ResetLocalTransform(icon->GetTransform());
        const Ref<ElementTypeModel> type = elements->GetElementByType(element);
        // An element without a config entry still gets its icon, but with no sprite.
        icon->SetSprite(type ? atlas->GetSprite(type->IconName) : nullptr);
    }
}

std::string GetDragonName(const Ref<DragonModel>& dragonModel, const Ref<DragonTypeModel>& dragonFallback) {
    return dragonModel ? dragonModel->DragonName : ZarnTextUtils::GetDefaultDragonName(dragonFallback);
}

} // namespace DragonUIUtils
