/*
 * Replaces marked strings and label texts with entries of a localization table. The configuration
 * registers one observer for each of the two member types, and both get their text through the
 * shared GetString.
 */
#include "framework/ui/control/text/localize_attribute.h"

#include "engine/ui/graphics/label.h"
#include "framework/device/locale/localization.h"

namespace Tessaro::Locale {

using namespace Velder;

template <class T>
std::string BaseLocalizeAttributeObserver<T>::GetString(const std::string& text, const LocalizeAttribute& mark) const {
    // An empty key counts as no key: a mark with key "" on the text "play" looks up "play".
    const std::string& key = mark.Key && !mark.Key->empty() ? *mark.Key : text;
    return _locale->Get(key, mark.Default);
}

// GetString is defined in this source file, so these lines make it available to other source files
// for the two types.
template class BaseLocalizeAttributeObserver<std::string>;
template class BaseLocalizeAttributeObserver<Ref<Label>>;

// The copy shares the same table.
Ref<Utils::IMemberAttributeObserver<LocalizeAttribute>> StringLocalizeAttributeObserver::Clone() const {
    return Make<StringLocalizeAttributeObserver>(_locale);
}

std::string StringLocalizeAttributeObserver::ApplyType(const std::string& value, const LocalizeAttribute& mark) {
    return GetString(value, mark);
}

Ref<Utils::IMemberAttributeObserver<LocalizeAttribute>> UITextLocalizeAttributeObserver::Clone() const {
    return Make<UITextLocalizeAttributeObserver>(_locale);
}

Ref<Label> UITextLocalizeAttributeObserver::ApplyType(const Ref<Label>& value, const LocalizeAttribute& mark) {
    // A null label is passed through unchanged.
    if (value) {
        value->SetText(GetString(value->Text(), mark));
    }
    return value;
}

LocalizeAttributeConfiguration::LocalizeAttributeConfiguration(const Ref<Localization>& locale,
                                                               std::vector<Observer> prototypes)
    : MemberAttributeConfiguration(std::move(prototypes)) {
    AddObserver(Make<StringLocalizeAttributeObserver>(locale));
    AddObserver(Make<UITextLocalizeAttributeObserver>(locale));
}

} // namespace Tessaro::Locale
