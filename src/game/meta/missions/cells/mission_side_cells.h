/*
 * Declares two cells that only display what they are given: the caller picks the Init method that
 * fits the content, and the cell keeps no reference to the model behind it.
 */
#pragma once

#include <string>

#include "engine/scene/velder_behaviour.h"

class ConfigModel;
class ResourceType;
class SemidurableItemTypeModel;

namespace Tessaro::GUIControl {
class TQText;
class ZarnTextPro;
}

namespace Velder {
class Image;
class SpriteAtlas;
}

/// One reward of a completed island: a resource with its amount, or a timed item with its duration.
class RewardIslandCompleteCell final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<RewardIslandCompleteCell>& type);

    // Either this or InitSemidurableItem is called for a reward; the later call decides what the
    // cell shows.
    void InitResource(const Velder::Ref<ResourceType>& resourceType, int amount);
    void InitSemidurableItem(const Velder::Ref<ConfigModel>& configModel,
                             const Velder::Ref<SemidurableItemTypeModel>& semidurableItemTypeModel);

private:
    Velder::Ref<Velder::Image> _rewardImage;
    // Holds the amount or the duration, depending on the Init method used.
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _textPro;
    // Shown for a timed item and hidden for a resource.
    Velder::Ref<Tessaro::GUIControl::TQText> _infiniteText;
    Velder::Ref<Velder::SpriteAtlas> _spriteAtlas;
};

/// One dragon that a mission still needs.
class DragonRequiredMissionCell final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<DragonRequiredMissionCell>& type);

    void InitDragonRequiredCell(const std::string& dragonPortrait, const std::string& dragonName);

private:
    Velder::Ref<Tessaro::GUIControl::TQText> _text;
    Velder::Ref<Velder::Image> _portrait;
};
