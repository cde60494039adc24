/*
 * Sends reads and writes to the functions lent by Use, or to a string of its own where one is
 * empty.
 */
#include "engine/input/clipboard.h"

namespace Velder::Clipboard {
namespace {

std::string kept;
std::function<std::string()> systemRead;
std::function<void(const std::string&)> systemWrite;

} // namespace

std::string Text() {
    return systemRead ? systemRead() : kept;
}

void SetText(const std::string& text) {
    if (systemWrite) {
        systemWrite(text);
    } else {
        kept = text;
    }
}

void Use(std::function<std::string()> read, std::function<void(const std::string&)> write) {
    // `kept` is left alone, so its text is back once the functions are emptied.
    systemRead = std::move(read);
    systemWrite = std::move(write);
}

} // namespace Velder::Clipboard
