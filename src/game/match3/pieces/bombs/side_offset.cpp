/*
 * Keeps the running beams of a line piece in a map by direction and offset, so that a delayed end
 * can find its beam by key alone.
 */
#include "game/match3/pieces/bombs/side_offset.h"

#include "game/match3/effects/bursts/line_explosion_effect.h"

std::vector<Side> LineBeamUtils::SetSides(bool top, bool topRight, bool right, bool bottomRight, bool bottom,
                                          bool bottomLeft, bool left, bool topLeft) {
    std::vector<Side> sides;
    const std::pair<bool, Side> flags[] = {
        {top, Side::Top},       {topRight, Side::TopRight},     {right, Side::Right}, {bottomRight, Side::BottomRight},
        {bottom, Side::Bottom}, {bottomLeft, Side::BottomLeft}, {left, Side::Left},   {topLeft, Side::TopLeft}};
    for (const auto& [set, side] : flags) {
        if (set) {
            sides.push_back(side);
        }
    }
    return sides;
}

void LineBeamUtils::End(LineBeams& beams, SideOffset key) {
    const auto found = beams.find(key);
    // A key without a beam is an ordinary case, so ending a line twice does no harm.
    if (found == beams.end()) {
        return;
    }
    // A beam of another kind is dropped from the map without being told to finish.
    if (const Velder::Ref<ParticleEffect> beam = found->second.As<ParticleEffect>()) {
        beam->Complete();
    }
    beams.erase(found);
}

void LineBeamUtils::Start(LineBeams& beams, SideOffset key, const Velder::Ref<IEffect>& beam) {
    if (const Velder::Ref<LineExplosionEffect> line = beam.As<LineExplosionEffect>()) {
        // The direction is set before Play, so the beam starts already turned.
        line->SetSide(key.Side);
    }
    beam->Play(true);
    beams[key] = beam;
}
