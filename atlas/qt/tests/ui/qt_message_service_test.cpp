/*
 * Tests the Qt message service and the saving and loading of window places. Each dialog test
 * registers a WhenShown handler before the call that shows the dialog. The handler records what
 * the box shows and then presses a button or closes the box, and the records are checked after the
 * call returns. The form test saves a widget's place into an in-memory hive and loads it into a
 * new widget with the same object name. It then checks what a maximized window stores.
 */
#include "atlas/core/settings/memory_settings_hive.h"
#include "atlas/core/settings/preferences.h"
#include "atlas/qt/settings/form_settings.h"
#include "atlas/qt/ui/qt_message_service.h"
#include "atlas/qt/tests/window_test_support.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWidget>


namespace orvane::atlas {
namespace {

using window_tests::WhenShown;

// Removes '&' before comparing because mnemonics put one in button labels, so "&No" matches "No".
// Gives null when no button matches.
QAbstractButton* ButtonWithText(QMessageBox& box, const QString& text)
{
    for (QAbstractButton* button : box.buttons()) {
        if (button->text().remove('&') == text)
            return button;
    }
    return nullptr;
}

TEST(QtMessageService, ShowsTheMessageAndAnswersTheButtonPressed)
{
    QtMessageService service;
    MessageRequest request;
    request.Kind = MessageKind::Warning;
    request.Text = "The atlas Family.oat has changed.\n\nDo you want to save the changes?";
    // Three buttons are offered, and the first, Yes, is expected to become the default.
    request.Buttons = MessageButton::Yes | MessageButton::No | MessageButton::Cancel;
    QString caption, text, defaultText;
    int buttons = 0;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    WhenShown<QMessageBox>([&](QMessageBox& box) {
        caption = box.windowTitle();
        text = box.text();
        icon = box.icon();
        buttons = static_cast<int>(box.buttons().size());
        // Read inside the handler because the box is gone once ShowMessage returns.
        defaultText = box.defaultButton() != nullptr ? box.defaultButton()->text().remove('&') : QString();
        ButtonWithText(box, "No")->click();
    });
    EXPECT_EQ(service.ShowMessage(request), MessageButton::No);
    EXPECT_EQ(caption, "Warning");
    EXPECT_EQ(text.toStdString(), request.Text);
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(buttons, 3);
    EXPECT_EQ(defaultText, "Yes");

    // The reset leaves no buttons set, so closing the box answers Ok. The Error kind maps to the
    // Critical icon, and a given caption replaces the kind's name.
    request = {};
    request.Kind = MessageKind::Error;
    request.Caption = "Orvane";
    request.Text = "Cannot find PlaceDB.dat.";
    WhenShown<QMessageBox>([&](QMessageBox& box) {
        caption = box.windowTitle();
        icon = box.icon();
        box.reject();  // closed without a button
    });
    EXPECT_EQ(service.ShowMessage(request), MessageButton::Ok);
    EXPECT_EQ(caption, "Orvane");
    EXPECT_EQ(icon, QMessageBox::Critical);

    request.Buttons = MessageButton::Yes | MessageButton::No;
    WhenShown<QMessageBox>([](QMessageBox& box) { box.reject(); });
    EXPECT_EQ(service.ShowMessage(request), MessageButton::No) << "closing a Yes/No box says No";
}

TEST(QtMessageService, InputBoxGivesTheTextOnOkAndNothingOnCancel)
{
    QtMessageService service;
    QString label;
    WhenShown<QInputDialog>([&](QInputDialog& dialog) {
        label = dialog.labelText();
        EXPECT_EQ(dialog.textValue(), "My Colors");
        // Non-ASCII text checks that the UTF-8 round trip works.
        dialog.setTextValue("Autumn \xC3\xA9");
        dialog.accept();
    });
    EXPECT_EQ(service.AskText({"Save Color Scheme", "Name:", "My Colors"}), "Autumn \xC3\xA9");
    EXPECT_EQ(label, "Name:");
    WhenShown<QInputDialog>([](QInputDialog& dialog) { dialog.reject(); });
    // Cancel gives nullopt, not an empty string.
    EXPECT_EQ(service.AskText({"Save Color Scheme", "Name:", "x"}), std::nullopt);
}

TEST(FormSettings, WindowsComeBackWhereTheyWere)
{
    auto hive = std::make_shared<MemorySettingsHive>();
    TvkPreferences store(hive);
    store.SetKey(kProgramSettingsKey);
    QWidget form;
    form.setObjectName("frmTest");
    form.move(120, 80);
    form.resize(400, 300);
    // Keys are the object name followed by the field, for example frmTestLeft.
    SaveForm(store, form);
    const auto values = hive->ValuesOf(kProgramSettingsKey);
    EXPECT_EQ(values.at("frmTestLeft"), "120");
    EXPECT_EQ(values.at("frmTestWidth"), "400");
    EXPECT_EQ(values.at("frmTestMax"), "false");

    QWidget again;
    again.setObjectName("frmTest");
    // Values saved under frmTest exist, so the saved place and size win.
    LoadForm(store, again, true, 0, 0);
    EXPECT_EQ(again.pos(), QPoint(120, 80));
    EXPECT_EQ(again.size(), QSize(400, 300));
    EXPECT_FALSE(again.windowState() & Qt::WindowMaximized);

    QWidget fresh;
    fresh.setObjectName("frmFresh");
    // Nothing is stored under frmFresh, so the fallback applies and the window starts maximized
    // and 500 wide.
    LoadForm(store, fresh, true, 500, 0);
    EXPECT_TRUE(fresh.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(fresh.width(), 500);

    // A maximized window stores the place it goes back to: the one it was loaded with while it
    // was never normal, else the last it had.
    fresh.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
    SaveForm(store, fresh);
    // The window was never normal, so the stored place is the one it was loaded with.
    EXPECT_EQ(hive->ValuesOf(kProgramSettingsKey).at("frmFreshLeft"), "50");
    EXPECT_EQ(hive->ValuesOf(kProgramSettingsKey).at("frmFreshTop"), "50");
    EXPECT_EQ(hive->ValuesOf(kProgramSettingsKey).at("frmFreshMax"), "true");
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    again.move(200, 150);
    again.resize(420, 310);
    // Moves and resizes are waited for because the window system may apply them later.
    ASSERT_TRUE(QTest::qWaitFor([&again] { return again.pos() == QPoint(200, 150) && again.width() == 420; }, 2000));
    again.showMaximized();
    // Waiting until the position changes confirms the maximize took effect.
    ASSERT_TRUE(QTest::qWaitFor([&again] { return again.isMaximized() && again.pos() != QPoint(200, 150); }, 2000));
    SaveForm(store, again);
    const auto maximized = hive->ValuesOf(kProgramSettingsKey);
    // The last normal place and size are stored, not the maximized ones.
    EXPECT_EQ(maximized.at("frmTestLeft"), "200");
    EXPECT_EQ(maximized.at("frmTestTop"), "150");
    EXPECT_EQ(maximized.at("frmTestWidth"), "420");
    EXPECT_EQ(maximized.at("frmTestMax"), "true");
}

}  // namespace
}  // namespace orvane::atlas
