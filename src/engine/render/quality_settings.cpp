/*
 * Holds the program's single set of settings, made on first use.
 */
#include "engine/render/quality_settings.h"

namespace Velder {

QualitySettings& QualitySettings::Current() {
    static QualitySettings settings;
    return settings;
}

} // namespace Velder
