/*
 * Parses one property's key frames and evaluates them at a time. Read brings all three written
 * forms to one list of keys ordered by time, then converts each value to numbers where it can; a
 * track is either all numbers or all other values. NumbersAt and KeyAt rely on that list being
 * sorted and never empty.
 */
#include "engine/animation/clip/key_track.h"

#include "engine/core/maths/color.h"
#include "engine/core/maths/maths.h"
#include "engine/core/reflection/enum_names.h"
#include "engine/core/text/format.h"
#include "engine/core/text/strings.h"
#include "engine/tween/animated_field.h"

#include <algorithm>

namespace Velder {
namespace {

/// Gives how many numbers were written, or 0 for a value of another kind.
int ReadNumbers(KeyTrack::Key& key, const PropertyPath& path) {
    const DataNode& node = key.written;
    if (node.IsList()) {
        // Numbers left out matter when another key of the track gives more, since the longest key
        // sets the track's count. A color written with three numbers then gets an alpha of 1, and
        // a scale of [2, 2] gets a z of 1.
        key.numbers = {0, 0, path.field == "scale" ? 1.f : 0.f, 1};
        int count = 0;
        for (const DataNode& item : node.Items()) {
            const std::optional<float> number = ParseFloat(item.Text());
            if (!number || count == 4) {
                item.Fail("expected up to four numbers");
            }
            NumberAt(key.numbers, count++) = *number;
        }
        return count;
    }
    if (const std::optional<float> number = ParseFloat(node.Text())) {
        // A lone number fills every axis, so `scale: 2` is uniform and `position.y: 5` finds its 5
        // at y. A rotation without an axis turns about z only: 90 gives (0, 0, 90, 0).
        const float others = path.field == "rotation" && path.axis < 0 ? 0 : *number;
        key.numbers = {others, others, *number, others};
        return 1;
    }
    if (const std::optional<bool> flag = ParseBool(node.Text())) {
        key.numbers.x = *flag ? 1 : 0;
        // A flag has nothing between off and on, so this replaces the ease that was written.
        key.ease = Ease::Step;
        return 1;
    }
    if (const std::optional<Color> color = Color::Parse(node.Text())) {
        key.numbers = {color->r, color->g, color->b, color->a};
        return 4;
    }
    return 0;
}

/// The member's name is a time and, after a space, an optional ease.
KeyTrack::Key ReadTimedKey(const DataNode& member, Ease defaultEase) {
    const std::vector<std::string> words = Strings::Split(member.key, ' ', true);
    const std::optional<float> time = words.empty() ? std::nullopt : ParseFloat(words[0]);
    const std::optional<Ease> ease = words.size() > 1 ? ParseEnum<Ease>(words[1]) : defaultEase;
    if (!time || *time < 0 || !ease || words.size() > 2) {
        member.Fail("\"" + member.key + "\" is not a time with an optional ease");
    }
    return {*time, *ease, {}, member};
}

} // namespace

KeyTrack KeyTrack::Read(const DataNode& node, Ease defaultEase, std::optional<float> length) {
    KeyTrack track;
    track.name = node.key;
    track.path = PropertyPath::Parse(node.key);
    if (node.IsMap()) {
        for (const DataNode& member : node.Members()) {
            track.keys.push_back(ReadTimedKey(member, defaultEase));
        }
        std::ranges::stable_sort(track.keys, {}, &Key::time);
    } else if (node.IsList()) {
        if (!length) {
            node.Fail("a list of values needs the clip's length");
        }
        // Three values over a length of 1 have two intervals and land at 0, 0.5 and 1. The lower
        // bound of 1 avoids dividing by zero for a single value, which lands at 0.
        const float intervals = std::max<float>(node.Items().size() - 1.f, 1);
        for (const DataNode& item : node.Items()) {
            track.keys.push_back({*length * (track.keys.size() / intervals), defaultEase, {}, item});
        }
    } else {
        track.keys.push_back({0, defaultEase, {}, node});
    }
    if (track.keys.empty()) {
        node.Fail("expected at least one key");
    }

    for (Key& key : track.keys) {
        const int count = ReadNumbers(key, track.path);
        // The first key is exempt because the count is still 0 before it has been read.
        if (&key != &track.keys.front() && (count == 0) != (track.numberCount == 0)) {
            key.written.Fail("the keys of " + track.name + " mix numbers with other values");
        }
        track.numberCount = std::max(track.numberCount, count);
    }
    return track;
}

Vector4 KeyTrack::NumbersAt(float time) const {
    const Key& from = KeyAt(time);
    // Before the first key and from the last one on, the value is held. Past this point a
    // following key exists.
    if (&from == &keys.back() || time <= from.time) {
        return from.numbers;
    }
    const Key& to = (&from)[1];
    // The ease belongs to the key being approached. From 0 at time 0 to 10 at time 2, a linear
    // ease gives 2.5 at time 0.5.
    const float progress = EvaluateEase(to.ease, Maths::InverseLerp(from.time, to.time, time));
    return from.numbers + (to.numbers - from.numbers) * progress;
}

const KeyTrack::Key& KeyTrack::KeyAt(float time) const {
    // Finds the first key later than `time`, so a key counts as reached at its exact time, and of
    // several keys at one time the last wins.
    const auto next = std::ranges::upper_bound(keys, time, {}, &Key::time);
    return next == keys.begin() ? *next : next[-1];
}

} // namespace Velder
