/*
 * Reads a timeline's tracks from data and works out its length. Each member of `tracks` becomes
 * one track: its kind is found by name, and `TrackAsset::Read` takes the rest.
 */
#include "engine/timeline/timeline.h"

#include "engine/core/reflection/type_builder.h"

#include <algorithm>

namespace Velder {
namespace {

const Type* FindTrackType(const std::string& name) {
    // The bare name is tried first; "Activation" goes on to find `ActivationTrack`. A type that is
    // no track, or cannot be created, is passed over.
    for (const char* ending : {"", "Track", "PlayableTrack"}) {
        if (const Type* type = Type::Find(name + ending);
            type && type->IsA(TypeOf<TrackAsset>()) && type->CanCreate()) {
            return type;
        }
    }
    return nullptr;
}

} // namespace

void Timeline::Describe(TypeBuilder<Timeline>& type) {
    type.Field("tracks", &Timeline::_tracks);
    type.Field("duration", &Timeline::_duration);
}
VELDER_REGISTER(Timeline);

void Timeline::TrackList::ReadData(const DataNode& node, LoadContext& context) {
    list.clear();
    for (const DataNode& member : node.Members()) {
        // What follows a `#` only keeps keys apart: "Activation#2" gives the name "Activation",
        // which is also the kind unless `type` is written.
        const std::string name = member.key.substr(0, member.key.find('#'));
        const DataNode* written = member.Find("type");
        const std::string typeName = written ? written->Text() : name;
        const Type* type = FindTrackType(typeName);
        if (!type) {
            member.Fail("there is no kind of track named " + typeName);
        }
        const Ref<TrackAsset> track = type->Create().As<TrackAsset>();
        track->SetName(name);
        track->Read(member, context);
        list.push_back(track);
    }
}

double Timeline::Duration() const {
    double duration = _duration;
    for (const Ref<TrackAsset>& track : Tracks()) {
        for (const Ref<TimelineClip>& clip : track->Clips()) {
            // Every clip counts, since the last to start need not be the last to end.
            duration = track->muted ? duration : std::max(duration, clip->End());
        }
    }
    return duration;
}

} // namespace Velder
