#pragma once

#include "framework/device/locale/i_localization_manager.h"

namespace Tessaro::Locale {

/// A sheet for translators: a column for each table, and a row for each key of the first table and of its fallback.
std::string LocalizationsToCsv(const Locales& locales);

} // namespace Tessaro::Locale
