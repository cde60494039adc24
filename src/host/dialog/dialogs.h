#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Host {

/// What a system dialog shows. An empty title or message is left out.
struct Dialog {
    std::string Title;
    std::string Message;
    std::vector<std::string> Buttons;
    bool HasInput = false;
    /// The last button only closes the dialog: it is drawn quieter than the others, as the way out.
    bool LastCloses = false;
    /// Stands for a screen of another program over the game's, such as the help centre: the dialogs that the game
    /// raises while it is open wait beneath it, as on a phone.
    bool OverTheGame = false;
};

/// The modal dialogs of the operating system, drawn in the game's window above everything else. The newest covers
/// the older ones, which come back when it closes; only the game's own dialogs go beneath the screens of other
/// programs that are open.
namespace Dialogs {

/// Never 0.
using Id = int;
/// Kept until the dialog closes: it must own, or test, whatever it uses.
using Answered = std::function<void(int button, const std::string& input)>;

Id Show(Dialog dialog, Answered answered);
/// Closes the dialog without an answer; nothing happens when it is not open.
void Dismiss(Id id);

/// The dialog in front, or 0.
Id TopId();
/// The dialog in front, or null.
const Dialog* Top();
/// Closes the dialog in front as if the player had pressed that button.
void Answer(int button, const std::string& input = {});

} // namespace Dialogs
} // namespace Host
