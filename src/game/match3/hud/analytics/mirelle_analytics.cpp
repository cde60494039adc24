#include "game/match3/hud/analytics/mirelle_analytics.h"

#include "engine/core/application.h"
#include "engine/core/reflection/type.h"
#include "engine/core/reflection/type_builder.h"

#include <algorithm>

using namespace Velder;

VELDER_REGISTER(IAnalyticsIntegration);
VELDER_REGISTER(IAnalyticsIntegration::Parameters);
VELDER_REGISTER(MirelleAnalytics);

void IAnalyticsIntegration::Parameters::Describe(TypeBuilder<Parameters>& type) {
    type.Field("typeName", &Parameters::typeName);
    type.Field("json", &Parameters::json);
}

const std::vector<const Type*>& IAnalyticsIntegration::AllTypes() {
    static const std::vector<const Type*> types = TypeOf<IAnalyticsIntegration>().ConcreteSubclasses();
    return types;
}

IAnalyticsIntegration::Segmentation IAnalyticsIntegration::KeysToSementation(const std::vector<std::string>& keys) {
    Segmentation segments;
    for (const std::string& key : keys) {
        const std::size_t colon = key.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        const std::size_t next = key.find(':', colon + 1);
        segments.Set(key.substr(0, colon),
                     key.substr(colon + 1, next == std::string::npos ? std::string::npos : next - colon - 1));
    }
    return segments;
}

IAnalyticsIntegration::Parameters IAnalyticsIntegration::Serialize() const {
    return {GetType().FullName(), SettingsToJson()};
}

Ref<IAnalyticsIntegration> IAnalyticsIntegration::Deserialize(const Parameters& parameters) {
    const auto found =
        std::ranges::find_if(AllTypes(), [&](const Type* type) { return type->FullName() == parameters.typeName; });
    if (found == AllTypes().end()) {
        return nullptr;
    }
    const Ref<IAnalyticsIntegration> integration = (*found)->Create().As<IAnalyticsIntegration>();
    integration->SettingsFromJson(parameters.json);
    return integration;
}

void MirelleAnalytics::Describe(TypeBuilder<MirelleAnalytics>& type) {
    type.Field("log", &MirelleAnalytics::log);
    type.Field("parameters", &MirelleAnalytics::parameters);
}

void MirelleAnalytics::Awake() {
    Debug::MessageLogged().Add(&MirelleAnalytics::Log);
    integrations.clear();
    for (const Type* type : IAnalyticsIntegration::AllTypes()) {
        const auto stored =
            std::ranges::find(parameters, type->FullName(), &IAnalyticsIntegration::Parameters::typeName);
        integrations.push_back(stored != parameters.end() ? IAnalyticsIntegration::Deserialize(*stored)
                                                          : type->Create().As<IAnalyticsIntegration>());
    }
    for (const Ref<IAnalyticsIntegration>& integration : integrations) {
        integration->Initialize();
    }
}

void MirelleAnalytics::OnDestroy() {
    Debug::MessageLogged().Remove(&MirelleAnalytics::Log);
}

template <class Visit>
void MirelleAnalytics::Send(Visit send) {
    const Ref<MirelleAnalytics> hub = main;
    if (!hub || !hub->log) {
        return;
    }
    for (const Ref<IAnalyticsIntegration>& integration : hub->integrations) {
        send(*integration);
    }
}

void MirelleAnalytics::Event(const std::string& eventName) {
    Send([&](IAnalyticsIntegration& integration) { integration.Event(eventName); });
}

void MirelleAnalytics::Event(const std::string& eventName, float sum) {
    Send([&](IAnalyticsIntegration& integration) { integration.Event(eventName, sum); });
}

void MirelleAnalytics::Event(const std::string& eventName, const IAnalyticsIntegration::Segmentation& segmentation) {
    Send([&](IAnalyticsIntegration& integration) { integration.Event(eventName, segmentation); });
}

void MirelleAnalytics::Event(const std::string& eventName, const std::vector<std::string>& keys) {
    Send([&](IAnalyticsIntegration& integration) { integration.Event(eventName, keys); });
}

void MirelleAnalytics::Event(const std::string& eventName, float sum, const std::vector<std::string>& keys) {
    Send([&](IAnalyticsIntegration& integration) { integration.Event(eventName, sum, keys); });
}

void MirelleAnalytics::Log(const std::string& condition, const std::string& stackTrace, LogType type) {
    if (type != LogType::Error && type != LogType::Exception) {
        return;
    }
    Event(type == LogType::Error ? "Error" : "Exception",
          std::vector<std::string>{"Condition:" + condition, "Stack Trace:" + stackTrace,
                                   "Version:" + Application::Settings().version});
}
