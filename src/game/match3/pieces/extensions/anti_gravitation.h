#pragma once

#include "game/match3/levels/i_level_extension.h"

/// Turns the falling round: each cell falls towards the sides that the design sets for it, named "Right", "Top",
/// "Left" and "Bottom". A cell that the design does not list does not fall at all.
class AntiGravitation final : public ILevelExtension {
public:
    static void Describe(Velder::TypeBuilder<AntiGravitation>& type);

    void Setup(const Velder::Ref<LevelExtensionInfo>& info) override;
};
