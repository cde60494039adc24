/*
 * Takes the package's identity from the application settings and derives a numeric version code
 * from the dotted version name.
 */
#include "host/machine/package.h"

#include "engine/core/application.h"
#include "engine/core/text/format.h"
#include "engine/core/text/strings.h"

using namespace Velder;

namespace Host::Package {

std::string Id() {
    return Application::Settings().identifier;
}

std::string VersionName() {
    return Application::Settings().version;
}

int VersionCode() {
    std::vector<std::string> numbers = Strings::Split(VersionName(), '.');
    // Missing parts count as 0 and those after the third are dropped: "2.5" runs through 2 and 205
    // to 20500. Parts must stay below 100, or they spill into the one before.
    numbers.resize(3);
    int code = 0;
    for (const std::string& number : numbers) {
        code = code * 100 + ParseInt(number).value_or(0);
    }
    return code;
}

} // namespace Host::Package
