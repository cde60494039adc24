/*
 * Gives a chip its colour and carries that colour through saving and loading. A chip described by
 * the level is painted from its content info, any other with a random colour of the session.
 * Deserialize fills the content info and not the chip, so the colour arrives only with
 * OnSetupByContentInfo.
 */
#include "game/match3/chips/simple_chip.h"

#include "engine/core/reflection/type_builder.h"
#include "game/match3/effects/players/content_animator.h"
#include "game/match3/kit/utils/collection_utils.h"
#include "game/match3/kit/utils/text_utils.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/session/session_info.h"

#include <pugixml.hpp>

void SimpleChip::Describe(Velder::TypeBuilder<SimpleChip>& type) {
    type.Field("color", &SimpleChip::color);
}
VELDER_REGISTER(SimpleChip);

void SimpleChip::OnSetupByContentInfo(const Velder::Ref<Slot>& slot, const Velder::Ref<SlotContent>& info) {
    Repaint(this, info->Item("color")->ItemColor);
}

void SimpleChip::OnSetup(const Velder::Ref<Slot>& slot) {
    Repaint(this, SessionInfo::current->RandomColor());
}

Velder::Routine SimpleChip::Destroying() {
    PlaySound("Destroying");
    // A collected chip plays no clip here and ends after one frame.
    if (!hasBeenCollected) {
        const std::string clip = bombMerged ? "Merging" : "Destroying";
        PlayClip(clip);
        // Holds the routine open until the clip has been seen to its end.
        while (animator && animator->IsPlaying(clip)) {
            co_yield Velder::NextFrame{};
        }
    }
    co_yield Velder::NextFrame{};
}

void SimpleChip::Serialize(pugi::xml_node& xContent) {
    // Saved as the enum's number, so reordering ItemColor would change the colours of stored
    // levels.
    xContent.append_attribute("color") = static_cast<int>(color);
}

void SimpleChip::Deserialize(const pugi::xml_node& xContent, const Velder::Ref<SlotContent>& slotContent) {
    const int value = Ondrel::GameCore::Utils::RequireInt(xContent.attribute("color").as_string());
    slotContent->Item("color")->ItemColor = static_cast<ItemColor>(value);
}
