/*
 * Keeps the open dialogs in one vector whose last element is the one in front. Closing it, by
 * `Answer` or `Dismiss`, uncovers the one before.
 */
#include "host/dialog/dialogs.h"

#include <iterator>
#include <utility>

namespace Host::Dialogs {
namespace {

struct OpenDialog {
    Id Number = 0;
    Dialog Content;
    Answered OnAnswered;
};

std::vector<OpenDialog> openDialogs;
Id lastId = 0;

} // namespace

Id Show(Dialog dialog, Answered answered) {
    auto at = openDialogs.end();
    if (!dialog.OverTheGame) {
        // With a game dialog A beneath a help screen H, a new game dialog B gives A, B, H.
        while (at != openDialogs.begin() && std::prev(at)->Content.OverTheGame) {
            --at;
        }
    }
    openDialogs.insert(at, {++lastId, std::move(dialog), std::move(answered)});
    return lastId;
}

void Dismiss(Id id) {
    std::erase_if(openDialogs, [id](const OpenDialog& dialog) { return dialog.Number == id; });
}

Id TopId() {
    return openDialogs.empty() ? 0 : openDialogs.back().Number;
}

// Points into the vector, so it holds only until the next `Show`, `Dismiss` or `Answer`.
const Dialog* Top() {
    return openDialogs.empty() ? nullptr : &openDialogs.back().Content;
}

void Answer(int button, const std::string& input) {
    if (!Top() || button < 0 || std::cmp_greater_equal(button, Top()->Buttons.size())) {
        return;
    }
    // Taken out and removed before the call, because the callback may itself show or dismiss
    // dialogs.
    const Answered answered = std::move(openDialogs.back().OnAnswered);
    openDialogs.pop_back();
    if (answered) {
        answered(button, input);
    }
}

} // namespace Host::Dialogs
