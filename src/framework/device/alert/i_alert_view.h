#pragma once

#include "engine/core/delegate.h"
#include "framework/core/disposable.h"

#include <optional>
#include <string>
#include <vector>

namespace Tessaro::Alert {

/// Takes the index of the pressed button.
using ResultDelegate = Velder::Delegate<void(int)>;

/// A modal dialog. The bound alert is a prototype: clone it, fill the clone in and show that once. A shown alert keeps
/// itself alive until it is answered or disposed. A text of none leaves its part out.
class IAlertView : public IDisposable {
public:
    virtual Velder::Ref<IAlertView> Clone() const = 0;

    virtual void SetMessage(std::optional<std::string> message) = 0;
    virtual void SetTitle(std::optional<std::string> title) = 0;
    /// A short reference that is shown with the message.
    virtual void SetSignature(std::optional<std::string> signature) = 0;
    virtual void SetButtons(std::vector<std::string> titles) = 0;
    virtual void SetInput(bool input) = 0;
    /// What the player typed; known from the result on.
    virtual std::string InputText() const = 0;

    virtual void Show(ResultDelegate dlg) = 0;
};

} // namespace Tessaro::Alert
