/*
 * Carries out the side effects special pieces share, in free functions that keep no state of their
 * own. Counters and coins go through the current session's objects, while ageing changes the
 * contents of the cells passed in. Where an object is missing, the work is skipped.
 */
#include "game/match3/chips/special_piece_frame.h"

#include "game/match3/board/slot.h"
#include "game/match3/levels/level_assistant.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/session/session_assistant.h"
#include "game/match3/session/session_info.h"
#include "game/meta/economy/currencies/special_piece.h"

void SpecialPieceFrame::CountCreation(SpecialPiece kind) {
    const Velder::Ref<SessionInfo> session = SessionInfo::current;
    if (!session) {
        return;
    }
    switch (kind) {
    case SpecialPiece::ROCKET:
        ++session->rocketCount;
        break;
    case SpecialPiece::BOMB:
        ++session->bombCount;
        break;
    case SpecialPiece::DISCO_BALL:
        ++session->discoBallCount;
        break;
    case SpecialPiece::AIRPLANE:
        ++session->airplanesCount;
        break;
    case SpecialPiece::NONE:
        break;
    }
}

void SpecialPieceFrame::CollectCoins(SpecialPiece kind, Velder::Vector3 position) {
    const Velder::Ref<SessionInfo> session = SessionInfo::current;
    // The order matters: the session and its rule are tested before the mode is asked of them.
    if (LevelAssistant::fromLevelEditor || !session || !session->rule || !session->rule->IsFinishedMode()) {
        return;
    }
    if (const Velder::Ref<SessionAssistant> assistant = SessionAssistant::main) {
        assistant->CollectCoins(kind, position);
    }
}

void SpecialPieceFrame::AgeContents(const std::vector<Velder::Ref<Slot>>& cells) {
    for (const Velder::Ref<Slot>& cell : cells) {
        if (const Velder::Ref<ISlotContent> content = cell ? cell->GetCurrentContent() : nullptr) {
            // Content with birthDate 5 goes to 4; a cell listed twice would take it to 3.
            --content->birthDate;
        }
    }
}
