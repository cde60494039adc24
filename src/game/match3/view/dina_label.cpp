/*
 * Builds a text by replacing placeholders with values from a shared table of functions, and writes
 * it to the text components found on the entity. The first label to wake fills the table, and the
 * functions run at each refresh, so the values are current. A refresh comes on enabling, from the
 * item counter's event and, with `update` set, from a timer.
 */
#include "game/match3/view/dina_label.h"

#include "engine/core/application.h"
#include "engine/core/exception.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/text/world_label.h"
#include "engine/ui/graphics/label.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/text/tq_text.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "game/match3/hud/item_counter.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/session/session_info.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/lives/lives_manager.h"
#include "game/meta/model/player_model.h"

#include <regex>

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::TQText;
using Tessaro::GUIControl::ZarnTextPro;

VELDER_REGISTER(DinaLabel::Mask);
VELDER_REGISTER(DinaLabel);

void DinaLabel::Mask::Describe(TypeBuilder<Mask>& type) {
    type.Field("key", &Mask::key);
    type.Field("value", &Mask::value);
    type.Field("item", &Mask::item);
}

void DinaLabel::Describe(TypeBuilder<DinaLabel>& type) {
    type.Field("localized", &DinaLabel::localized);
    type.Field("richText", &DinaLabel::richText);
    type.Field("key", &DinaLabel::key);
    type.Field("text", &DinaLabel::text);
    type.Field("update", &DinaLabel::update);
    type.Field("delay", &DinaLabel::delay);
    type.Field("masks", &DinaLabel::masks);
}

namespace {

// Throws instead of returning null, so the words below can use the result directly.
Ref<PlayerManager> Hub() {
    const Ref<PlayerManager> hub = Services::Resolve<PlayerManager>({}, nullptr);
    if (!hub) {
        throw InvalidOperationException("Could not find PlayerManager");
    }
    return hub;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that contains `from` cannot
    // loop for ever. `from` must not be empty; the braces added by UpdateLabel ensure that.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

} // namespace

// `emplace` keeps a word already registered under the same name. The keys must match the masks'
// values letter for letter, spelling included.
void DinaLabel::Initialize() {
    words.emplace("CurrentLevel", [] { return std::to_string(LevelDesign::selected->number); });
    words.emplace("CurrentMoves", [] { return std::to_string(SessionInfo::current->GetMovesCount()); });
    words.emplace("LifesCount", [] { return std::to_string(Hub()->LivesManager->LivesAmount()); });
    // A stored level of 0 is shown as 1.
    words.emplace("Curent User Level", [] { return std::to_string(Hub()->PlayerModel->Level + 1); });
    words.emplace("ProductName", [] { return Application::Settings().productName; });
    words.emplace("ProductVersion", [] { return Application::Settings().version; });
    words.emplace("ProductCompany", [] { return Application::Settings().companyName; });
    initialized = true;
}

std::string DinaLabel::GetItemWord(const std::string& key) {
    static const std::regex itemWordFormat("^([A-Za-z]+):([A-Za-z]+)");
    std::smatch match;
    if (std::regex_search(key, match, itemWordFormat) && match[1] == "item") {
        return {};
    }
    return "{N/A}";
}

void DinaLabel::Awake() {
    if (!initialized) {
        Initialize();
    }
    ItemCounter::refresh.Add(this, &DinaLabel::UpdateLabel);
    _label = Entity()->GetComponent<Label>();
    _textMesh = Entity()->GetComponent<WorldLabel>();
    _textPro = Entity()->GetComponent<ZarnTextPro>();
    _tqText = Entity()->GetComponent<TQText>();
}

void DinaLabel::OnEnable() {
    UpdateLabel();
}

void DinaLabel::Update() {
    // Refreshes from OnEnable or the event do not reset this timer.
    if (update && Time::UnscaledNow() - _lastTime >= delay) {
        _lastTime = Time::UnscaledNow();
        UpdateLabel();
    }
}

void DinaLabel::UpdateLabel() {
    std::string shown = text;
    // Masks work one after another on the same text, so a value that contains a later mask's
    // placeholder is replaced in turn. With key `moves`, value `CurrentMoves` and 12 moves, "Left:
    // {moves}" becomes "Left: 12".
    for (const Mask& mask : masks) {
        const auto word = words.find(mask.value);
        // Item masks need no entry in the table. The others are checked here because `word` is
        // dereferenced below, even when the text lacks their placeholder.
        if (!mask.item && word == words.end()) {
            throw KeyNotFoundException("The label " + Name() + " shows the unknown word " + mask.value);
        }
        shown = ReplaceAll(shown, "{" + mask.key + "}", mask.item ? GetItemWord(mask.key) : word->second());
    }
    Set(shown);
}

// `text` stays the template, so GetText does not return what is set here, and the next refresh
// overwrites it.
void DinaLabel::Set(const std::string& shown) {
    // Both lookups may have found the same component; it is then set once, further down.
    if (_label && _label != _tqText) {
        _label->SetText(shown);
    }
    if (_textMesh) {
        _textMesh->SetText(shown);
    }
    if (_textPro) {
        _textPro->SetText(shown);
    }
    if (_tqText) {
        _tqText->SetText(shown);
    }
}
