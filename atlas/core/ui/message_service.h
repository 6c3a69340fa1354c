#pragma once

// Every message box and input box of the program goes through one service, so that the same
// code runs with real windows (atlas/qt's QtMessageService, installed at start-up), in tools
// without a display (the default: messages go to stderr and the default button answers), and in
// tests, which script the answers (ScriptedMessageService below) and check what was asked.
//
// The service is process-wide and used from the GUI thread only.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::atlas {

// What the box says about its message (its icon and sound, and the caption when none is given).
enum class MessageKind : std::uint8_t {
    Error,         // caption "Error"
    Warning,       // caption "Warning"
    Information,   // caption "Information"
    Confirmation,  // caption "Confirm"
};

// One button, and the answer the box gives: the button pressed. Closing a box without a button
// answers Cancel when the box has one, else No when it has one, else its default button.
enum class MessageButton : std::uint16_t {
    None = 0,
    Ok = 1 << 0,
    Cancel = 1 << 1,
    Yes = 1 << 2,
    No = 1 << 3,
    Abort = 1 << 4,
    Retry = 1 << 5,
    Ignore = 1 << 6,
    YesToAll = 1 << 7,
    NoToAll = 1 << 8,
};

// A set of buttons.
using MessageButtons = std::uint16_t;
constexpr MessageButtons operator|(MessageButton a, MessageButton b)
{
    return static_cast<MessageButtons>(static_cast<MessageButtons>(a) | static_cast<MessageButtons>(b));
}
constexpr MessageButtons operator|(MessageButtons a, MessageButton b)
{
    return static_cast<MessageButtons>(a | static_cast<MessageButtons>(b));
}
constexpr bool HasButton(MessageButtons buttons, MessageButton button)
{
    return (buttons & static_cast<MessageButtons>(button)) != 0;
}

struct MessageRequest {
    MessageKind Kind = MessageKind::Information;
    std::string Caption;  // empty: the kind's caption
    std::string Text;
    MessageButtons Buttons = static_cast<MessageButtons>(MessageButton::Ok);
    MessageButton DefaultButton = MessageButton::None;  // None: the first of Buttons
};

// A box asking for one line of text.
struct InputRequest {
    std::string Caption;
    std::string Prompt;
    std::string Value;  // shown at first
};

class MessageService {
public:
    virtual ~MessageService() = default;
    // Shows the box and waits; gives the button the user pressed (one of request.Buttons).
    virtual MessageButton ShowMessage(const MessageRequest& request) = 0;
    // Shows the input box and waits; gives the text on OK, nothing on Cancel.
    virtual std::optional<std::string> AskText(const InputRequest& request) = 0;
};

// The caption a box of `kind` has when the request gives none.
std::string_view DefaultCaption(MessageKind kind);
// The button Buttons and DefaultButton make the default: DefaultButton when it is one of them,
// else the first of Ok, Yes, No, Cancel, Abort, Retry, Ignore, YesToAll, NoToAll in Buttons.
MessageButton EffectiveDefaultButton(const MessageRequest& request);

// The process's service. Never null.
MessageService& CurrentMessageService();
// Installs `service` and gives back the one it replaces; null installs the default (stderr).
std::shared_ptr<MessageService> InstallMessageService(std::shared_ptr<MessageService> service);

// Shortcuts through the current service.
// An error box with the single button OK.
void ShowErrorMessage(std::string_view text);
MessageButton MessageDlg(std::string_view text, MessageKind kind, MessageButtons buttons,
                         MessageButton defaultButton = MessageButton::None);
// The input box: true and `value` replaced by the typed text on OK; false and `value` unchanged
// on Cancel.
bool InputQuery(std::string_view caption, std::string_view prompt, std::string& value);
// The input box: the typed text on OK, `defaultValue` on Cancel.
std::string InputBox(std::string_view caption, std::string_view prompt, std::string_view defaultValue);

// A service for tests: answers from a script, records every box it was asked to show.
// Boxes beyond the script answer with their default button (input boxes: OK with the text as
// shown), so an unexpected box never blocks a test; tests check Requests() to catch one.
class ScriptedMessageService : public MessageService {
public:
    struct Shown {
        std::optional<MessageRequest> Message;  // set for message boxes
        std::optional<InputRequest> Input;      // set for input boxes
    };

    // Queues the answer to the next box (message boxes).
    void Answer(MessageButton button) { answers_.push_back(button); }
    // Queues the answer to the next input box: a text (OK) or nothing (Cancel).
    void AnswerText(std::optional<std::string> text) { texts_.push_back(std::move(text)); }

    MessageButton ShowMessage(const MessageRequest& request) override;
    std::optional<std::string> AskText(const InputRequest& request) override;

    const std::vector<Shown>& Requests() const { return shown_; }
    // The texts of the message boxes shown, in order.
    std::vector<std::string> MessageTexts() const;
    std::size_t PendingAnswers() const { return answers_.size() + texts_.size(); }

private:
    std::deque<MessageButton> answers_;
    std::deque<std::optional<std::string>> texts_;
    std::vector<Shown> shown_;
};

// Installs a ScriptedMessageService for its lifetime (tests) and restores the previous service.
class ScopedScriptedMessages {
public:
    ScopedScriptedMessages();
    ~ScopedScriptedMessages();
    ScopedScriptedMessages(const ScopedScriptedMessages&) = delete;
    ScopedScriptedMessages& operator=(const ScopedScriptedMessages&) = delete;

    // The script stays changeable through a const scope: the scope only holds it.
    ScriptedMessageService& operator*() const { return *service_; }
    ScriptedMessageService* operator->() const { return service_.get(); }

private:
    std::shared_ptr<ScriptedMessageService> service_;
    std::shared_ptr<MessageService> previous_;
};

}  // namespace orvane::atlas
