#pragma once

#include "framework/core/types/member_attribute_configuration.h"

#include <optional>
#include <string>

namespace Velder {
class Label;
}

namespace Tessaro::Locale {

class Localization;

/// Marks a text or a label for localization: by its own key, or by the text that the member holds.
struct LocalizeAttribute {
    explicit LocalizeAttribute(std::optional<std::string> key = {}, std::optional<std::string> def = {})
        : Key(std::move(key)), Default(std::move(def)) {}

    bool operator==(const LocalizeAttribute&) const = default;

    std::optional<std::string> Key;
    std::optional<std::string> Default;
};

/// Looks marked members up in one table.
template <class T>
class BaseLocalizeAttributeObserver : public Utils::BaseMemberAttributeObserver<T, LocalizeAttribute> {
public:
    explicit BaseLocalizeAttributeObserver(Velder::Ref<Localization> locale) : _locale(std::move(locale)) {}

protected:
    /// The mark's key, or else the member's text, in the table.
    std::string GetString(const std::string& text, const LocalizeAttribute& mark) const;

    Velder::Ref<Localization> _locale;
};

class StringLocalizeAttributeObserver final : public BaseLocalizeAttributeObserver<std::string> {
public:
    using BaseLocalizeAttributeObserver::BaseLocalizeAttributeObserver;

    Velder::Ref<Utils::IMemberAttributeObserver<LocalizeAttribute>> Clone() const override;

private:
    std::string ApplyType(const std::string& value, const LocalizeAttribute& mark) override;
};

/// Rewrites the text of a marked label.
class UITextLocalizeAttributeObserver final : public BaseLocalizeAttributeObserver<Velder::Ref<Velder::Label>> {
public:
    using BaseLocalizeAttributeObserver::BaseLocalizeAttributeObserver;

    Velder::Ref<Utils::IMemberAttributeObserver<LocalizeAttribute>> Clone() const override;

private:
    Velder::Ref<Velder::Label> ApplyType(const Velder::Ref<Velder::Label>& value,
                                         const LocalizeAttribute& mark) override;
};

/// Localizes the marked texts and labels of an object, and whatever else its extra observers take.
class LocalizeAttributeConfiguration final : public Utils::MemberAttributeConfiguration<LocalizeAttribute> {
public:
    explicit LocalizeAttributeConfiguration(const Velder::Ref<Localization>& locale,
                                            std::vector<Observer> prototypes = {});
};

} // namespace Tessaro::Locale
