#include "framework/collections/tags/export_configuration.h"

#include "engine/core/reflection/type_builder.h"

using namespace Velder;

namespace Tessaro::Exporter {

VELDER_REGISTER(SceneExporterGroup);

void ExportConfiguration::Describe(TypeBuilder<ExportConfiguration>& type) {
    type.Field("Tags", &ExportConfiguration::Tags);
}
VELDER_REGISTER(ExportConfiguration);

std::vector<Ref<VelderEntity>> ExportConfiguration::FindObjects(const Utils::TagSet& tags) {
    std::vector<Ref<VelderEntity>> entities;
    for (const Ref<Transform>& transform : FindObjectsOfType<Transform>(tags)) {
        entities.push_back(transform->Entity());
    }
    return entities;
}

bool ExportConfiguration::Matches(const Component& component, const Utils::TagSet& tags) {
    const auto configuration = component.GetComponent<ExportConfiguration>();
    return configuration && configuration->Tags.MatchAny(tags);
}

std::optional<Utils::TagSet> ExportConfigurationExtensions::GetExportTags(const Ref<Transform>& transform) {
    const auto configuration = transform->GetComponent<ExportConfiguration>();
    return configuration ? std::optional(configuration->Tags) : std::nullopt;
}

} // namespace Tessaro::Exporter
