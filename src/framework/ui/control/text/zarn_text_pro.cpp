/*
 * Forwards text and colour to a label on the same entity, which may be a UI label or a world
 * label. All access goes through WithLabel, which finds the label on first use and keeps it.
 */
#include "framework/ui/control/text/zarn_text_pro.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/text/world_label.h"
#include "engine/ui/graphics/label.h"

namespace Tessaro::GUIControl {

using namespace Velder;

void ZarnTextPro::Describe(TypeBuilder<ZarnTextPro>& type) {
    type.Field("Key", &ZarnTextPro::Key);
    type.Field("Parameters", &ZarnTextPro::Parameters);
    type.Field("Effect", &ZarnTextPro::Effect);
    type.Field("_text", &ZarnTextPro::_rawText);
    type.Method("Refresh", &ZarnTextPro::Refresh);
}
VELDER_REGISTER(ZarnTextPro);

// A UI label wins over a world label when both are present. The work is compiled for both kinds,
// so it must return the same type for each.
template <class Work>
auto ZarnTextPro::WithLabel(Work work) const {
    if (!_richTextLabel && !_worldLabel) {
        _richTextLabel = GetComponent<Label>();
        if (!_richTextLabel) {
            _worldLabel = GetComponent<WorldLabel>();
        }
    }
    if (_richTextLabel) {
        return work(*_richTextLabel);
    }
    if (_worldLabel) {
        return work(*_worldLabel);
    }
    throw InvalidOperationException("ZarnTextPro on " + Name() + " has no label beside it");
}

std::string ZarnTextPro::Text() const {
    return WithLabel([](const auto& label) { return label.Text(); });
}

void ZarnTextPro::SetText(std::string text) {
    // Kept so that a later Refresh without a key can show it again; the effect is applied only
    // then, not here.
    _rawText = text;
    ShowText(std::move(text));
}

void ZarnTextPro::ShowText(std::string text) {
    WithLabel([&](auto& label) { label.SetText(std::move(text)); });
}

Color ZarnTextPro::GetColor() const {
    return WithLabel([](const auto& label) { return label.GetColor(); });
}

void ZarnTextPro::SetColor(Color color) {
    WithLabel([&](auto& label) { label.SetColor(color); });
}

} // namespace Tessaro::GUIControl
