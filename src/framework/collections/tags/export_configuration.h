#pragma once

#include "engine/scene/velder_behaviour.h"
#include "framework/collections/tags/tag_set.h"

#include <optional>

namespace Tessaro::Exporter {

/// Marks the tag fields that an editor should offer as export tags.
struct ExportTagSetAttribute {};

/// Groups entities for an editor's scene export; it does nothing in the game.
class SceneExporterGroup final : public Velder::VelderBehaviour {};

/// Tags an entity for the conversion of a scene into a multiplayer scene.
class ExportConfiguration final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<ExportConfiguration>& type);

    /// The active entities that have any of the tags.
    static std::vector<Velder::Ref<Velder::VelderEntity>> FindObjects(const Utils::TagSet& tags);

    /// The components of a class on such entities.
    template <class T>
    static std::vector<Velder::Ref<T>> FindObjectsOfType(const Utils::TagSet& tags) {
        std::vector<Velder::Ref<T>> found = Velder::FindObjectsOfType<T>();
        std::erase_if(found, [&](const Velder::Ref<T>& component) { return !Matches(*component, tags); });
        return found;
    }

    Utils::TagSet Tags;

private:
    static bool Matches(const Velder::Component& component, const Utils::TagSet& tags);
};

namespace ExportConfigurationExtensions {

/// None for an entity without an `ExportConfiguration`.
std::optional<Utils::TagSet> GetExportTags(const Velder::Ref<Velder::Transform>& transform);

} // namespace ExportConfigurationExtensions

} // namespace Tessaro::Exporter
