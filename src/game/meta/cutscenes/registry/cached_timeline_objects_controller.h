#pragma once

#include "game/meta/cutscenes/registry/timeline_character.h"

/// The map's objects that cutscenes can use, by name. Of several with one name it keeps the last.
class CachedTimelineObjectsController final : public Velder::VelderBehaviour {
public:
    /// Each of these is empty for an unknown name.
    Velder::Ref<TimelineNode> FindNodeByName(const std::string& name) const;
    Velder::Ref<Velder::VelderEntity> FindNodeVelderEntityByName(const std::string& name) const;
    Velder::Ref<TimelineCharacter> FindCharacterByName(const std::string& name) const;
    /// -1 for an unknown name.
    int FindNodeIndexByName(const std::string& name) const;
    int FindCharacterIndexByName(const std::string& name) const;
    std::vector<std::string> GetNodeNames() const;

    void AddNode(const Velder::Ref<TimelineNode>& node, bool overwrite);
    void AddCharacter(const Velder::Ref<TimelineCharacter>& character, bool overwrite);
    void RemoveNode(const Velder::Ref<TimelineNode>& node) { std::erase(Nodes, node); }
    void RemoveCharacter(const Velder::Ref<TimelineCharacter>& character) { std::erase(Characters, character); }

    /// The characters are among the nodes too.
    std::vector<Velder::Ref<TimelineNode>> Nodes;
    std::vector<Velder::Ref<TimelineCharacter>> Characters;
};
