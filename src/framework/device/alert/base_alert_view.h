/*
 * Implements the content setters of an alert by gathering their values in one AlertContent, and
 * leaves cloning, showing and the typed text to derived classes.
 */
#pragma once

#include "framework/device/alert/alert_content.h"
#include "framework/device/alert/i_alert_view.h"

namespace Tessaro::Alert {

/// Collects an alert's content until it is shown.
class BaseAlertView : public Velder::Object, public IAlertView {
public:
    void SetMessage(std::optional<std::string> message) override { _content.Message = std::move(message); }
    void SetTitle(std::optional<std::string> title) override { _content.Title = std::move(title); }
    void SetSignature(std::optional<std::string> signature) override { _content.Signature = std::move(signature); }
    // Replaces the whole list. The order matters, since the result is an index: with "No" and
    // "Yes", pressing "Yes" gives 1.
    void SetButtons(std::vector<std::string> titles) override { _content.Buttons = std::move(titles); }
    void SetInput(bool input) override { _content.Input = input; }

protected:
    AlertContent _content;
};

} // namespace Tessaro::Alert
