#pragma once

#include "engine/core/debug.h"
#include "engine/core/ordered_map.h"
#include "game/match3/kit/content/sds_mask.h"
#include "game/match3/kit/content/velder_behaviour_assistant.h"

namespace Velder {
class Type;
}

/// One analytics service that the board scene reports to. Concrete ones are found by their type.
class IAnalyticsIntegration : public Velder::Object {
public:
    using Segmentation = Velder::OrderedMap<std::string, std::string>;

    /// The stored settings of one integration.
    struct Parameters {
        static void Describe(Velder::TypeBuilder<Parameters>& type);

        Parameters() = default;
        Parameters(std::string typeName, std::string json) : typeName(std::move(typeName)), json(std::move(json)) {}

        std::string typeName;
        std::string json;
    };

    /// Every concrete integration there is, in a stable order.
    static const std::vector<const Velder::Type*>& AllTypes();
    /// "name:value" keys as segments; what follows a second ":" is dropped.
    static Segmentation KeysToSementation(const std::vector<std::string>& keys);
    /// None when no integration has that type name. Throws `FormatException` for settings that are no JSON
    /// object or that name a field the integration lacks or cannot hold.
    static Velder::Ref<IAnalyticsIntegration> Deserialize(const Parameters& parameters);

    virtual void Initialize() {}
    virtual std::string GetName() const = 0;
    virtual void Event(const std::string& eventName) = 0;
    virtual void Event(const std::string& eventName, float sum) { Event(eventName); }
    virtual void Event(const std::string& eventName, const Segmentation& segmentation) { Event(eventName); }
    virtual void Event(const std::string& eventName, const std::vector<std::string>& keys) {
        Event(eventName, KeysToSementation(keys));
    }
    virtual void Event(const std::string& eventName, float sum, const std::vector<std::string>& keys) {
        Event(eventName, KeysToSementation(keys));
    }

    /// The described fields that hold flags, whole numbers, numbers or texts, as a JSON object.
    Parameters Serialize() const;
};

/// Hands the board scene's events, and the errors that the application logs, to every integration.
class MirelleAnalytics final : public VelderBehaviourAssistant<MirelleAnalytics> {
public:
    static void Describe(Velder::TypeBuilder<MirelleAnalytics>& type);

    static void Event(const std::string& eventName);
    static void Event(const std::string& eventName, float sum);
    static void Event(const std::string& eventName, const IAnalyticsIntegration::Segmentation& segmentation);
    static void Event(const std::string& eventName, const std::vector<std::string>& keys);
    static void Event(const std::string& eventName, float sum, const std::vector<std::string>& keys);
    /// Listens to the application's log; errors and exceptions become events.
    static void Log(const std::string& condition, const std::string& stackTrace, Velder::LogType type);

    /// Events are dropped while it is false.
    bool log = true;
    std::vector<Velder::Ref<IAnalyticsIntegration>> integrations;
    std::vector<IAnalyticsIntegration::Parameters> parameters;

private:
    void Awake() override;
    void OnDestroy() override;
    template <class Visit>
    static void Send(Visit send);
};

/// The build symbol of the integration with Countly.
class COUNTLY_sdsymbol final : public Ondrel::GameCore::IScriptingDefineSymbol {
public:
    std::string GetSybmol() const override { return "COUNTLY"; }
    std::string GetDescription() const override {
        return "The implementation of Count.ly analytics network. Requires Countly SDK";
    }
    std::string GetMirelleLink() const override { return {}; }
};

/// The build symbol of the integration with Flurry.
class FLURRY_sdsymbol final : public Ondrel::GameCore::IScriptingDefineSymbol {
public:
    std::string GetSybmol() const override { return "FLURRY"; }
    std::string GetDescription() const override {
        return "The implementation of Flurry analytics network. Requires Flurry SDK";
    }
    std::string GetMirelleLink() const override { return {}; }
};
