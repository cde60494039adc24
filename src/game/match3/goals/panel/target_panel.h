#pragma once

#include "game/match3/goals/i_level_goal.h"

#include "engine/scene/velder_behaviour.h"

namespace Velder {
class VerticalLayoutGroup;
}

class CPanel;
class TargetCounter;

/// The goal panel of the running level: one counter per goal amount, rebuilt each time it is enabled.
class TargetPanel : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<TargetPanel>& type);

    virtual std::vector<Velder::Ref<TargetCounter>> EmitCounters();

    Velder::Ref<CPanel> boosterPanel;
    Velder::Ref<Velder::VerticalLayoutGroup> verticalGroup;

protected:
    void OnEnable() override;
};

/// The goals of the selected level on a screen outside the board: asked for, done, or as they stand.
class TargetPanelPreview final : public TargetPanel {
public:
    static void Describe(Velder::TypeBuilder<TargetPanelPreview>& type);

    std::vector<Velder::Ref<TargetCounter>> EmitCounters() override;

    PreviewType type = PreviewType::Target;
};
