/*
 * Turns saved attributes into the camera's model and back, as a dictionary with a list of three
 * numbers and one of four.
 */
#include "game/meta/map/camera/camera_parser.h"

#include "framework/data/attributes/attr.h"
#include "game/meta/map/camera/camera_model.h"

#include <vector>

using namespace Velder;
using namespace Tessaro::Attributes;

namespace {

/// Exactly `count` numbers, or all zero.
std::vector<float> ReadFloats(const Ref<AttrDic>& data, std::string_view key, int count) {
    const Ref<Attr> node = data->Get(key);
    // Sized before any check, so the callers can index the result on every path. Three numbers
    // under "rotation" give four zeros, not a partly filled rotation.
    std::vector<float> values(count, 0.f);
    if (!node || !node->IsList() || node->AsList()->Count() != count) {
        return values;
    }
    const Ref<AttrList> list = node->AsList();
    for (int i = 0; i < count; ++i) {
        values[i] = list->Get<float>(i);
    }
    return values;
}

CameraModel::Vec3 ParseVec3(const Ref<AttrDic>& data, std::string_view key) {
    const std::vector<float> xyz = ReadFloats(data, key, 3);
    return {xyz[0], xyz[1], xyz[2]};
}

CameraModel::Quat ParseQuaternion(const Ref<AttrDic>& data, std::string_view key) {
    const std::vector<float> xyzw = ReadFloats(data, key, 4);
    return {xyzw[0], xyzw[1], xyzw[2], xyzw[3]};
}

} // namespace

// Overwrites the model given to the constructor and returns that same object. Null data reads as
// an empty dictionary, which zeroes both fields.
Ref<CameraModel> CameraParser::Parse(const Ref<Attr>& data) {
    const Ref<AttrDic> dic = data ? data->AsDic() : Make<AttrDic>();
    _model->Init(ParseVec3(dic, "position"), ParseQuaternion(dic, "rotation"));
    return _model;
}

// Writes the argument, not the held model, with x, y, z, w in the order that ParseQuaternion
// reads.
Ref<Attr> CameraParser::Serialize(const Ref<CameraModel>& model) {
    const CameraModel::Vec3 p = model->Position;
    const CameraModel::Quat r = model->Rotation;
    return AttrDic::Of({{"position", AttrList::Of({p.x, p.y, p.z})}, {"rotation", AttrList::Of({r.x, r.y, r.z, r.w})}});
}
