/*
 * Fills a panel with the counters of a level's goals each time it is enabled. OnEnable clears the
 * old children, asks the virtual EmitCounters for new ones, then parents, scales and spaces them.
 * The running panel ties its counters to their goals for later updates, while the preview asks the
 * goals for counters that it does not subscribe. Both share the same layout code.
 */
#include "game/match3/goals/panel/target_panel.h"

#include <algorithm>

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/layout/box_layout_group.h"
#include "game/match3/goals/panel/c_panel.h"
#include "game/match3/goals/panel/target_counter.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_info.h"

using namespace Velder;

void TargetPanel::Describe(TypeBuilder<TargetPanel>& type) {
    type.Field("boosterPanel", &TargetPanel::boosterPanel);
    type.Field("verticalGroup", &TargetPanel::verticalGroup);
}

void TargetPanel::OnEnable() {
    // Enabling the panel again builds new counters, so the old ones must go first or they would
    // pile up.
    for (const Ref<Transform>& child : GetTransform()->Children()) {
        Destroy(Ref<VelderEntity>(child->Entity()));
    }
    const std::vector<Ref<TargetCounter>> widgets = EmitCounters();
    for (const Ref<TargetCounter>& widget : widgets) {
        const Ref<Transform> transform = widget->GetTransform();
        transform->SetParent(GetTransform(), false);
        transform->SetLocalPosition(Vector3::Zero);
        // Fewer counters are drawn larger: one at 1.1, two at full size, three at 0.8. With four
        // or more each keeps the scale it came with.
        if (widgets.size() == 1) {
            transform->SetLocalScale(Vector3(1.1f, 1.1f, 1.1f));
        } else if (widgets.size() == 2) {
            transform->SetLocalScale(Vector3::One);
        } else if (widgets.size() == 3) {
            transform->SetLocalScale(Vector3(0.8f, 0.8f, 0.8f));
        }
    }
    if (verticalGroup) {
        // For any other number of counters the group keeps the spacing it already has.
        if (widgets.size() == 3) {
            verticalGroup->SetSpacing(0);
        } else if (widgets.size() == 2) {
            verticalGroup->SetSpacing(20);
        }
    }
    if (boosterPanel) {
        // Immediate, so the booster panel jumps to its shown pose and does not raise the count of
        // playing panels that the level waits for.
        boosterPanel->SetVisible(true, true);
    }
    Project::onTargetCountersUpdated.Raise();
}

std::vector<Ref<TargetCounter>> TargetPanel::EmitCounters() {
    std::vector<Ref<TargetCounter>> result;
    const Ref<SessionInfo> session = SessionInfo::current;
    // The panel can be enabled with no level running; it then stays empty.
    if (!session) {
        return result;
    }
    for (const Ref<ILevelGoal>& goal : session->GetGoals()) {
        if (!goal) {
            continue;
        }
        const std::vector<Ref<TargetCounter>> widgets = goal->GetCurrentCounters(session);
        for (const Ref<TargetCounter>& widget : widgets) {
            // Subscribing comes before ForceUpdateCounters, so the first refresh can already reach
            // the new widgets and they do not show the template's text.
            goal->SubsribeToUpdate(widget);
        }
        result.insert(result.end(), widgets.begin(), widgets.end());
        goal->ForceUpdateCounters();
    }
    return result;
}

void TargetPanelPreview::Describe(TypeBuilder<TargetPanelPreview>& type) {
    type.Field("type", &TargetPanelPreview::type);
}

std::vector<Ref<TargetCounter>> TargetPanelPreview::EmitCounters() {
    std::vector<Ref<TargetCounter>> result;
    const Ref<LevelDesign> design = LevelDesign::selected;
    std::vector<Ref<ILevelGoal>> goals;
    // Current takes the goals of the running session; the other types take goal templates from the
    // content list. Without a session, or without a selected level, the list stays empty.
    if (type == PreviewType::Current) {
        if (SessionInfo::current) {
            goals = SessionInfo::current->GetGoals();
        }
    } else if (design) {
        // Keeps the templates that some record of the level names, so the counters follow the
        // order of the template list and not that of the level's records. Two records with the
        // same template still give one goal.
        goals = Content::GetPrefabList<ILevelGoal>([&](const Ref<ILevelGoal>& goal) {
            return std::ranges::any_of(design->goals, [&](const Ref<LevelGoalInfo>& info) {
                return info->prefab && info->prefab->EqualContent(goal);
            });
        });
    }
    for (const Ref<ILevelGoal>& goal : goals) {
        Ref<LevelGoalInfo> info;
        if (design) {
            for (const Ref<LevelGoalInfo>& record : design->goals) {
                if (record->prefab && record->prefab->EqualContent(goal)) {
                    // The first matching record supplies the amounts. Without a selected level
                    // info stays null, and the goal has to cope with that, as IngredientsGoal does
                    // by showing 0.
                    info = record;
                    break;
                }
            }
        }
        const std::vector<Ref<TargetCounter>> widgets = goal->GetPreviewCounters(goal, design, info, type);
        result.insert(result.end(), widgets.begin(), widgets.end());
    }
    return result;
}

VELDER_REGISTER(TargetPanel);
VELDER_REGISTER(TargetPanelPreview);
