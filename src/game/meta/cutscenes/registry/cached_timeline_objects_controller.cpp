/*
 * Holds two lists, nodes and characters, and finds their objects by name. The lookups share one
 * linear search, FindItemIndexByName, and adding uses it too, to replace or refuse an object whose
 * name is already listed. The two lists are independent: AddCharacter does not touch the nodes, so
 * an object that belongs in both has to be added to both.
 */
#include "game/meta/cutscenes/registry/cached_timeline_objects_controller.h"

#include "engine/core/reflection/type_builder.h"

using namespace Velder;

namespace {

template <class T>
int FindItemIndexByName(const std::vector<Ref<T>>& list, const std::string& name) {
    for (int i = 0; i < std::ssize(list); ++i) {
        // Empty entries are skipped but still counted, so the result is a position in the full
        // list: in [empty, A], A is at 1.
        if (list[i] && list[i]->Name() == name) {
            return i;
        }
    }
    return -1;
}

template <class T>
Ref<T> FindItemByName(const std::vector<Ref<T>>& list, const std::string& name) {
    const int index = FindItemIndexByName(list, name);
    return index < 0 ? nullptr : list[index];
}

template <class T>
void AddItemToList(std::vector<Ref<T>>& list, const Ref<T>& item, bool overwriteExisting) {
    // The item must not be empty, as its name is read at once.
    if (const int index = FindItemIndexByName(list, item->Name()); index < 0) {
        list.push_back(item);
    } else if (overwriteExisting) {
        // The newcomer takes over the old position, so other indices stay valid. Removal compares
        // the objects and not their names, so a replaced object that unregisters later does not
        // take its successor out.
        list[index] = item;
    }
}

} // namespace

VELDER_REGISTER(CachedTimelineObjectsController);

Ref<TimelineNode> CachedTimelineObjectsController::FindNodeByName(const std::string& name) const {
    return FindItemByName(Nodes, name);
}

Ref<VelderEntity> CachedTimelineObjectsController::FindNodeVelderEntityByName(const std::string& name) const {
    const Ref<TimelineNode> node = FindNodeByName(name);
    return node ? node->Entity() : nullptr;
}

Ref<TimelineCharacter> CachedTimelineObjectsController::FindCharacterByName(const std::string& name) const {
    return FindItemByName(Characters, name);
}

int CachedTimelineObjectsController::FindNodeIndexByName(const std::string& name) const {
    return FindItemIndexByName(Nodes, name);
}

int CachedTimelineObjectsController::FindCharacterIndexByName(const std::string& name) const {
    return FindItemIndexByName(Characters, name);
}

std::vector<std::string> CachedTimelineObjectsController::GetNodeNames() const {
    std::vector<std::string> names;
    for (const Ref<TimelineNode>& node : Nodes) {
        names.push_back(node->Name());
    }
    return names;
}

void CachedTimelineObjectsController::AddNode(const Ref<TimelineNode>& node, bool overwrite) {
    AddItemToList(Nodes, node, overwrite);
}

void CachedTimelineObjectsController::AddCharacter(const Ref<TimelineCharacter>& character, bool overwrite) {
    AddItemToList(Characters, character, overwrite);
}
