/*
 * Reads the general part of a login answer, either from a parsed attribute tree or directly from a
 * token stream. Both Load overloads walk the keys, build the nested records for upgrade,
 * maintenance and social data, and pass the simple values to LoadPlainField. Nested records go
 * through Record, which hides the form they came in, so one Fill per type serves both
 * constructors. The stream overload depends on each branch consuming exactly one value.
 */
#include "framework/backend/login/answer/generic_data.h"

#include "engine/core/reflection/enum_names.h"
#include "engine/core/text/format.h"
#include "framework/core/time/date_time.h"
#include "framework/data/attributes/attr.h"
#include "framework/data/json/stream_reader_extensions.h"

using namespace Velder;
using namespace Tessaro::Attributes;
using namespace Tessaro::Attributes::StreamReaderExtensions;

namespace Tessaro::Login {
namespace {

constexpr const char* ForcedUpgradeKey = "forced_upgrade";
constexpr const char* SuggestedUpgradeKey = "suggested_upgrade";
constexpr const char* MaintenanceKey = "maintenance_data";
constexpr const char* SocialKey = "social";
constexpr const char* EndpointsKey = "websocket_endpoints";

/// A nested record's value, with the rule for missing keys of the form that it came in.
class Record {
public:
    explicit Record(Ref<Attr> data) : _data(std::move(data)) {}
    // Parses the complete nested value, which also moves the reader past it.
    explicit Record(IStreamReader& reader) : _data(ParseElement(reader)), _streamed(true) {}

    Ref<Attr> Field(const char* key) const {
        // In a streamed record a missing key gives null, so the optional stays unset. In a tree
        // the dictionary's own Get decides what a missing key yields. A record that is no
        // dictionary has no fields in either form.
        const bool present = _data && _data->IsDic() && (!_streamed || _data->AsDic()->ContainsKey(key));
        return present ? _data->AsDic()->Get(key) : nullptr;
    }

    std::optional<std::string> Text(const char* key) const {
        const Ref<Attr> field = Field(key);
        return field ? std::optional(field->AsValue()->ToString()) : std::nullopt;
    }

private:
    Ref<Attr> _data;
    bool _streamed = false;
};

void Fill(UpgradeData& upgrade, const Record& record) {
    upgrade.Message = record.Text("message");
    upgrade.Version = record.Text("version");
}

void Fill(MaintenanceData& maintenance, const Record& record) {
    maintenance.Title = record.Text("title");
    maintenance.Message = record.Text("message");
    maintenance.Button = record.Text("button");
}

void Fill(SocialFrameworkData& social, const Record& record) {
    // A missing field leaves the list unset, while a value that is not a list makes it empty.
    // Callers can tell the two apart, though ToString prints 0 for both.
    if (const Ref<Attr> urls = record.Field(EndpointsKey)) {
        social.WebSocketUrls = urls->IsList() ? urls->AsList()->ToList<std::string>() : std::vector<std::string>();
    }
}

} // namespace

UpgradeData::UpgradeData(UpgradeType type, const Ref<Attr>& data) : Type(type) {
    Fill(*this, Record(data));
}

UpgradeData::UpgradeData(UpgradeType type, IStreamReader& reader) : Type(type) {
    Fill(*this, Record(reader));
}

std::string UpgradeData::ToString() const {
    return Format("[UpgradeData: Type={0}, Message={1}, Version={2}]", EnumName(Type), Message.value_or(""),
                  Version.value_or(""));
}

MaintenanceData::MaintenanceData(const Ref<Attr>& data) {
    Fill(*this, Record(data));
}

MaintenanceData::MaintenanceData(IStreamReader& reader) {
    Fill(*this, Record(reader));
}

std::string MaintenanceData::ToString() const {
    return Format("[MaintentanceData: Title={0}, Message={1} Button={2}]", Title.value_or(""), Message.value_or(""),
                  Button.value_or(""));
}

SocialFrameworkData::SocialFrameworkData(const Ref<Attr>& data) {
    Fill(*this, Record(data));
}

SocialFrameworkData::SocialFrameworkData(IStreamReader& reader) {
    Fill(*this, Record(reader));
}

std::string SocialFrameworkData::ToString() const {
    return Format("[SocialFrameworkData: Urls={0}]", WebSocketUrls ? WebSocketUrls->size() : 0);
}

void GenericData::Load(const Ref<Attr>& data) {
    // Done before the null check, so Upgrade holds a value even when there is no data, and a
    // result from an earlier load is dropped.
    Upgrade.emplace();
    if (!data) {
        return;
    }
    for (const auto& [key, value] : data->AsDic()) {
        // Forced wins in either order. After a suggested upgrade, a forced one replaces it; after
        // a forced one, the suggested key fails its test and ends in LoadPlainField, which ignores
        // it.
        if (key == ForcedUpgradeKey) {
            Upgrade.emplace(UpgradeType::Forced, value);
        } else if (key == SuggestedUpgradeKey && !ForcedUpgradeRequired()) {
            Upgrade.emplace(UpgradeType::Suggested, value);
        } else if (key == MaintenanceKey) {
            Maintenance.emplace(value);
        } else if (key == SocialKey) {
            Social.emplace(value);
        } else if (key == "active_match") {
            // A value of another kind becomes an empty dictionary, so MatchData is not null once
            // the key was there.
            MatchData = value->IsDic() ? value->AsDic() : Make<AttrDic>();
        } else {
            LoadPlainField(key, value);
        }
    }
}

void GenericData::Load(IStreamReader& reader) {
    // Anything but an object is skipped as a whole, so the caller can go on reading behind it. No
    // field changes in that case, not even Upgrade.
    if (reader.Token() != StreamToken::ObjectStart) {
        SkipElement(reader);
        return;
    }
    // Each round starts on a property name, and the second Read moves to its value. A branch that
    // left part of a value unread would make the next round take a nested token for a key.
    while (reader.Read() && reader.Token() != StreamToken::ObjectEnd) {
        const std::string key = GetStringValue(reader);
        if (!reader.Read()) {
            break;
        }
        if (key == ForcedUpgradeKey || key == SuggestedUpgradeKey) {
            Upgrade.emplace(key == ForcedUpgradeKey ? UpgradeType::Forced : UpgradeType::Suggested, reader);
        } else if (key == MaintenanceKey) {
            Maintenance.emplace(reader);
        } else if (key == SocialKey) {
            Social.emplace(reader);
        } else {
            // Unknown keys are parsed too, because that is what carries the reader over their
            // values.
            LoadPlainField(key, ParseElement(reader));
        }
    }
    // Filled in at the end, so that Upgrade has a value after an object without upgrade keys.
    if (!Upgrade) {
        Upgrade.emplace();
    }
}

void GenericData::LoadPlainField(const std::string& key, const Ref<Attr>& value) {
    const Ref<AttrValue> leaf = value->AsValue();
    if (key == "ts") {
        // The offset from the local clock to the answer's, in which ts counts seconds since the
        // epoch. With ts at 1000 and a local clock at 990 it is +10 seconds, and adding it to
        // local time gives the answer's time. The transfer time of the answer is included.
        DeltaTime =
            Utils::TimeSpan::FromSeconds(static_cast<double>(leaf->ToLong())) - Utils::DateTime::UtcNow().SinceEpoch;
    } else if (key == "store") {
        StoreUrl = leaf->ToString();
    } else if (key == "user_importance") {
        UserImportance = leaf->ToString();
    } else if (key == "cheat") {
        Cheat = leaf->ToBool();
    } else if (key == "assets_url") {
        AssetsURL = leaf->ToString();
    }
}

std::string GenericData::ToString() const {
    return Format("[GenericData: DeltaTime={0}, StoreUrl={1}, UserImportance={2} Upgrade={3}, Maintenance={4}, "
                  "Cheat={5}]",
                  DeltaTime.TotalSeconds(), StoreUrl, UserImportance, Upgrade ? Upgrade->ToString() : "",
                  Maintenance ? Maintenance->ToString() : "", Cheat);
}

} // namespace Tessaro::Login
