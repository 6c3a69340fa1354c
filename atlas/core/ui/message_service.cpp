/*
 * Keeps one process-wide message service in a function-local slot and routes every message box and
 * input box through it. The slot starts with a console service that writes to stderr and answers
 * with the default button. InstallMessageService swaps in another service and hands back the old
 * one. The shortcuts build requests for whichever service is current, and the scripted service
 * answers from queues while recording each request.
 */
#include "atlas/core/ui/message_service.h"

#include <array>
#include <iostream>

namespace orvane::atlas {

namespace {

// Without windows: the message goes to stderr and the default button answers.
class ConsoleMessageService : public MessageService {
public:
    // The answer is the request's effective default button, so the call never waits for input.
    MessageButton ShowMessage(const MessageRequest& request) override
    {
        const std::string_view caption = request.Caption.empty() ? DefaultCaption(request.Kind) : request.Caption;
        std::cerr << caption << ": " << request.Text << '\n';
        return EffectiveDefaultButton(request);
    }
    // Answers as if OK were pressed with the shown value unchanged.
    std::optional<std::string> AskText(const InputRequest& request) override { return request.Value; }
};

std::shared_ptr<MessageService>& ServiceSlot()
{
    // Function-local static: created on first use, so a service exists whatever the order of
    // static initialisation.
    static std::shared_ptr<MessageService> service = std::make_shared<ConsoleMessageService>();
    return service;
}

}  // namespace

std::string_view DefaultCaption(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error: return "Error";
    case MessageKind::Warning: return "Warning";
    case MessageKind::Confirmation: return "Confirm";
    case MessageKind::Information: break;
    }
    // Information falls through to here, as does any value outside the listed cases.
    return "Information";
}

MessageButton EffectiveDefaultButton(const MessageRequest& request)
{
    // A default that is not among Buttons is ignored: with Yes|No and default Cancel, the loop
    // gives Yes, the first of the order present.
    if (request.DefaultButton != MessageButton::None && HasButton(request.Buttons, request.DefaultButton))
        return request.DefaultButton;
    constexpr std::array order{MessageButton::Ok,    MessageButton::Yes,    MessageButton::No,
                               MessageButton::Cancel, MessageButton::Abort, MessageButton::Retry,
                               MessageButton::Ignore, MessageButton::YesToAll, MessageButton::NoToAll};
    for (const MessageButton button : order) {
        if (HasButton(request.Buttons, button))
            return button;
    }
    // Reached when none of the listed buttons is in Buttons, for example an empty set.
    return MessageButton::Ok;
}

MessageService& CurrentMessageService()
{
    return *ServiceSlot();
}

std::shared_ptr<MessageService> InstallMessageService(std::shared_ptr<MessageService> service)
{
    // Keeps the slot from ever holding null.
    if (!service)
        service = std::make_shared<ConsoleMessageService>();
    // After the swap, service holds the previous one, which the caller may reinstall later.
    std::swap(ServiceSlot(), service);
    return service;
}

void ShowErrorMessage(std::string_view text)
{
    MessageDlg(text, MessageKind::Error, static_cast<MessageButtons>(MessageButton::Ok));
}

MessageButton MessageDlg(std::string_view text, MessageKind kind, MessageButtons buttons, MessageButton defaultButton)
{
    MessageRequest request;
    request.Kind = kind;
    request.Text = std::string(text);
    request.Buttons = buttons;
    request.DefaultButton = defaultButton;
    return CurrentMessageService().ShowMessage(request);
}

bool InputQuery(std::string_view caption, std::string_view prompt, std::string& value)
{
    // The current value is the text shown at first; on Cancel, value is left untouched.
    auto answer = CurrentMessageService().AskText({std::string(caption), std::string(prompt), value});
    if (!answer)
        return false;
    value = std::move(*answer);
    return true;
}

std::string InputBox(std::string_view caption, std::string_view prompt, std::string_view defaultValue)
{
    std::string value(defaultValue);
    // The result is not needed: on Cancel, value still holds defaultValue.
    InputQuery(caption, prompt, value);
    return value;
}

MessageButton ScriptedMessageService::ShowMessage(const MessageRequest& request)
{
    // Every box is recorded before it is answered, including boxes beyond the script.
    shown_.push_back({request, std::nullopt});
    if (answers_.empty())
        return EffectiveDefaultButton(request);
    const MessageButton answer = answers_.front();
    answers_.pop_front();
    return answer;
}

std::optional<std::string> ScriptedMessageService::AskText(const InputRequest& request)
{
    shown_.push_back({std::nullopt, request});
    // With no text queued, answers OK with the shown value.
    if (texts_.empty())
        return request.Value;
    // A queued nullopt answers Cancel.
    std::optional<std::string> answer = std::move(texts_.front());
    texts_.pop_front();
    return answer;
}

std::vector<std::string> ScriptedMessageService::MessageTexts() const
{
    std::vector<std::string> texts;
    for (const Shown& shown : shown_) {
        if (shown.Message)
            texts.push_back(shown.Message->Text);
    }
    return texts;
}

// previous_ is initialised after service_ because it is declared after it, so the install sees the
// new service, and the replaced one is kept for the destructor to restore.
ScopedScriptedMessages::ScopedScriptedMessages()
    : service_(std::make_shared<ScriptedMessageService>()), previous_(InstallMessageService(service_))
{
}

ScopedScriptedMessages::~ScopedScriptedMessages()
{
    InstallMessageService(previous_);
}

}  // namespace orvane::atlas
