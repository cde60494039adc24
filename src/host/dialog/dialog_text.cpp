/*
 * Compares only what precedes the first "-" or "_", so "es_MX" reads Spanish.
 */
#include "host/dialog/dialog_text.h"

namespace Host {

std::string DialogText::In(const std::string& language) const {
    return language.substr(0, language.find_first_of("-_")) == "es" ? Spanish : English;
}

} // namespace Host
