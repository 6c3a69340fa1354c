/*
 * Checks the scripted message service. ScopedScriptedMessages makes a script the current service
 * for its scope and puts back the previous one when the scope ends. Answers queued with Answer and
 * AnswerText are used in call order by MessageDlg, InputQuery and InputBox. Every request is
 * recorded for later checks.
 */
#include "atlas/core/ui/message_service.h"

#include <gtest/gtest.h>

namespace orvane::atlas {
namespace {

TEST(MessageService, ScriptAnswersInOrderThenDefaults)
{
    const ScopedScriptedMessages script;
    script->Answer(MessageButton::No);
    script->AnswerText("Autumn colours");
    // A nullopt text answer acts as Cancel, so the InputBox below returns its default.
    script->AnswerText(std::nullopt);

    EXPECT_EQ(MessageDlg("Save?", MessageKind::Warning, MessageButton::Yes | MessageButton::No | MessageButton::Cancel),
              MessageButton::No);
    std::string name = "Scheme";
    EXPECT_TRUE(InputQuery("Color Scheme", "Name:", name));
    EXPECT_EQ(name, "Autumn colours");
    EXPECT_EQ(InputBox("Color Scheme", "Name:", "kept"), "kept") << "Cancel gives the default";
    EXPECT_EQ(script->PendingAnswers(), 0u);

    // Beyond the script: the default button, or the first of the buttons in the usual order.
    EXPECT_EQ(MessageDlg("Sure?", MessageKind::Confirmation, MessageButton::Yes | MessageButton::No, MessageButton::No),
              MessageButton::No);
    // With no answers left, an explicit default button wins. Without one, Yes is picked before
    // Cancel, because Yes comes first in the usual order.
    EXPECT_EQ(MessageDlg("Sure?", MessageKind::Confirmation, MessageButton::Cancel | MessageButton::Yes), MessageButton::Yes);
    ShowErrorMessage("Cannot find x");

    // MessageTexts lists message dialogs, including ShowErrorMessage, but not input prompts.
    // Requests()[1] is the InputQuery, which records its prompt and the value passed in.
    EXPECT_EQ(script->MessageTexts(), (std::vector<std::string>{"Save?", "Sure?", "Sure?", "Cannot find x"}));
    const auto& error = *script->Requests().back().Message;
    EXPECT_EQ(error.Kind, MessageKind::Error);
    EXPECT_EQ(error.Buttons, static_cast<MessageButtons>(MessageButton::Ok));
    EXPECT_EQ(script->Requests()[1].Input->Prompt, "Name:");
    EXPECT_EQ(script->Requests()[1].Input->Value, "Scheme");
}

TEST(MessageService, ScopesRestoreTheServiceBefore)
{
    MessageService* const before = &CurrentMessageService();
    {
        const ScopedScriptedMessages outer;
        {
            // Scopes nest. The inner script takes every request while it lives, and the outer one
            // sees none of them.
            const ScopedScriptedMessages inner;
            ShowErrorMessage("inner");
            EXPECT_EQ(inner->MessageTexts().size(), 1u);
        }
        EXPECT_TRUE(outer->Requests().empty());
        ShowErrorMessage("outer");
        EXPECT_EQ(outer->MessageTexts(), std::vector<std::string>{"outer"});
    }
    EXPECT_EQ(&CurrentMessageService(), before);
    EXPECT_EQ(DefaultCaption(MessageKind::Confirmation), "Confirm");
}

}  // namespace
}  // namespace orvane::atlas
