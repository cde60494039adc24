#pragma once

#include "engine/core/object.h"
#include "framework/core/time/time_span.h"

#include <optional>
#include <vector>

namespace Tessaro::Attributes {
class Attr;
class AttrDic;
class IStreamReader;
} // namespace Tessaro::Attributes

// Each record is read from a tree, where a missing key gives an empty text, or from a token stream, where it gives
// none. A value that is not an object leaves every field absent.
namespace Tessaro::Login {

enum class UpgradeType { Suggested, Forced, None };

/// The backend's wish for a newer version of the game.
struct UpgradeData {
    explicit UpgradeData(UpgradeType type = UpgradeType::None) : Type(type) {}
    UpgradeData(UpgradeType type, const Velder::Ref<Attributes::Attr>& data);
    UpgradeData(UpgradeType type, Attributes::IStreamReader& reader);

    std::string ToString() const;

    UpgradeType Type;
    std::optional<std::string> Message;
    std::optional<std::string> Version;
};

/// The texts of the maintenance popup.
struct MaintenanceData {
    MaintenanceData() = default;
    explicit MaintenanceData(const Velder::Ref<Attributes::Attr>& data);
    explicit MaintenanceData(Attributes::IStreamReader& reader);

    std::string ToString() const;

    std::optional<std::string> Title;
    std::optional<std::string> Message;
    std::optional<std::string> Button;
};

/// Where the realtime backend listens.
struct SocialFrameworkData {
    explicit SocialFrameworkData(const Velder::Ref<Attributes::Attr>& data);
    explicit SocialFrameworkData(Attributes::IStreamReader& reader);

    std::string ToString() const;

    std::optional<std::vector<std::string>> WebSocketUrls;
};

/// The facts of a login answer that hold for the whole session. Loading keeps the fields whose keys are missing.
class GenericData final : public Velder::Object {
public:
    /// Always replaces `Upgrade`; a forced upgrade wins over a suggested one.
    void Load(const Velder::Ref<Attributes::Attr>& data);
    /// From the value's first token to its last. Of two upgrades the later wins.
    void Load(Attributes::IStreamReader& reader);

    bool ForcedUpgradeRequired() const { return Upgrade && Upgrade->Type == UpgradeType::Forced; }
    std::string ToString() const;

    /// The server's clock minus the device's.
    Utils::TimeSpan DeltaTime;
    std::string StoreUrl;
    /// Present after every load.
    std::optional<UpgradeData> Upgrade;
    std::string UserImportance;
    bool Cheat = false;
    std::optional<MaintenanceData> Maintenance;
    std::optional<SocialFrameworkData> Social;
    /// Read from a tree only.
    Velder::Ref<Attributes::AttrDic> MatchData;
    std::string AssetsURL;

private:
    void LoadPlainField(const std::string& key, const Velder::Ref<Attributes::Attr>& value);
};

} // namespace Tessaro::Login
