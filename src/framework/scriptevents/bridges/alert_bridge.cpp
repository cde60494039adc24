/*
 * Lets a script event show an alert and run a further action chosen by the player's answer. Load
 * registers a parser, which turns the event's attributes into an AlertAction, and a handler, which
 * shows it on a clone of the prototype view. The follow-up actions are parsed in advance and
 * travel with the alert. When a button is pressed, the action at the same index goes back to the
 * event processor.
 */
#include "framework/scriptevents/bridges/alert_bridge.h"

#include "framework/data/attributes/attr.h"
#include "framework/device/alert/i_alert_view.h"

using namespace Velder;
using namespace Tessaro::Attributes;

namespace Tessaro::ScriptEvents {
namespace {

std::vector<std::string> Texts(const Ref<Attr>& list) {
    std::vector<std::string> texts;
    for (const Ref<Attr>& item : list->AsList()) {
        texts.push_back(item->AsValue()->ToString());
    }
    return texts;
}

/// Holds a shown alert until the player answers it, and then carries out the answer.
class ShownAlert final : public Object {
public:
    ShownAlert(Ref<Alert::IAlertView> view, std::vector<Any> actions, Weak<Lifecycle::IEventProcessor> processor)
        : _view(std::move(view)), _actions(std::move(actions)), _processor(std::move(processor)) {}

    void Show() {
        // Set before showing, as the view might answer at once. Set afterwards, it would then
        // never be cleared and the object would keep itself alive for good.
        _self = this;
        _view->Show({this, &ShownAlert::OnResult});
    }

private:
    void OnResult(int button) {
        // Takes over the self-reference, so the object lives to the end of this method, where the
        // view is still needed, and is then released.
        const Ref<ShownAlert> keep = std::exchange(_self, nullptr);
        const Ref<Lifecycle::IEventProcessor> processor = _processor;
        // With two actions, button 1 runs the second, while -1 or 2 runs none. The view is
        // disposed in either case.
        if (processor && button >= 0 && button < static_cast<int>(_actions.size())) {
            processor->Process(_actions[static_cast<std::size_t>(button)]);
        }
        _view->Dispose();
    }

    Ref<Alert::IAlertView> _view;
    std::vector<Any> _actions;
    Weak<Lifecycle::IEventProcessor> _processor;
    Ref<ShownAlert> _self;
};

} // namespace

AlertActionParser::AlertActionParser(const Ref<IScriptEventProcessor>& processor)
    : BaseScriptEventParser("action.alert"), _processor(processor) {}

AlertAction AlertActionParser::ParseEvent(const Ref<Attr>& arguments) {
    const Ref<AttrDic> dic = arguments->AsDic();
    AlertAction action;
    action.Id = dic->GetValue("id")->ToString();
    action.Title = dic->GetValue("title")->ToString();
    action.Message = dic->GetValue("message")->ToString();
    action.Signature = dic->GetValue("signature")->ToString();
    action.Buttons = Texts(dic->Get("buttons"));
    action.Input = dic->GetValue("input")->ToBool();
    const Ref<IScriptEventProcessor> processor = _processor;
    // The order must match that of the buttons, since the answer is only an index.
    for (const Ref<Attr>& item : dic->Get("actions")->AsList()) {
        action.Actions.push_back(processor->Parse(item));
    }
    return action;
}

AlertBridge::AlertBridge(const Ref<Alert::IAlertView>& prototype) : _prototype(prototype) {}

void AlertBridge::Load(const Ref<IScriptEventProcessor>& scriptProcessor,
                       const Ref<Lifecycle::IEventProcessor>& processor) {
    _processor = processor;
    processor->RegisterHandler<AlertAction>({this, &AlertBridge::OnAlertAction});
    scriptProcessor->RegisterParser(Make<AlertActionParser>(scriptProcessor));
}

void AlertBridge::Dispose() {
    // Alerts already on screen are left alone and can still be answered.
    if (const Ref<Lifecycle::IEventProcessor> processor = _processor) {
        processor->UnregisterHandler<AlertAction>(Callback<const AlertAction&>{this, &AlertBridge::OnAlertAction});
    }
}

void AlertBridge::OnAlertAction(const AlertAction& action) {
    const Ref<Alert::IAlertView> view = _prototype->Clone();
    view->SetTitle(action.Title);
    view->SetMessage(action.Message);
    view->SetButtons(action.Buttons);
    view->SetSignature(action.Signature);
    view->SetInput(action.Input);
    // Not stored here: the alert holds itself until it is answered.
    Make<ShownAlert>(view, action.Actions, _processor)->Show();
}

} // namespace Tessaro::ScriptEvents
