/*
 * Reads the built-in value types from data nodes, and holds the integer, enumeration and map key
 * helpers that the ReadValue template calls. Numbers go through ReadNumber, and types made of
 * several numbers through ReadNumbers, which accepts one number for all components or a list. Bad
 * input ends in Fail on the node concerned, and the code after such a call relies on it not
 * returning.
 */
#include "engine/core/reflection/values.h"

#include "engine/core/text/format.h"

#include <span>

namespace Velder {

namespace {

double ReadNumber(const DataNode& node) {
    const std::optional<double> number = ParseDouble(node.Text());
    if (!number) {
        node.Fail("'" + node.text + "' is not a number");
    }
    return *number;
}

/// One number sets all the components; a list sets at least `required` of them.
void ReadNumbers(std::initializer_list<float*> components, std::size_t required, const DataNode& node) {
    if (node.IsScalar()) {
        for (float* component : components) {
            *component = static_cast<float>(ReadNumber(node));
        }
        return;
    }
    const std::vector<DataNode>& items = node.Items();
    // Components beyond a short list keep their values: a Vector3 read from two numbers sets x and
    // y and leaves z alone.
    if (items.size() < required || items.size() > components.size()) {
        node.Fail(Format("expected {0} numbers", components.size()));
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        *components.begin()[i] = static_cast<float>(ReadNumber(items[i]));
    }
}

AnimationCurve ReadKeys(const DataNode& node) {
    AnimationCurve curve;
    for (const DataNode& item : node.Items()) {
        Keyframe& key = curve.keys.emplace_back();
        ReadNumbers({&key.time, &key.value, &key.inTangent, &key.outTangent}, 2, item);
        // Compares with the key before it. Equal times pass, which allows a step in the curve.
        if (curve.keys.size() > 1 && key.time < curve.keys.end()[-2].time) {
            item.Fail("keys must be in order of time");
        }
    }
    // Keys written as just time and value get smoothed tangents, while longer ones keep what they
    // were given. This waits until all keys are in the curve. Keys and children share an index
    // because each item added one key.
    for (std::size_t i = 0; i < curve.keys.size(); ++i) {
        if (node.children[i].children.size() == 2) {
            curve.SmoothTangents(i);
        }
    }
    return curve;
}

} // namespace

void ReadValue(bool& value, const DataNode& node, LoadContext&) {
    const std::optional<bool> flag = ParseBool(node.Text());
    if (!flag) {
        node.Fail("expected true or false");
    }
    value = *flag;
}

void ReadValue(float& value, const DataNode& node, LoadContext&) {
    value = static_cast<float>(ReadNumber(node));
}

void ReadValue(double& value, const DataNode& node, LoadContext&) {
    value = ReadNumber(node);
}

void ReadValue(std::string& value, const DataNode& node, LoadContext&) {
    value = node.Text();
}

void ReadValue(Vector2& value, const DataNode& node, LoadContext&) {
    ReadNumbers({&value.x, &value.y}, 2, node);
}

void ReadValue(Vector3& value, const DataNode& node, LoadContext&) {
    ReadNumbers({&value.x, &value.y, &value.z}, 2, node);
}

void ReadValue(Vector4& value, const DataNode& node, LoadContext&) {
    ReadNumbers({&value.x, &value.y, &value.z, &value.w}, 4, node);
}

void ReadValue(Quaternion& value, const DataNode& node, LoadContext&) {
    Vector3 angles;
    ReadNumbers({&angles.x, &angles.y, &angles.z}, 3, node);
    // A single number has been spread over all three angles, so x and y are dropped here: 90 means
    // a turn of 90 about z, not about every axis.
    value = Quaternion::Euler(node.IsScalar() ? Vector3{0, 0, angles.z} : angles);
}

void ReadValue(Color& value, const DataNode& node, LoadContext&) {
    if (node.IsList()) {
        // Set before reading, so that a list of three numbers gives an opaque colour and a fourth
        // number replaces the 1.
        value.a = 1;
        ReadNumbers({&value.r, &value.g, &value.b, &value.a}, 3, node);
    } else if (const std::optional<Color> color = Color::Parse(node.Text())) {
        value = *color;
    } else {
        node.Fail("'" + node.text + "' is not a colour (a leading # needs quotes)");
    }
}

void ReadValue(Rect& value, const DataNode& node, LoadContext&) {
    ReadNumbers({&value.x, &value.y, &value.width, &value.height}, 4, node);
}

void ReadValue(Bounds& value, const DataNode& node, LoadContext& context) {
    for (const DataNode& member : node.Members()) {
        if (member.key != "center" && member.key != "size") {
            member.Fail("bounds have a center and a size");
        }
        // A member that is not mentioned keeps its value. A single number works for either, so a
        // size of 2 means 2 along each axis.
        ReadValue(member.key == "center" ? value.center : value.size, member, context);
    }
}

void ReadValue(AnimationCurve& value, const DataNode& node, LoadContext&) {
    if (!node.IsScalar()) {
        value = ReadKeys(node);
    } else if (node.text == "linear") {
        value = AnimationCurve::Linear(0, 0, 1, 1);
    } else if (node.text == "smooth") {
        value = AnimationCurve::EaseInOut(0, 0, 1, 1);
    } else {
        // A plain number makes a constant curve: 0.5 becomes one key at time 0 with the value 0.5.
        value.keys = {{0, static_cast<float>(ReadNumber(node))}};
    }
}

void ReadValue(DataNode& value, const DataNode& node, LoadContext&) {
    value = node;
}

namespace Detail {

std::int64_t ReadInteger(const DataNode& node, int bytes, bool isSigned) {
    const std::optional<std::int64_t> number = ParseLong(node.Text());
    if (!number) {
        node.Fail("'" + node.text + "' is not a whole number");
    }
    // One signed byte gives (1 << 7) - 1 = 127 and a lowest value of -128; one unsigned byte gives
    // 255 and 0. Eight bytes are set apart because the shift would overflow, so unsigned 64-bit
    // values also stop at INT64_MAX.
    const std::int64_t highest = bytes == 8 ? INT64_MAX : (std::int64_t{1} << (bytes * 8 - isSigned)) - 1;
    if (*number > highest || *number < (isSigned ? -highest - 1 : 0)) {
        node.Fail(node.text + " is out of range");
    }
    return *number;
}

int ReadEnum(const DataNode& node, const EnumTable& table) {
    // All names are tried with exact case first, so an exact match wins over a name that differs
    // only in case.
    for (const bool ignoreCase : {false, true}) {
        if (const std::optional<int> value = table.ValueOf(node.Text(), ignoreCase)) {
            return *value;
        }
    }
    std::string known;
    for (const auto& [value, name] : table.entries) {
        known += " " + name;
    }
    node.Fail("'" + node.text + "' is not one of" + known);
}

// Wraps a key as a scalar node so that ReadValue can convert it to any key type, with the file and
// line kept for error messages.
DataNode KeyOf(const DataNode& member) {
    return {.kind = DataNode::Kind::Scalar, .text = member.key, .file = member.file, .line = member.line};
}

} // namespace Detail
} // namespace Velder
