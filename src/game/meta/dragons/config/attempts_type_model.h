#pragma once

#include "game/meta/model/type_table.h"

class AttemptTypeModel final : public Velder::Object {
public:
    int DragonsOwned = 0;
    /// The unlucky breeding with this number gives a new dragon by force.
    int Attempts = 0;
};

/// How long bad luck in breeding may last, by the size of the player's collection.
class AttemptsTypeModel final : public TypeTable<int, AttemptTypeModel> {
public:
    using TypeTable::TypeTable;

    /// Empty unless a row has exactly this number.
    Velder::Ref<AttemptTypeModel> GetAttempsByDragonAmount(int dragonsOwned) const { return _rows.GetOr(dragonsOwned); }
};
