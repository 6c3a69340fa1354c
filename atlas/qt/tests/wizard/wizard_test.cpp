/*
 * Tests for the wizard window: page navigation that skips disabled pages, the order of page
 * signals and stops, process pages that hand over, the button bar's layout, the help context
 * fallback, and questions on closing. A fixture builds a welcome page and two interior pages, one
 * of them disabled. All questions go to a scripted message service, so each test queues its
 * answers beforehand and reads back the texts that were asked. The last test uses bare TvkWizard
 * objects and checks the errors and page removal.
 */
#include "atlas/core/ui/message_service.h"
#include "atlas/qt/tests/window_test_support.h"
#include "atlas/qt/windows/help_requests.h"
#include "atlas/qt/wizard/wizard_window.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace orvane::atlas {
namespace {

using enum TvkWizardButtonKind;
using window_tests::SaveGrab;

// A wizard window with pages A (welcome), B (interior, disabled), C (interior).
class WizardPages : public ::testing::Test {
protected:
    // The pages are created in the order a, b, c as children of the wizard, and the tests rely on
    // that as the page order; Next from a lands on c because b is disabled.
    WizardPages()
    {
        a = new TvkWizardWelcomePage(wizard());
        a->SetTitle("Welcome to the Wizard");
        a->SetInstructions({"This wizard shows its pages one at a time.", "", "Click \"Next\" to begin."});
        b = new TvkWizardInteriorPage(wizard());
        b->SetTitle("Never Shown");
        b->SetPageEnabled(false);
        c = new TvkWizardInteriorPage(wizard());
        c->SetTitle("Third Page");
        c->SetSubtitle("Where Back returns to the first");
        c->SetInstructions({"Type something below."});
        // The edit sits in a layout on c, so the tests can check where the page's controls start
        // and which control gets focus.
        edit = new QLineEdit(c);
        auto* layout = new QVBoxLayout(c);
        layout->addWidget(edit);
        layout->addStretch();
    }

    TvkWizard* wizard() const { return window.Wizard(); }
    void show()
    {
        window.show();
        // An ASSERT inside a void helper only ends the helper; the wait makes sure geometry and
        // focus have settled before the tests read them.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Declared before the window, so it is constructed first and destroyed after it, and any
    // question the window asks while it is alive lands in the script.
    ScopedScriptedMessages messages;
    TfrmWizard window;
    // The pages and the edit are owned through their Qt parents, so the fixture never deletes
    // them.
    TvkWizardWelcomePage* a;
    TvkWizardInteriorPage* b;
    TvkWizardInteriorPage* c;
    QLineEdit* edit;
};

TEST_F(WizardPages, NextAndBackSkipTheDisabledPage)
{
    show();
    EXPECT_EQ(window.size(), QSize(492, 356));
    EXPECT_EQ(window.windowTitle(), "Wizard");
    ASSERT_EQ(wizard()->ActivePage(), a);
    // No Back on the first enabled page, though its own set offered it.
    EXPECT_FALSE(wizard()->Button(bkBack)->isEnabled());
    EXPECT_FALSE(a->EnabledButtons().Has(bkBack));
    EXPECT_TRUE(wizard()->Button(bkNext)->isDefault());
    EXPECT_EQ(wizard()->Button(bkNext)->text(), "&Next >");
    EXPECT_TRUE(wizard()->Button(bkHelp)->isHidden());  // no help context
    SaveGrab(window, "wizard_welcome_page");

    // Next from a skips the disabled b and lands on c.
    QTest::mouseClick(wizard()->Button(bkNext), Qt::LeftButton);
    EXPECT_EQ(wizard()->ActivePage(), c);
    EXPECT_TRUE(c->isVisible());
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(wizard()->Button(bkBack)->isEnabled());
    // The page's controls start below the header and the instructions.
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
    EXPECT_GT(edit->geometry().top(), 55 + 15);
    SaveGrab(window, "wizard_interior_page");

    // Next at the last enabled page does nothing.
    wizard()->NextPage();
    EXPECT_EQ(wizard()->ActivePage(), c);
    QTest::mouseClick(wizard()->Button(bkBack), Qt::LeftButton);
    EXPECT_EQ(wizard()->ActivePage(), a);
    // A disabled page cannot be made active.
    wizard()->SetActivePage(b);
    EXPECT_EQ(wizard()->ActivePage(), a);
}

TEST_F(WizardPages, PageEventsAndClickStops)
{
    std::vector<std::string> events;
    QObject::connect(a, &TvkWizardCustomPage::OnExitPage, [&](TvkWizardCustomPage* to) {
        events.push_back(to == c ? "exit A to C" : "exit A");
    });
    QObject::connect(c, &TvkWizardCustomPage::OnEnterPage, [&](TvkWizardCustomPage* from) {
        events.push_back(from == a ? "enter C from A" : "enter C");
    });
    QObject::connect(c, &TvkWizardCustomPage::OnPage, [&] { events.push_back("page C"); });
    QObject::connect(b, &TvkWizardCustomPage::OnEnterPage, [&](TvkWizardCustomPage*) { events.push_back("B"); });
    show();

    bool stopNext = true;
    // The handler writes the stop flag by reference: the first press keeps the wizard on a, and
    // the second one, with stopNext false, lets it move.
    QObject::connect(a, &TvkWizardCustomPage::OnNextButtonClick, [&](bool& stop) { stop = stopNext; });
    wizard()->PressButton(bkNext);
    EXPECT_EQ(wizard()->ActivePage(), a);
    stopNext = false;
    wizard()->PressButton(bkNext);
    // The page events are delivered through the event loop, so the test waits until all three have
    // arrived before it compares their order.
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.size() == 3; }));
    EXPECT_EQ(events, (std::vector<std::string>{"exit A to C", "enter C from A", "page C"}));

    // The wizard's selection may replace the page or cancel the move.
    QObject::connect(wizard(), &TvkWizard::OnSelectPriorPage,
                     [](TvkWizardCustomPage*, TvkWizardCustomPage*& to) { to = nullptr; });
    wizard()->PressButton(bkBack);
    EXPECT_EQ(wizard()->ActivePage(), c);
}

TEST_F(WizardPages, AProcessPageThatDisablesItselfHandsOver)
{
    // A, P (process), C: P's work runs when it shows and then it steps aside.
    auto* process = new TvkWizardProcessPage(wizard());
    process->SetTitle("Working");
    process->SetSubtitle("Please wait while the work is done");
    process->SetStatus("Working hard");
    auto* last = new TvkWizardInteriorPage(wizard());
    std::vector<std::string> events;
    QObject::connect(process, &TvkWizardCustomPage::OnPage, [&] {
        events.push_back("work");
        EXPECT_TRUE(process->isVisible());
        EXPECT_EQ(wizard()->BarHeight(), 42);  // Help is its only button, hidden without a context
        EXPECT_TRUE(wizard()->Button(bkNext)->isHidden());
        process->SetMaxValue(10);
        process->SetPosition(4);
        SaveGrab(window, "wizard_process_page");
        // Disabling itself from inside OnPage makes the wizard move on to the next enabled page; c
        // is disabled below, so that page is `last`.
        process->SetPageEnabled(false);
        events.push_back("disabled");
    });
    QObject::connect(last, &TvkWizardCustomPage::OnPage, [&] { events.push_back("last"); });
    c->SetPageEnabled(false);
    show();

    wizard()->NextPage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.size() == 3; }));
    EXPECT_EQ(wizard()->ActivePage(), last);
    EXPECT_EQ(events, (std::vector<std::string>{"work", "disabled", "last"}));
    // The bar keeps the position of 4 that was set during the work, even after the page has
    // stepped aside.
    EXPECT_EQ(process->ProgressBar()->value(), 4);
    // Back from the last page goes past the process page.
    wizard()->PriorPage();
    EXPECT_EQ(wizard()->ActivePage(), a);
}

TEST_F(WizardPages, APageWithoutButtonsTakesTheWholeWizard)
{
    // With no visible buttons the bar takes a height of 0, and the page fills the whole wizard
    // rectangle.
    c->SetVisibleButtons({});
    show();
    wizard()->NextPage();
    EXPECT_EQ(wizard()->BarHeight(), 0);
    EXPECT_EQ(c->geometry(), wizard()->rect());
    // Kinds 0 to 4 cover the five buttons.
    for (int kind = 0; kind < 5; ++kind)
        EXPECT_TRUE(wizard()->Button(static_cast<TvkWizardButtonKind>(kind))->isHidden());
    wizard()->PriorPage();
    EXPECT_EQ(wizard()->BarHeight(), 42);
    // Back on a, the bar returns and the page keeps the rest of the height: 356 - 42 = 314.
    EXPECT_EQ(a->geometry(), QRect(0, 0, 492, 356 - 42));
}

TEST_F(WizardPages, ButtonsStandAsTheBarRulesSay)
{
    // Back, Next, a gap, Finish, Cancel; Help at the left with a help context.
    c->SetVisibleButtons({bkBack, bkNext, bkFinish, bkCancel, bkHelp});
    c->SetNextButtonCaption("&Import");
    c->SetHelpContext(7);
    show();
    wizard()->NextPage();
    // The expected rectangles come from ArrangeWizardButtons for a 492 x 356 wizard with a 42-high
    // bar, indexed by button kind.
    const auto expected = ArrangeWizardButtons(492, 356, 42, {bkBack, bkNext, bkFinish, bkCancel, bkHelp});
    for (int kind = 0; kind < 5; ++kind) {
        SCOPED_TRACE(kind);
        const QPushButton* button = wizard()->Button(static_cast<TvkWizardButtonKind>(kind));
        ASSERT_TRUE(button->isVisible());
        const auto& rect = expected[static_cast<std::size_t>(kind)];
        EXPECT_EQ(button->geometry(), QRect(rect.Left, rect.Top, rect.Width, rect.Height));
    }
    EXPECT_EQ(wizard()->Button(bkNext)->text(), "&Import");
    EXPECT_EQ(wizard()->Button(bkHelp)->geometry().left(), 8);
    int helped = 0;
    QObject::connect(wizard(), &TvkWizard::OnHelp, [&](int context) { helped = context; });
    QTest::mouseClick(wizard()->Button(bkHelp), Qt::LeftButton);
    EXPECT_EQ(helped, 7);
    // Without Next, Finish is the default button.
    c->EnableButton(bkNext, false);
    EXPECT_TRUE(wizard()->Button(bkFinish)->isDefault());
    EXPECT_FALSE(wizard()->Button(bkNext)->isEnabled());
}

TEST_F(WizardPages, HelpOpensThePageOfThePageElseTheWizardElseTheWindow)
{
    std::vector<int> asked;
    // The previous help handler is kept and put back at the end, so other tests see the original
    // one.
    const THelpRequest previous = InstallHelpRequest([&asked](int context) { asked.push_back(context); });
    c->SetVisibleButtons({bkBack, bkNext, bkFinish, bkCancel, bkHelp});
    show();
    wizard()->NextPage();
    QPushButton* help = wizard()->Button(bkHelp);
    // Without a context anywhere the button stays hidden.
    EXPECT_FALSE(help->isVisible());

    // Each click asks for the most specific context set so far: first the window's 1110, then the
    // wizard's 1090, which takes over from it, then the page's own 1230.
    window.SetHelpContext(1110);
    ASSERT_TRUE(help->isVisible());
    QTest::mouseClick(help, Qt::LeftButton);
    wizard()->SetHelpContext(1090);
    QTest::mouseClick(help, Qt::LeftButton);
    c->SetHelpContext(1230);
    QTest::mouseClick(help, Qt::LeftButton);
    EXPECT_EQ(asked, (std::vector<int>{1110, 1090, 1230}));

    // The first page has none of its own: the wizard's.
    wizard()->PriorPage();
    // a sets no context of its own, so help falls back to the wizard's 1090 and not to the
    // window's 1110.
    a->SetVisibleButtons({bkNext, bkCancel, bkHelp});
    QTest::mouseClick(wizard()->Button(bkHelp), Qt::LeftButton);
    EXPECT_EQ(asked.back(), 1090);
    InstallHelpRequest(previous);
}

TEST_F(WizardPages, LeavingBeforeFinishAsksOnceAndNoKeepsThePage)
{
    show();
    wizard()->NextPage();
    // The answer is queued before the click, because the question is asked while the click is
    // being handled; No keeps the wizard open on c.
    messages->Answer(MessageButton::No);
    QTest::mouseClick(wizard()->Button(bkCancel), Qt::LeftButton);
    ASSERT_EQ(messages->MessageTexts(), std::vector<std::string>{"Do you want to close this wizard?"});
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(wizard()->ActivePage(), c);

    messages->Answer(MessageButton::No);
    // Escape leads to the same question as Cancel, so the second answer is used up here.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(messages->MessageTexts().size(), 2u);
    EXPECT_TRUE(window.isVisible());

    // The window's close button; Yes closes it, once.
    messages->Answer(MessageButton::Yes);
    // Closing the window asks a third time, and Yes closes it as Rejected without marking it
    // finished.
    window.close();
    EXPECT_EQ(messages->MessageTexts().size(), 3u);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_FALSE(window.Finished());
}

TEST_F(WizardPages, FinishClosesWithoutAsking)
{
    c->SetVisibleButtons({bkBack, bkFinish, bkCancel});
    show();
    wizard()->NextPage();
    // Finish closes the window as Accepted and asks nothing.
    QTest::mouseClick(wizard()->Button(bkFinish), Qt::LeftButton);
    EXPECT_TRUE(messages->MessageTexts().empty());
    EXPECT_TRUE(window.Finished());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST_F(WizardPages, EscDoesNothingWhileCancelCannotBePressed)
{
    // Without a Cancel button, Escape neither asks nor closes.
    c->SetVisibleButtons({bkBack, bkNext});
    show();
    wizard()->NextPage();
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(messages->MessageTexts().empty());
    EXPECT_TRUE(window.isVisible());
}

TEST(WizardErrors, PagesOfTwoWizardsCannotBeCompared)
{
    TvkWizard first;
    TvkWizard second;
    auto* mine = new TvkWizardInteriorPage(&first);
    auto* theirs = new TvkWizardInteriorPage(&second);
    // The (void) cast throws away the result; only the exception for pages of two different
    // wizards is checked.
    EXPECT_THROW((void)first.PageBefore(mine, theirs), EvkWizardError);
    // A page of another wizard is ignored, and first, which has not been shown, still has no
    // active page.
    first.SetActivePage(theirs);
    EXPECT_EQ(first.ActivePage(), nullptr);
    // A page that goes leaves the list; the active one hands on to the next.
    auto* later = new TvkWizardInteriorPage(&first);
    // Showing the wizard makes its first page active.
    first.show();
    ASSERT_EQ(first.ActivePage(), mine);
    // Deleting the active page removes it from the list and makes the next page active, which
    // leaves one page.
    delete mine;
    EXPECT_EQ(first.ActivePage(), later);
    EXPECT_EQ(first.PageCount(), 1);
}

}  // namespace
}  // namespace orvane::atlas
