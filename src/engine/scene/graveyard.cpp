/*
 * Marks destroyed objects as gone at once but frees them later, from Sweep on: when their last
 * share goes or, after FreeRegardless, even while shares remain, unless they are pinned.
 */
#include "engine/scene/graveyard.h"

namespace Velder {

void Graveyard::Take(Object& object) {
    object.GetLifeline().gone = true;
    _fresh.push_back(&object);
}

void Graveyard::FreeRegardless() {
    _overdue.insert(_overdue.end(), _lingering.begin(), _lingering.end());
    // These stay in _fresh as well, so that the next Sweep gives up their birth share before it
    // deletes what is left.
    _overdue.insert(_overdue.end(), _fresh.begin(), _fresh.end());
    _lingering.clear();
}

void Graveyard::Sweep() {
    for (Object* object : std::exchange(_fresh, {})) {
        if (_lingering.size() == _lingering.capacity()) {
            std::erase_if(_lingering, [](const Weak<Object>& handle) { return !handle.Get(); });
            _lingering.reserve(_lingering.size() * 2);
        }
        // The handle is made first, because giving up the birth share may free the object.
        _lingering.push_back(object);
        Detail::ReleaseBirthShare(*object);
    }

    for (const Weak<Object>& handle : std::exchange(_overdue, {})) {
        Object* object = handle.Get();
        if (object && object->GetLifeline().pins > 0) {
            _lingering.push_back(handle);
        } else if (object) {
            object->GetLifeline().freeing = true;
            delete object;
        }
    }
}

} // namespace Velder
