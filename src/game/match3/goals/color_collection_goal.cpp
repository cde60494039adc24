/*
 * Keeps a remaining amount for each colour and lowers it as chips of that colour are destroyed.
 * SetInfo fills colorTarget from the level's numbered entries, GetCurrentCounters builds one
 * widget for each colour, and the destruction handler links the two by sending an icon to the
 * widget of the chip's colour. The amount drops when the icon sets off and the widget follows when
 * it lands. Saving and loading pass the amounts by position, through the same numbered entries
 * that SetInfo reads.
 */
#include "game/match3/goals/color_collection_goal.h"

#include <algorithm>

#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "engine/core/text/strings.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/board/slot.h"
#include "game/match3/effects/strikes/collection_effect.h"
#include "game/match3/goals/panel/target_counter.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/kit/utils/collection_utils.h"
#include "game/match3/kit/values/u_random.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_info.h"

#include <pugixml.hpp>

using namespace Velder;

void ColorCollectionGoal::Describe(TypeBuilder<ColorCollectionGoal>& type) {
    type.Field("counter", &ColorCollectionGoal::counter);
    type.Field("collectionEffect", &ColorCollectionGoal::collectionEffect);
}

// Index 2 gives "count_2". SetInfo, the preview and Deserialize all build their keys here, so that
// they meet the same entries.
std::string ColorCollectionGoal::EntryName(int index) {
    return Format(collectionSize_parameter, index);
}

void ColorCollectionGoal::SetInfo(const Ref<LevelGoalInfo>& info, const Ref<SessionInfo>& session,
                                  bool randomizeColors) {
    Project::onSlotContentPrepareToDestroy.Add(this, &ColorCollectionGoal::OnSlotContentPrepareToDestroy);
    // Starts from an empty map, so that a second call keeps no colours from the earlier info.
    colorTarget.Clear();
    const int entries = info->Item(targetCount_parameter)->Int();
    for (int i = 0; i < entries; ++i) {
        const Ref<LevelParameter> entry = info->Item(EntryName(i));
        // With randomized colours, or for an entry that names none, the entry's index serves as
        // the design colour: entry 1 becomes the ItemColor of value 1. Without a session that
        // colour is used as it stands.
        const ItemColor designColor =
            !randomizeColors && entry->ItemColor != ItemColor::Unknown ? entry->ItemColor : static_cast<ItemColor>(i);
        // As the board's own chips: a design colour that the level does not play is looked up as red.
        const ItemColor color = session ? session->colorMask.GetOr(designColor, ItemColor::Red) : designColor;
        colorTarget.Set(color, entry->Int());
    }
}

void ColorCollectionGoal::OnSlotContentPrepareToDestroy(const Ref<ISlotContent>& content) {
    IColored* colored = content ? content->Colored() : nullptr;
    // Other coloured contents do not count towards the goal, only chips do.
    if (!colored || !content.Is<IChip>()) {
        return;
    }
    const ItemColor color = colored->color;
    // A colour that is not asked for reads as 0 and leaves here, as does one that is already done.
    // Amounts therefore never go below zero, and the later At calls find an existing entry.
    if (colorTarget.GetOr(color, 0) < 1) {
        return;
    }
    content->hasBeenCollected = true;
    // GetCurrentCounters fills colorCounters. Until it has run there is no widget to fly to, so
    // the amount drops at once without an icon.
    const Ref<TargetCounterColor> widget = colorCounters.GetOr(color);
    const Ref<CollectionEffect> effect =
        collectionEffect && widget ? Content::Emit<CollectionEffect>(collectionEffect) : nullptr;
    if (!effect) {
        --colorTarget.At(color);
        CheckCompleted(true);
        Control();
        return;
    }
    PlaceOnBoard(effect, content->GetTransform()->Position());
    effect->SetItem(content, ItemColor::Unknown);
    effect->SetTarget(widget->nodeTarget);
    effect->Repaint(color);
    // The amount drops before the flight, so the next chip of this colour already sees the new
    // value. From 3, two chips send icons that carry 2 and 1.
    const int snapshot = --colorTarget.At(color);
    CheckCompleted(false);
    effect->onReach.Add(this, [this, color, snapshot] {
        CheckCompleted(true);
        // The widget is looked up again on landing, because GetCurrentCounters may have replaced
        // the list during the flight. The number then goes to the widget in the present list, not
        // to the one the icon set off for.
        for (const Ref<TargetCounter>& shown : _result) {
            if (const Ref<TargetCounterColor> tinted = shown.As<TargetCounterColor>();
                tinted && tinted->color() == color) {
                Control(tinted, snapshot);
                break;
            }
        }
    });
    effect->Play(true);
}

// IsComplete is true for an empty map, since no amount is above zero, so that case is ruled out
// here and a goal without colours reports nothing. The handler passes false when an icon sets off,
// and true when it lands or when there is no icon.
void ColorCollectionGoal::CheckCompleted(bool sendEvent) {
    if (!colorTarget.empty() && IsComplete() && SessionInfo::current) {
        SessionInfo::current->IsCompleteTarget(sendEvent);
    }
}

bool ColorCollectionGoal::IsComplete() {
    return std::ranges::none_of(colorTarget, [](const auto& entry) { return entry.second > 0; });
}

// The widget's own colour picks the amount, so one method serves the counters of all colours. A
// colour outside the goal reads as 0 and is shown as complete.
void ColorCollectionGoal::ShowValue(const Ref<TargetCounter>& widget) {
    const Ref<TargetCounterColor> tinted = widget.As<TargetCounterColor>();
    if (!tinted) {
        return;
    }
    const int n = colorTarget.GetOr(tinted->color(), 0);
    if (n < 1) {
        tinted->Complete();
    } else {
        tinted->ShowValue(n);
    }
}

// The colour is set before the widget is handed out, because ShowValue and the landing icons both
// identify a widget by it.
Ref<TargetCounterColor> ColorCollectionGoal::MakeWidget(ItemColor color) const {
    const Ref<TargetCounterColor> widget = counter ? Content::GetItem<TargetCounterColor>(counter->Name()) : nullptr;
    if (widget) {
        widget->SetColor(color);
    }
    return widget;
}

// Rebuilds both collections together: _result is the list handed out and searched on landing,
// colorCounters finds an icon's destination. If they held different widgets, an icon would fly to
// one while another changed its number.
std::vector<Ref<TargetCounter>> ColorCollectionGoal::GetCurrentCounters(const Ref<SessionInfo>& session) {
    _result.clear();
    colorCounters.Clear();
    for (const auto& [color, amount] : colorTarget) {
        if (const Ref<TargetCounterColor> widget = MakeWidget(color)) {
            widget->SetGoal(this);
            _result.push_back(widget);
            colorCounters.Set(color, widget);
        }
    }
    return _result;
}

std::vector<Ref<TargetCounter>> ColorCollectionGoal::GetPreviewCounters(const Ref<ILevelGoal>& goal,
                                                                        const Ref<LevelDesign>& design,
                                                                        const Ref<LevelGoalInfo>& info,
                                                                        PreviewType type) {
    std::vector<Ref<TargetCounter>> widgets;
    if (type == PreviewType::Current) {
        // The widgets come from this goal's template, but their colours and amounts come from the
        // running goal, whose numbers may already have gone down.
        const Ref<ColorCollectionGoal> running = goal.As<ColorCollectionGoal>();
        if (!running) {
            return widgets;
        }
        for (const auto& [color, amount] : running->colorTarget) {
            if (const Ref<TargetCounterColor> widget = MakeWidget(color)) {
                running->ShowValue(widget);
                widgets.push_back(widget);
            }
        }
        return widgets;
    }
    if (!info) {
        return widgets;
    }
    std::vector<ItemColor> palette(ItemColorUtils::physiscalColors.begin(), ItemColorUtils::physiscalColors.end());
    if (design && design->randomizeColors) {
        // The seed depends only on the level number and Project::randomSeed, so repeated previews
        // of a level get the same palette while that seed stands.
        Ondrel::GameCore::URandom random(design->number * Project::randomSeed);
        palette = Ondrel::GameCore::Utils::Unsort(palette, &random);
    }
    const int entries = info->Item(targetCount_parameter)->Int();
    // Entries beyond the palette wrap around: with a palette of 6, entry 7 takes the colour at
    // position 1.
    for (int i = 0; i < entries; ++i) {
        const Ref<LevelParameter> entry = info->Item(EntryName(i));
        // A fixed level shows the colours that its entries ask for, as the running level will.
        ItemColor color = palette[static_cast<std::size_t>(i) % palette.size()];
        if (design && !design->randomizeColors && entry->ItemColor != ItemColor::Unknown) {
            color = entry->ItemColor;
        }
        const Ref<TargetCounterColor> widget = MakeWidget(color);
        if (!widget) {
            continue;
        }
        if (type == PreviewType::Target) {
            widget->ShowValue(entry->Int());
        } else {
            // Current previews have returned above, so this branch serves the Complete ones.
            widget->Complete();
        }
        widgets.push_back(widget);
    }
    return widgets;
}

// The chip decides whether the slot matters, but the value is that of hitting the current content,
// which may be something lying over the chip. With a destroy reward of 10, a bare chip of a wanted
// colour is worth 110 and one under a destroyable block also worth 10 gets 310.
int ColorCollectionGoal::GetAssess(const Ref<Slot>& slot) {
    const Ref<IChip> chip = slot->Chip();
    IColored* colored = chip ? chip->Colored() : nullptr;
    if (!colored || !ItemColorUtils::IsPhysicalColor(colored->color) || colorTarget.GetOr(colored->color, 0) < 1) {
        return 0;
    }
    int value = 0;
    const Ref<ISlotContent> current = slot->GetCurrentContent();
    if (IDestroyable* destroyable = current ? current->Destroyable() : nullptr) {
        value = destroyable->DestroyReward() + 100;
    }
    if (current.Is<IBlock>()) {
        value += 200;
    }
    return value;
}

// Writes only the amounts, for example "5,0,12". Finished colours stay in the list as 0, because
// dropping them would shift the later amounts to other entries.
void ColorCollectionGoal::Serialize(pugi::xml_node& element) {
    std::vector<std::string> amounts;
    for (const auto& [color, amount] : colorTarget) {
        amounts.push_back(std::to_string(amount));
    }
    element.append_attribute(collectionSize_XMLattribute) = Strings::Join(amounts, ",").c_str();
}

// Restores the amounts into info, so SetInfo must run afterwards to bring them into colorTarget.
// The colours in the entries are left untouched, an unreadable amount becomes 0, and the number of
// amounts replaces the number of entries.
void ColorCollectionGoal::Deserialize(const pugi::xml_node& element, const Ref<LevelGoalInfo>& info) {
    const pugi::xml_attribute attribute = element.attribute(collectionSize_XMLattribute);
    if (!attribute) {
        throw FormatException("the colour goal's snapshot lacks \"count\"");
    }
    const std::vector<std::string> amounts = Strings::Split(attribute.value(), ',');
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        info->Item(EntryName(static_cast<int>(i)))->SetInt(ParseInt(amounts[i]).value_or(0));
    }
    info->Item(targetCount_parameter)->SetInt(static_cast<int>(amounts.size()));
}

VELDER_REGISTER(ColorCollectionGoal);
