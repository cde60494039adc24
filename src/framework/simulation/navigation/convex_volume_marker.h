#pragma once

#include "engine/core/maths/color.h"
#include "engine/scene/velder_behaviour.h"
#include "framework/collections/tags/tag_set.h"
#include "framework/simulation/navigation/nav_mesh.h"

#include <optional>
#include <string>
#include <vector>

namespace Tessaro::Exporter {
class ExportConfiguration;
}

namespace Tessaro::Navigation {

/// Marks a convex area of a navigation mesh: its child entities are the corners, the volume rises `Height` from the
/// lowest of them, and the first export tag names its area.
class ConvexVolumeMarker final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<ConvexVolumeMarker>& type);

    struct ExportData {
        std::vector<NavVector3> Vertices;
        float Hmin = 0;
        float Hmax = 0;
        std::string Area;
        Utils::TagSet Tag;
    };

    Velder::Color Color = Velder::Color::Red;
    float Height = 2;

    /// None while the corners make no hull of three points.
    std::optional<ExportData> GetExportData();
    /// Keeps the earlier data without any corner.
    void CalculateData();
    bool ValidateData() const;
    void Draw(bool valid);

    const std::vector<Velder::Vector3>& Vertices() const { return _vertices; }
    float Min() const { return _min; }
    float Max() const { return _max; }

    /// The hull in the xz plane by gift wrapping: indices into `pts` in hull order, starting at the smallest x. Of
    /// points on one line it keeps the ends.
    static int ConvexHull(const std::vector<Velder::Vector3>& pts, std::vector<int>& outPts);
    static bool Left(const Velder::Vector3& a, const Velder::Vector3& b, const Velder::Vector3& c);
    static bool Cmppt(const Velder::Vector3& a, const Velder::Vector3& b);

private:
    void OnDrawGizmos() override;

    std::vector<Velder::Vector3> _vertices;
    float _min = 0;
    float _max = 0;
    Velder::Ref<Exporter::ExportConfiguration> _exportData;
};

} // namespace Tessaro::Navigation
