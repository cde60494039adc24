/*
 * Reads a track with its clips, keeps the clips sorted by start, and gives each one's weight at a
 * time. `Read` passes each written clip to `ReadClip`, which checks it and stores it through
 * `AddClip`. `WeightAt` relies on the order, as it looks for blends only in the clips next to the
 * one asked about.
 */
#include "engine/timeline/track_asset.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/velder_entity.h"

#include <algorithm>

namespace Velder {

void TrackAsset::Read(const DataNode& node, LoadContext& context) {
    for (const DataNode& member : node.Members()) {
        if (member.key == "clips") {
            for (const DataNode& clip : member.Items()) {
                ReadClip(clip, context);
            }
        } else if (member.key == "bind") {
            bindingName = member.Text();
        } else if (member.key == "muted") {
            ReadValue(muted, member, context);
        } else if (member.key != "type") {
            ReadField(*this, member, context);
        }
    }
    OnLoaded();
}

void TrackAsset::ReadClip(const DataNode& node, LoadContext& context) {
    const DataNode* typeName = node.Find("type");
    const Type* type = typeName ? Type::Find(typeName->Text()) : &ClipType();
    if (!type || !type->CanCreate() || !type->IsA(ClipType())) {
        node.Fail("expected a clip of a registered class that derives from " + ClipType().Name());
    }
    const Ref<PlayableAsset> asset = type->Create().As<PlayableAsset>();

    TimelineClip timing;
    // Without `at`, a clip follows the one with the latest start, not the one written before it:
    // after clips at 5 and then at 0, each 1 long, the next starts at 6.
    timing.start = _clips.empty() ? 0 : _clips.back()->End();
    // Kept optional so that a written 0 differs from no `for` at all.
    std::optional<double> duration;
    for (const DataNode& member : node.Members()) {
        if (member.key == "at") {
            ReadValue(timing.start, member, context);
        } else if (member.key == "for") {
            ReadValue(duration, member, context);
        } else if (member.key == "easeIn" || member.key == "easeOut") {
            ReadValue(member.key == "easeIn" ? timing.easeIn : timing.easeOut, member, context);
        } else if (member.key != "type") {
            // The asset's own fields come first; other keys go to its settings, if it has any.
            ReadField(asset->Settings() && !type->FindField(member.key) ? *asset->Settings() : *asset, member, context);
        }
    }
    if (timing.start < 0 || duration.value_or(0) < 0) {
        node.Fail("a clip's times cannot be negative");
    }
    asset->OnLoaded();

    // The default duration is asked for only now, because it may depend on the fields just read.
    const Ref<TimelineClip> clip = AddClip(asset, timing.start, duration.value_or(asset->DefaultDuration()));
    clip->easeIn = timing.easeIn;
    clip->easeOut = timing.easeOut;
}

Ref<TimelineClip> TrackAsset::AddClip(const Ref<PlayableAsset>& asset, double start, double duration) {
    const Ref<TimelineClip> clip = Make<TimelineClip>();
    clip->asset = asset;
    clip->start = start;
    clip->duration = duration;
    // Among equal starts the new clip goes last. Nothing sorts again later, so `start` must be
    // final here.
    _clips.insert(std::ranges::upper_bound(_clips, start, {}, [](const auto& other) { return other->start; }), clip);
    return clip;
}

float TrackAsset::WeightAt(int clipIndex, double time) const {
    const TimelineClip& clip = *_clips.at(clipIndex);
    // The end is exclusive, so of two clips that touch only the later one counts. The start always
    // belongs to the clip, which gives one of zero length its single moment.
    if (time < clip.start || (time >= clip.End() && time != clip.start)) {
        return 0;
    }
    double rise = clip.easeIn;
    double fall = clip.easeOut;
    if (clip.asset->Caps() & ClipCaps::Blending) {
        // Only clips that overlap in a staggered way blend; one that lies wholly inside another has its full weight.
        const auto overlap = [](const TimelineClip& first, const TimelineClip& second) {
            const double shared = first.End() - second.start;
            // Clips from 0 to 3 and from 2 to 5 share 1 second; at 2.25 they weigh 0.75 and 0.25
            // if they have no easing.
            return shared > 1e-9 && first.start < second.start && first.End() < second.End() ? shared : 0;
        };
        if (clipIndex > 0) {
            rise = std::max(rise, overlap(*_clips[clipIndex - 1], clip));
        }
        if (clipIndex + 1 < std::ssize(_clips)) {
            fall = std::max(fall, overlap(clip, *_clips[clipIndex + 1]));
        }
    }
    // A length of 0 gives 1 without dividing. The two ramps multiply: 2 seconds with both eases at
    // 2 weigh 0.25 in the middle.
    const auto ramp = [](double elapsed, double length) { return elapsed < length ? elapsed / length : 1; };
    return static_cast<float>(ramp(time - clip.start, rise) * ramp(std::max(clip.End() - time, 0.0), fall));
}

const Type& TrackAsset::BindingType() const {
    return TypeOf<VelderEntity>();
}

} // namespace Velder
