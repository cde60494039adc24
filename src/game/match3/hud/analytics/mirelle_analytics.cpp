/*
 * Fans events out from static calls to one integration object per concrete integration type, and
 * turns integration settings into JSON and back. Awake builds the integrations from the stored
 * parameters, falling back to defaults, and only then initializes them. Each static Event overload
 * goes through Send, which reaches the live hub through main and drops the event when there is
 * none or when logging is off. Log feeds the same path from the application's message log. For
 * storage, Serialize reads the described fields through reflection, and Deserialize rebuilds an
 * object by way of a DataNode tree.
 */
#include "game/match3/hud/analytics/mirelle_analytics.h"

#include "engine/core/application.h"
#include "engine/core/reflection/data_node.h"
#include "engine/core/reflection/members.h"
#include "engine/core/reflection/type.h"
#include "engine/core/reflection/type_builder.h"
#include "game/match3/kit/json/json_utility.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <typeinfo>

using namespace Velder;
using Ondrel::GameCore::JsonValue;
namespace JSONUtility = Ondrel::GameCore::JSONUtility;

VELDER_REGISTER(IAnalyticsIntegration);
VELDER_REGISTER(IAnalyticsIntegration::Parameters);
VELDER_REGISTER(MirelleAnalytics);

void IAnalyticsIntegration::Parameters::Describe(TypeBuilder<Parameters>& type) {
    type.Field("typeName", &Parameters::typeName);
    type.Field("json", &Parameters::json);
}

const std::vector<const Type*>& IAnalyticsIntegration::AllTypes() {
    // Gathered once, on the first call; a type registered after that would not be seen. Later
    // calls return the same vector, so iterators taken from separate calls can be compared, as
    // Deserialize does.
    static const std::vector<const Type*> types = TypeOf<IAnalyticsIntegration>().ConcreteSubclasses();
    return types;
}

IAnalyticsIntegration::Segmentation IAnalyticsIntegration::KeysToSementation(const std::vector<std::string>& keys) {
    Segmentation segments;
    for (const std::string& key : keys) {
        // A key without a colon has no value to give and is skipped, not stored with an empty one.
        const std::size_t colon = key.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        // For "a:b:c" the colons are at 1 and 3, so the value has length 3 - 1 - 1 = 1 and is "b".
        // For "a:b" there is no second colon and the value runs to the end.
        const std::size_t next = key.find(':', colon + 1);
        segments.Set(key.substr(0, colon),
                     key.substr(colon + 1, next == std::string::npos ? std::string::npos : next - colon - 1));
    }
    return segments;
}

namespace {

/// Stored settings are plain values: they refer to nothing outside themselves.
class SettingsContext final : public LoadContext {
public:
    // There is no return statement, so this relies on Fail leaving by an exception.
    Ref<Object> ReadObject(const DataNode& node, const Type&) override {
        node.Fail("The stored settings of an analytics integration hold no references");
    }
};

// Rebuilds a JSON value as the node tree that ReadFields takes, calling itself for nested values.
// {"a":[1,2]} becomes a Map node with one List child keyed "a", which has two Scalar children, "1"
// and "2", with empty keys.
DataNode ToNode(const JsonValue& value, std::string key = {}) {
    DataNode node;
    node.key = std::move(key);
    node.file = "stored analytics settings";
    switch (value.kind) {
    case JsonValue::Kind::Null:
        // Null sets neither kind nor text, so the node keeps its default kind.
        break;
    case JsonValue::Kind::Text:
        node.kind = DataNode::Kind::Scalar;
        node.text = value.text;
        break;
    case JsonValue::Kind::Bool:
    case JsonValue::Kind::Integer:
    case JsonValue::Kind::Number:
        // JSON writes numbers without regard to the locale, as the data files do.
        node.kind = DataNode::Kind::Scalar;
        node.text = JSONUtility::Serialize(value);
        break;
    case JsonValue::Kind::List:
        node.kind = DataNode::Kind::List;
        for (const JsonValue& item : value.items) {
            node.children.push_back(ToNode(item));
        }
        break;
    case JsonValue::Kind::Map:
        node.kind = DataNode::Kind::Map;
        for (const auto& [name, member] : value.members) {
            node.children.push_back(ToNode(member, name));
        }
        break;
    }
    return node;
}

/// The field's value when it is a flag, a whole number, a number or a text; nothing for any other kind.
std::optional<JsonValue> PlainValue(const Field& field, const Object& object) {
    // The reading lambda captures nothing and gets its state through the untyped context pointer.
    // This struct is that state: the field's type going in, the converted value coming out.
    struct Capture {
        const std::type_info& type;
        std::optional<JsonValue> json;
    } capture{*field.valueType, {}};
    // The type comparison must come before each cast, since value is an untyped pointer. Types
    // have to match exactly: an enum or an unsigned number matches no branch and leaves json
    // empty.
    const auto read = [](void* value, void* context) {
        Capture& captured = *static_cast<Capture*>(context);
        if (captured.type == typeid(bool)) {
            captured.json = JsonValue(*static_cast<const bool*>(value));
        } else if (captured.type == typeid(int)) {
            captured.json = JsonValue(*static_cast<const int*>(value));
        } else if (captured.type == typeid(std::int64_t)) {
            captured.json = JsonValue(*static_cast<const std::int64_t*>(value));
        } else if (captured.type == typeid(float)) {
            captured.json = JsonValue(static_cast<double>(*static_cast<const float*>(value)));
        } else if (captured.type == typeid(double)) {
            captured.json = JsonValue(*static_cast<const double*>(value));
        } else if (captured.type == typeid(std::string)) {
            captured.json = JsonValue(*static_cast<const std::string*>(value));
        }
    };
    // Edit hands the lambda a mutable pointer, but the lambda only reads through it, so the const
    // object is left unchanged.
    field.Edit(field.Owner().Cast(&object), read, &capture);
    return capture.json;
}

} // namespace

IAnalyticsIntegration::Parameters IAnalyticsIntegration::Serialize() const {
    JsonValue settings = JsonValue::Map();
    // Fields for which PlainValue returns nothing, such as lists and references, are left out
    // without an error, so the stored text may cover only part of the object.
    for (const Field* field : GetType().Fields()) {
        if (std::optional<JsonValue> value = PlainValue(*field, *this)) {
            settings.members.emplace_back(field->name, std::move(*value));
        }
    }
    return {GetType().FullName(), JSONUtility::Serialize(settings)};
}

Ref<IAnalyticsIntegration> IAnalyticsIntegration::Deserialize(const Parameters& parameters) {
    // The type is looked up before the JSON is parsed, so an unknown type name gives null even
    // when its settings are malformed.
    const auto found =
        std::ranges::find_if(AllTypes(), [&](const Type* type) { return type->FullName() == parameters.typeName; });
    if (found == AllTypes().end()) {
        return nullptr;
    }
    const JsonValue settings = JSONUtility::Deserialize(parameters.json.empty() ? "{}" : parameters.json);
    // Text such as "[1]" is valid JSON but has no named members to match with fields. The
    // exception is of the type that Awake catches.
    if (settings.kind != JsonValue::Kind::Map) {
        throw FormatException("The stored settings of " + parameters.typeName + " are not a JSON object");
    }
    const Ref<IAnalyticsIntegration> integration = (*found)->Create().As<IAnalyticsIntegration>();
    SettingsContext context;
    ReadFields(*integration, ToNode(settings), context);
    return integration;
}

void MirelleAnalytics::Describe(TypeBuilder<MirelleAnalytics>& type) {
    type.Field("log", &MirelleAnalytics::log);
    type.Field("parameters", &MirelleAnalytics::parameters);
}

void MirelleAnalytics::Awake() {
    Debug::MessageLogged().Add(&MirelleAnalytics::Log);
    integrations.clear();
    // The loop runs over the known types, not the stored entries. Each type therefore gets exactly
    // one integration, an entry with an unknown type name is ignored, and of two entries for one
    // type the first is used.
    for (const Type* type : IAnalyticsIntegration::AllTypes()) {
        const auto stored =
            std::ranges::find(parameters, type->FullName(), &IAnalyticsIntegration::Parameters::typeName);
        Ref<IAnalyticsIntegration> integration;
        if (stored != parameters.end()) {
            // Settings that cannot be read leave the integration with its defaults rather than without it.
            try {
                // When this throws, the assignment does not happen and integration stays null,
                // which leads to the default object below. Only FormatException is caught; other
                // exceptions leave Awake.
                integration = IAnalyticsIntegration::Deserialize(*stored);
            } catch (const FormatException& unreadable) {
                Debug::LogError("The stored settings of " + type->FullName() + " were not used: " + unreadable.what());
            }
        }
        integrations.push_back(integration ? integration : type->Create().As<IAnalyticsIntegration>());
    }
    // A separate loop, so the list is complete before the first Initialize runs.
    for (const Ref<IAnalyticsIntegration>& integration : integrations) {
        integration->Initialize();
    }
}

void MirelleAnalytics::OnDestroy() {
    // Undoes the Add in Awake. Log is static, so its registration is not tied to the lifetime of
    // this object.
    Debug::MessageLogged().Remove(&MirelleAnalytics::Log);
}

template <class Visit>
void MirelleAnalytics::Send(Visit send) {
    // Callers need not check for a hub: without one the event is dropped, not queued for later.
    const Ref<MirelleAnalytics> hub = main;
    if (!hub || !hub->log) {
        return;
    }
    // The list is walked in place, so an integration must not add or remove entries while it
    // handles an event.
    for (const Ref<IAnalyticsIntegration>& integration : hub->integrations) {
        send(*integration);
    }
}

void MirelleAnalytics::Event(const std::string& eventName) {
    Send([&](IAnalyticsIntegration& integration) { integration.Event(eventName); });
}

void MirelleAnalytics::Event(const std::string& eventName, float sum) {
    // An integration that does not override this form gets the bare event through the base class,
    // without the sum.
    Send([&](IAnalyticsIntegration& integration) { integration.Event(eventName, sum); });
}

void MirelleAnalytics::Event(const std::string& eventName, const IAnalyticsIntegration::Segmentation& segmentation) {
    Send([&](IAnalyticsIntegration& integration) { integration.Event(eventName, segmentation); });
}

void MirelleAnalytics::Event(const std::string& eventName, const std::vector<std::string>& keys) {
    Send([&](IAnalyticsIntegration& integration) { integration.Event(eventName, keys); });
}

void MirelleAnalytics::Event(const std::string& eventName, float sum, const std::vector<std::string>& keys) {
    // The base class turns the keys into segments and passes on the name and segments, so the sum
    // reaches only integrations that override this form.
    Send([&](IAnalyticsIntegration& integration) { integration.Event(eventName, sum, keys); });
}

void MirelleAnalytics::Log(const std::string& condition, const std::string& stackTrace, LogType type) {
    if (type != LogType::Error && type != LogType::Exception) {
        return;
    }
    // The filter above leaves two types, so whatever is not Error is Exception. Spelling out the
    // vector selects the overload that takes keys.
    Event(type == LogType::Error ? "Error" : "Exception",
          std::vector<std::string>{"Condition:" + condition, "Stack Trace:" + stackTrace,
                                   "Version:" + Application::Settings().version});
}
