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

} // namespace

Ref<CameraModel> CameraParser::Parse(const Ref<Attr>& data) {
    const Ref<AttrDic> dic = data ? data->AsDic() : Make<AttrDic>();
    const std::vector<float> position = ReadFloats(dic, "position", 3);
    const std::vector<float> rotation = ReadFloats(dic, "rotation", 4);
    _model->Init({position[0], position[1], position[2]},
                 Quaternion{rotation[0], rotation[1], rotation[2], rotation[3]});
    return _model;
}

Ref<Attr> CameraParser::Serialize(const Ref<CameraModel>& model) {
    const Vector3 p = model->Position;
    const Quaternion r = model->Rotation;
    return AttrDic::Of({{"position", AttrList::Of({p.x, p.y, p.z})}, {"rotation", AttrList::Of({r.x, r.y, r.z, r.w})}});
}
